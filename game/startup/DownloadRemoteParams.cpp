/*
 * The calls are made for the loading they cause; the tank and the technology list they return are
 * dropped.
 */
#include "game/startup/DownloadRemoteParams.h"

#include "engine/core/Log.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"

void DownloadRemoteParams::Download() {
    BotDifficulty::Init();
    TankParamsList::GetTank(0);
    (void)TechnologiesList::Instance();
    engine::Log::Info("downloaded");
}

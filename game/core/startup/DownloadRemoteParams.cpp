#include "game/core/startup/DownloadRemoteParams.h"

#include "engine/core/Log.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"

void DownloadRemoteParams::Download() {
    // The bot-difficulty set-up joins these once the battle's opponents exist.
    TankParamsList::GetTank(0);
    (void)TechnologiesList::Instance();
    engine::Log::Info("downloaded");
}

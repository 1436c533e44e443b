/*
 * Fills a runtime with the game's content at startup: first the start scenes, then the object
 * templates of the battle and the hangar, then the interface templates. Each group has a Register
 * function of its own, and this one calls them in turn. A new template group needs its call here,
 * or its names are not registered by this path.
 */
#include "game/content/GameContent.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "game/content/ClanTemplates.h"
#include "game/content/CoreTemplates.h"
#include "game/content/CurrencyShopTemplates.h"
#include "game/content/FightUiParts.h"
#include "game/content/FightUiTemplates.h"
#include "game/content/HangarBarTemplates.h"
#include "game/content/HangarStatusTemplates.h"
#include "game/content/HangarTutorialTemplates.h"
#include "game/content/LeaderboardTemplates.h"
#include "game/content/MapObjectTemplates.h"
#include "game/content/MatchTemplates.h"
#include "game/content/MissionChooseTemplates.h"
#include "game/content/ProfileTemplates.h"
#include "game/content/RewardTemplates.h"
#include "game/content/ScoreboardTemplates.h"
#include "game/content/ShopTemplates.h"
#include "game/content/StartScenes.h"
#include "game/content/TankTemplates.h"
#include "game/interface/InterfaceTemplates.h"

namespace Korvalde::Content {

void RegisterGameContent(engine::Runtime& runtime) {
    RegisterStartScenes(runtime);
    // Without a Resources service this block is skipped as a whole, while the start scenes and the
    // interface registration still get their calls.
    if (auto* resources = runtime.FindService<engine::Resources>()) {
        RegisterCoreTemplates(*resources);
        RegisterTankTemplates(*resources);
        RegisterMapObjectTemplates(*resources);
        RegisterScoreboardTemplates(*resources);
        RegisterFightUiTemplates(*resources);
        RegisterMatchTemplates(*resources);
        // These three register battle pieces under names of their own, apart from the display that
        // RegisterFightUiTemplates adds.
        RegisterBattleMessageTemplates(*resources);
        RegisterBattleMarkerTemplates(*resources);
        RegisterBattleWindowTemplates(*resources);
        RegisterHangarStatusTemplates(*resources);
        RegisterHangarBarTemplates(*resources);
        RegisterHangarTutorialTemplates(*resources);
        RegisterShopTemplates(*resources);
        RegisterCurrencyShopTemplates(*resources);
        RegisterRewardTemplates(*resources);
        RegisterProfileTemplates(*resources);
        RegisterMissionChooseTemplates(*resources);
        RegisterLeaderboardTemplates(*resources);
        RegisterClanTemplates(*resources);
    }
    // Takes the runtime and not the resources, so it stands outside the check.
    Korvalde::UI::RegisterInterfaceTemplates(runtime);
}

}  // namespace Korvalde::Content

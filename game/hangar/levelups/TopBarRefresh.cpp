/*
 * Finds the top bar's type by name at run time and shows it; without a registered type nothing
 * happens.
 */
#include "game/hangar/levelups/TopBarRefresh.h"

#include "engine/core/TypeRegistry.h"
#include "game/interface/ScreenController.h"

void RefreshHangarTopBar() {
    if (const engine::TypeInfo* topBar = engine::TypeRegistry::Find("HungarTopBar"))
        Korvalde::UI::ScreenController::ShowOfType(*topBar, {}, {});
}

#pragma once

#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "game/battle/display/FightUI.h"
#include "game/content/FightUiTemplates.h"

#include <gtest/gtest.h>

namespace testsupport {

// The battle display's template on a phone screen, without a battle behind it: the controls alone.
class ControlsTest : public EngineTest {
protected:
    ControlsTest() {
        engine::Screen::SetResolution(1080, 1920, false);
        Korvalde::Content::RegisterFightUiTemplates(Res());
        root = Res().Instantiate("Prefab/Game/FightUI");
        display = FightUI::FightUI::instance.Get();
    }

    engine::Node* root = nullptr;
    FightUI::FightUI* display = nullptr;
};

}  // namespace testsupport

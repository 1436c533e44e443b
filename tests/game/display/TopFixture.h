#pragma once

#include "GameDataFixture.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/TankRecover.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/match/FightMedals.h"
#include "game/content/FightUiParts.h"
#include "game/core/common/Timer.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/sound/SoundManager.h"
#include "game/interface/TemplateLayout.h"
#include "game/tutorials/PolygonTutorial.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace testsupport {

// The top of the battle display as the display template builds it (clock, score counter, recovery panel, message
// field, medal row) on a bare display hub, the message templates registered, and the shared state back at its
// start around every test.
class TopDisplayTest : public GameDataTest {
protected:
    TopDisplayTest() {
        Reset();
        Korvalde::Content::RegisterBattleMessageTemplates(engine::Resources::Get());
    }
    ~TopDisplayTest() override { Reset(); }

    static void Reset() {
        Timer::StopAll();
        TankRecover::NeedHelp = false;
        FightMedals::NeedUpdate = false;
        PolygonTutorial::isActive = false;
        DataBasePing::ResetForTests();
        Korvalde::SoundManager::ResetForTests();
        engine::Time::SetTimeScale(1.0f);
    }

    // The display's root canvas and hub with the top parts built in, awake.
    FightUI::FightUI& Display() {
        if (hub) return *hub;
        engine::Node* root = engine::Node::Create("FightUIRoot");
        root->SetActive(false);
        Korvalde::UI::Layout::ScreenRoot(*root, 0);
        engine::Node* display = Korvalde::UI::Layout::Stretched("FightUI", root)->GetNode();
        hub = display->AddComponent<FightUI::FightUI>();
        Korvalde::Content::BuildTopParts(display, *hub);
        root->SetActive(true);
        Frames(1);
        return *hub;
    }
    TopPanel& Panel() { return *Display().TopPanel; }

    static size_t Ticks() {
        const auto& requests = Korvalde::SoundManager::RequestsForTests();
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), "timer_tick"));
    }
    static bool Shown(const engine::Node* node) { return node->ActiveSelf(); }

    FightUI::FightUI* hub = nullptr;
};

}  // namespace testsupport

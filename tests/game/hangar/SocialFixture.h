#pragma once

#include "tests/game/core/ServerFixture.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "game/content/ClanTemplates.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/DataBasePing.h"
#include "game/hangar/chat/HungarChatData.h"
#include "game/hangar/clans/ClanWindow.h"
#include "game/hangar/clans/CreateClanPopup.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/interface/PopupWindow.h"
#include "game/interface/ScreenController.h"

#include <string>
#include <vector>

namespace socialtest {

// The fake game server, a signed-in player of level 5 without a clan, the clan and chat templates, and the clan and
// chat state as at the start of a run.
class SocialTest : public servertest::ServerTest {
protected:
    SocialTest() {
        engine::Screen::SetResolution(1080, 1920, true);
        Reset();
        StaticData::PlayerParams = {};
        StaticData::PlayerParams.Name = "Tester";
        StaticData::PlayerParams.Level = 5;
        Korvalde::Content::RegisterClanTemplates(Res());
        Korvalde::UI::RegisterInterfaceTemplates(Rt());
    }
    ~SocialTest() override { Reset(); }

    void SignInOnline(const std::string& id = "w1") {
        SignIn(id);
        DataBasePing::GameCenterAutorized();
    }

    // The lines the log got, in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
            lines.push_back(line.text);
        return lines;
    }
    bool Logged(const std::string& text) const {
        for (const auto& line : log.Lines())
            if (line.text == text) return true;
        return false;
    }

    // A reply as the request queue hands it on: the columns and the rows.
    static DataBaseManager::Rows RowsOf(std::vector<std::vector<std::string>> rows) { return rows; }

    static void Reset() {
        ClanWindow::ResetForTests();
        HungarChatData::ResetForTests();
        CreateClanPopup::instance.Reset();
        PopupWindow::instance.Reset();
        Korvalde::UI::ScreenController::ResetForTests();
    }
};

}  // namespace socialtest

#pragma once

#include "GameDataFixture.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/content/LeaderboardTemplates.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/GameCenterManager.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/shared/LeaderboardWindow.h"

#include <string>
#include <vector>

namespace leaderboardtest {

// The leaderboard screen from its template, set up as the screen framework does, over the game's data, with the
// tables and the sign-in as at the start of a run.
class LeaderboardTest : public testsupport::GameDataTest {
protected:
    LeaderboardTest() {
        engine::Screen::SetResolution(1080, 1920, true);
        LeaderboardWindow::ResetForTests();
        GameCenterManager::ResetForTests();
        DataBaseManager::ResetForTests();
        Korvalde::Content::RegisterLeaderboardTemplates(engine::Resources::Get());
        Korvalde::UI::RegisterInterfaceTemplates(Rt());
        StaticData::PlayerParams.Region = "us";
        StaticData::PlayerParams.League = 0;
    }
    ~LeaderboardTest() override {
        LeaderboardWindow::ResetForTests();
        GameCenterManager::ResetForTests();
        DataBaseManager::ResetForTests();
    }

    LeaderboardWindow* OpenWindow() {
        engine::Node* node = engine::Resources::Get().Instantiate("Screens/LeaderboardWindow");
        auto* window = node->GetComponent<LeaderboardWindow>();
        window->Init();
        return window;
    }

    static void SignInAs(const std::string& id) {
        GameCenterManager::OnKorvaldeAuthenticate(DataBaseManager::Columns(std::vector<std::string>{"id"}),
                                                  DataBaseManager::Rows(std::vector<DataBaseManager::Row>{{id}}));
    }

    // A reply table in the server's columns: id, name, exp, region, place, deltaexp.
    static DataBaseManager::Columns PlayerColumns() {
        return DataBaseManager::Columns(std::vector<std::string>{"id", "name", "exp", "region", "place", "deltaexp"});
    }

    static std::string MessageOf(const LeaderboardWindow& window) {
        return window.Message->GetNode()->ActiveSelf() ? window.Message->GetText() : std::string();
    }
};

}  // namespace leaderboardtest

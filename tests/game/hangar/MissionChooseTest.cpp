/*
 * Drives the mission choice window through the same navigation a player uses and checks which
 * cards it shows, which are locked and which mission ends up chosen. The fixture fills the mission
 * table and puts a home screen under the navigation, then each test sets the player's level before
 * opening the window. The result is read from the window's cards and from
 * StaticData::CurrentMission, the shared value that carries the choice. Opening can also end
 * without a list: a lone available deathmatch is taken at once, and the early tutorial leads to
 * another scene.
 */
#include "ExperienceFixture.h"
#include "engine/core/Find.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/content/MissionChooseTemplates.h"
#include "game/hangar/missions/MissionChooseField.h"
#include "game/hangar/missions/MissionChooseWindow.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/AnimatedButton.h"

#include <string>
#include <vector>

namespace missionchoose {

// The hangar screen the mission choice opens over.
class HomeScreen : public Korvalde::UI::AbstractScreen {};

}  // namespace missionchoose

ENGINE_REGISTER_COMPONENT(missionchoose::HomeScreen)

namespace missionchoose {
namespace {

// The repository's mission table (deathmatches at levels 1, 5 and 8, team battles at 3 and 12) and the screen's
// template, opened through the navigation as the hangar's "Fight" button does.
class MissionChooseTest : public hangarstatus::StatusTest {
protected:
    // Templates and missions have to be in place before a test shows the window, since the window
    // is built from the one and filled from the other. Tutorial step 13 with the tutorial inactive
    // keeps the ordinary opening path; the last test sets step 2 to get the detour.
    MissionChooseTest() {
        Korvalde::Content::RegisterMissionChooseTemplates(Res());
        Korvalde::SavePrefs::SetInt("HungarTutorial", 13, false);
        MissionData::Init();
        engine::Node::Create("Home")->AddComponent<HomeScreen>();
        engine::Node* navigation = engine::Node::Create("ScreenController");
        // The node is switched off while the controller is added, so FirstScreen is already set
        // when the controller wakes. Added to an active node, it would wake with no first screen
        // named.
        navigation->SetActive(false);
        navigation->AddComponent<Korvalde::UI::ScreenController>()->FirstScreen = "missionchoose.HomeScreen";
        navigation->SetActive(true);
        Frames(1);
    }
    // These are statics that outlive the fixture's nodes. Left alone, the next test would start
    // with an active tutorial or with references to a loader and a window of this one.
    ~MissionChooseTest() override {
        HungarTutorial::isActive = false;
        StaticController::LoadLevel.Reset();
        MissionChooseField::MissionWindow.Reset();
    }

    engine::Resources& Res() { return *Rt().FindService<engine::Resources>(); }

    // The search includes inactive nodes, because a window that chose the mission by itself is
    // already hidden when it is looked up.
    MissionChooseWindow* Open() {
        Korvalde::UI::ScreenController::Show<MissionChooseWindow>();
        Frames(1);
        return engine::FindObjectOfType<MissionChooseWindow>(true);
    }
    // Cards without a mission to show stay in the list as inactive fields, so the count of
    // Fields() says nothing about what is visible. At level 5 there are five fields but three
    // shown ids.
    static std::vector<int32_t> ShownMissions(MissionChooseWindow* window) {
        std::vector<int32_t> ids;
        for (const auto& field : window->Fields())
            if (field && field->GetNode()->ActiveSelf()) ids.push_back(field->Mission().ID);
        return ids;
    }
};

TEST_F(MissionChooseTest, TheListShowsEveryMissionOfTheTypeWithLocksAndPreselectsPositionOne) {
    StaticData::PlayerParams.Level = 5;
    // Mission 3 is still locked at level 5, so the old choice differs from the expected one and
    // the preselection has to replace it with mission 1, the second card.
    StaticData::CurrentMission = 3;
    MissionChooseWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Fields().size(), 5u);
    EXPECT_TRUE(window->GetNode()->ActiveSelf());
    EXPECT_EQ(ShownMissions(window), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(StaticData::CurrentMission, 1);
    EXPECT_TRUE(window->Tabs[0]->IsPressed());
    EXPECT_FALSE(window->Tabs[1]->IsPressed());

    const MissionChooseField* winter = window->Fields()[1].Get();
    EXPECT_TRUE(winter->Interactable());
    EXPECT_EQ(winter->PriceText->GetText(), "2");
    EXPECT_TRUE(winter->BonusField->ActiveSelf());
    EXPECT_EQ(winter->BonusText->GetText(), "X 1.5");
    EXPECT_FALSE(winter->BlockText->GetNode()->ActiveSelf());
    EXPECT_FALSE(window->Fields()[0]->BonusField->ActiveSelf());

    const MissionChooseField* canyon = window->Fields()[2].Get();
    EXPECT_FALSE(canyon->Interactable());
    EXPECT_TRUE(canyon->BlockText->GetNode()->ActiveSelf());
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the prefix, whatever requirement follows.
    EXPECT_EQ(canyon->BlockText->GetText().rfind("Requires: ", 0), 0u) << canyon->BlockText->GetText();
    EXPECT_FALSE(canyon->Name->GetNode()->ActiveSelf());
    EXPECT_FALSE(canyon->BonusField->ActiveSelf());

    // Level 5 before the winter map was played: the highlight points at its card.
    ASSERT_TRUE(window->QuadWaveSelect);
    EXPECT_TRUE(window->QuadWaveSelect->ActiveSelf());
    EXPECT_EQ(window->QuadWaveSelect->Parent(), winter->GetNode());

    // A locked card ignores clicks.
    StaticData::CurrentMission = 1;
    window->Fields()[2]->Click();
    EXPECT_EQ(StaticData::CurrentMission, 1);
    // The empty check comes first because back() on an empty list is undefined.
    EXPECT_TRUE(Sounds().empty() || Sounds().back() != "click");
}

TEST_F(MissionChooseTest, TheTeamTabListsItsMissionsEvenWithOnlyOneAvailable) {
    StaticData::PlayerParams.Level = 3;
    MissionChooseWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->ShowTeamDM();
    Frames(1);
    EXPECT_EQ(ShownMissions(window), (std::vector<int32_t>{2, 4}));
    EXPECT_TRUE(window->Tabs[1]->IsPressed());
    EXPECT_FALSE(window->Tabs[0]->IsPressed());
    // The second card is chosen here too: 4 out of {2, 4}, as 1 was out of {0, 1, 3}.
    EXPECT_EQ(StaticData::CurrentMission, 4);
    // Level 3: no highlight.
    EXPECT_FALSE(window->QuadWaveSelect->ActiveSelf());
}

TEST_F(MissionChooseTest, ASingleAvailableDeathmatchIsChosenWithoutTheList) {
    StaticData::PlayerParams.Level = 1;
    StaticData::CurrentMission = 3;
    MissionChooseWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // At level 1 only the first deathmatch is open, so it replaces the stale choice 3 and the
    // window closes itself.
    EXPECT_EQ(StaticData::CurrentMission, 0);
    EXPECT_FALSE(window->GetNode()->ActiveSelf());
}

TEST_F(MissionChooseTest, AMissionKeptForLaterReadsComingSoon) {
    std::vector<Mission> missions = MissionData::Missions();
    // Missions() is copied, changed and handed back as a whole. Entry 3 of the table is the third
    // deathmatch, hence the card at index 2. Level 5 leaves two deathmatches open, so the list
    // really appears.
    missions[3].Requirements.Value = 1001.0f;
    MissionData::SetMissions(missions);
    StaticData::PlayerParams.Level = 5;
    MissionChooseWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Fields()[2]->BlockText->GetText(), "COMING SOON");
}

TEST_F(MissionChooseTest, TheFirstTutorialStepsGoToTheTrainingGround) {
    engine::Node* overlay = engine::Node::Create("LoadLevel");
    auto* loader = overlay->AddComponent<LoadLevel>();
    StaticController::LoadLevel.Reset(loader);
    Frames(1);
    // The loader wakes while its node is active and is hidden only afterwards, so finding the
    // overlay active at the end proves that the scene change switched it on.
    overlay->SetActive(false);
    Korvalde::SavePrefs::SetInt("HungarTutorial", 2, false);
    HungarTutorial::isActive = true;
    StaticData::CurrentScene = "Hungar";
    Open();
    EXPECT_EQ(StaticData::CurrentScene, "Tutorial");
    EXPECT_TRUE(overlay->ActiveSelf());
}

}  // namespace
}  // namespace missionchoose

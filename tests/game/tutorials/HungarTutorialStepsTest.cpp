// The hangar tutorial's steps as the start rule meets them, with the buttons, the fight button's pulse, the message
// box and the experience panel standing as the hangar has them.
#include "GameDataFixture.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "game/content/GameContent.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/HungarTutorial.h"
#include "game/tutorials/HungarTutorialContainer.h"
#include "game/tutorials/TutorialGetTank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Korvalde::SavePrefs;

// Builds a small hangar by hand and runs the tutorial in it. The lists buttons and fields run in
// parallel, and the fight button must stay first, because Fight and OthersLocked go by position.
class HungarTutorialStepsTest : public testsupport::GameDataTest {
protected:
    HungarTutorialStepsTest() {
        Korvalde::Content::RegisterGameContent(Rt());
        TankParamsList::Instant();
        hangar = engine::Node::Create("Hungar");
        using Field = engine::Ref<AnimatedButton> HungarTutorial::*;
        // The buttons are made before the tutorial exists, so the member each belongs to is
        // remembered here and filled in below.
        for (Field field :
             {&HungarTutorial::FightButton, &HungarTutorial::GarageButton, &HungarTutorial::TechnoButton,
              &HungarTutorial::EquipButton, &HungarTutorial::PaintButton, &HungarTutorial::BackButton,
              &HungarTutorial::ShopButton, &HungarTutorial::PlayerInfoButton, &HungarTutorial::FuelButton}) {
            auto* button = engine::Node::Create("Button", hangar)->AddComponent<AnimatedButton>();
            buttons.push_back(button);
            fields.push_back(field);
        }
        lineWave = engine::Node::Create("ButtonLineWave", hangar);
        experience = engine::Node::Create("ExperienceWindow", hangar)->AddComponent<ExperienceWindow>();
        // A new panel counts as active, and a step that finds it up waits instead of showing its
        // message. It is hidden here so that only the test of that wait meets one.
        experience->Hide();
        tutorial = engine::Node::Create("HungarTutorial", hangar)->AddComponent<HungarTutorial>();
        for (size_t i = 0; i < buttons.size(); ++i)
            (tutorial->*fields[i]) = buttons[i];
        tutorial->ButtonLineWave = lineWave;
        tutorial->ExperienceWindow = experience;
        Frames(1);
    }
    ~HungarTutorialStepsTest() override {
        // Buttons, panels and the tutorial all hang under this node, so destroying it removes them
        // together, before the panel's static state is reset.
        engine::DestroyImmediate(hangar);
        ExperienceWindow::ResetForTests();
    }

    // Stores the step and runs Init, as a return to the hangar would. Tests call it repeatedly on
    // the same tutorial, so Init must also replace the state left by an earlier step.
    void Start(int32_t saved) {
        SavePrefs::SetInt("HungarTutorial", saved, false);
        tutorial->Init();
    }
    AnimatedButton* Fight() const { return buttons.front(); }
    // Says nothing about the fight button, which starts the list and is checked on its own.
    bool OthersLocked() const {
        for (size_t i = 1; i < buttons.size(); ++i)
            if (buttons[i]->interactable()) return false;
        return true;
    }
    bool AllUnlocked() const {
        for (AnimatedButton* button : buttons)
            if (!button->interactable()) return false;
        return true;
    }
    // Needs the container, so a test may call it only after a start that has made one.
    TutorialMessage& Message() const { return *tutorial->container->TutorialMessage; }
    // The container is tested first because it may not exist yet, and Message would go through it.
    bool MessageShows(const char* key) const {
        return tutorial->container && Message().IsShown() && Message().Text() == Localizator::s(key);
    }
    // Closing the message is what moves the tutorial on. The frames give it time to react before a
    // test reads the step.
    void CloseMessage() {
        Message().Hide();
        Frames(60);
    }

    engine::Node* hangar = nullptr;
    std::vector<AnimatedButton*> buttons;
    std::vector<engine::Ref<AnimatedButton> HungarTutorial::*> fields;
    engine::Node* lineWave = nullptr;
    ExperienceWindow* experience = nullptr;
    HungarTutorial* tutorial = nullptr;
};

TEST_F(HungarTutorialStepsTest, ASavedStepBeforeTheTrainingGroundsEndSendsThePlayerBackThere) {
    for (int32_t saved : {0, 1, 5, 6}) {
        SCOPED_TRACE(saved);
        // Set anew for each saved step, or the scene name left by the previous pass would satisfy
        // the check below.
        StaticData::CurrentScene = "Hungar";
        Start(saved);
        EXPECT_EQ(tutorial->Step(), 1);
        EXPECT_TRUE(HungarTutorial::isActive);
        EXPECT_EQ(StaticData::CurrentScene, "Tutorial");
    }
}

TEST_F(HungarTutorialStepsTest, EachSavedStepLocksWhatItMustAndShowsItsMessage) {
    struct Case {
        int32_t saved;
        const char* message;  // none: the step shows no message
        bool fightUnlocked;
        bool wave;
        bool allUnlocked;
    };
    // Steps 7 and 10 hold every button locked while their message is up. Step 9 leaves only the
    // fight button open, with the wave on it. Steps 11 and 12 open everything and show no wave.
    const Case cases[] = {
        {7, "HungarTutorial_message2", false, false, false},  {9, nullptr, true, true, false},
        {10, "HungarTutorial_message7", false, false, false}, {11, nullptr, true, false, true},
        {12, "HungarTutorial_message6", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Everything is unlocked and the wave is on before each start, so a lock or a missing wave
        // is the work of this step and not left over from the last.
        for (AnimatedButton* button : buttons)
            button->interactable(true);
        lineWave->SetActive(true);
        Start(c.saved);
        EXPECT_TRUE(HungarTutorial::isActive);
        EXPECT_EQ(HungarTutorial::GetStep(), c.saved);
        if (c.message) {
            EXPECT_TRUE(MessageShows(c.message));
        }
        EXPECT_EQ(Fight()->interactable(), c.fightUnlocked);
        EXPECT_EQ(lineWave->ActiveSelf(), c.wave);
        EXPECT_EQ(c.allUnlocked ? AllUnlocked() : OthersLocked(), true);
        // Starting at a step stores nothing new; the saved number stays as it was.
        EXPECT_EQ(SavePrefs::GetInt("HungarTutorial", 0, false), c.saved);
        // A message left open would still be up when the next step starts.
        if (c.message) CloseMessage();
    }
}

TEST_F(HungarTutorialStepsTest, TheMessagesLeadOnToTheFightButtonAndTheNewTank) {
    Start(7);
    CloseMessage();
    EXPECT_EQ(tutorial->Step(), 8);
    EXPECT_TRUE(Fight()->interactable());
    EXPECT_TRUE(OthersLocked());
    EXPECT_TRUE(lineWave->ActiveSelf());
    EXPECT_EQ(SavePrefs::GetInt("HungarTutorial", 0, false), 7) << "step 8 is never stored: a restart shows 7 again";

    Start(10);
    CloseMessage();
    // Closing this message keeps the step at 10 and only opens the fight button, unlike step 7,
    // which goes on to 8.
    EXPECT_EQ(tutorial->Step(), 10);
    EXPECT_TRUE(Fight()->interactable());
    EXPECT_TRUE(lineWave->ActiveSelf());

    // Three wins before the tutorial ends, to be found again under "WinsAfterTutorial" once it has
    // finished.
    PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchWon, 3.0f);
    // Starts from another tank, so the 7 below can only come from finishing the tutorial.
    StaticData::PlayerParams.TankID = 0;
    Start(12);
    CloseMessage();
    EXPECT_EQ(tutorial->Step(), 13);
    // Step 13 is the finished state: it is stored, and the tutorial is no longer active, though
    // its last popup is still up.
    EXPECT_FALSE(HungarTutorial::isActive);
    EXPECT_EQ(HungarTutorial::GetStep(), 13);
    EXPECT_EQ(SavePrefs::GetInt("HungarTutorial", 0, false), 13);
    EXPECT_EQ(SavePrefs::GetInt("WinsAfterTutorial", 0, false), 3);
    EXPECT_EQ(StaticData::PlayerParams.TankID, 7);
    TutorialGetTank& popup = *tutorial->container->TutorialGetTank;
    EXPECT_EQ(popup.tankName->GetText(), Localizator::s(TankParamsList::GetTank(7).Name));
    EXPECT_TRUE(popup.GetNode()->ActiveInHierarchy());
}

// A step that meets a visible panel locks all the buttons, keeps its number in WaitExperienceStep
// and holds its message back. This goes for step 12 too, which otherwise leaves every button open.
// Once the panel has gone, CheckActiveOnLevelUp runs the waiting step and the number returns to
// -1.
TEST_F(HungarTutorialStepsTest, AStepThatFindsTheExperiencePanelUpWaitsForItToHide) {
    for (int32_t saved : {7, 10, 12}) {
        SCOPED_TRACE(saved);
        // A panel that has just come up with the battle's gain.
        ExperienceWindow* panel = engine::Node::Create("GainPanel", hangar)->AddComponent<ExperienceWindow>();
        ASSERT_TRUE(panel->isActive());
        // Takes the place of the fixture's panel, which is hidden and would make nothing wait.
        tutorial->ExperienceWindow = panel;
        for (AnimatedButton* button : buttons)
            button->interactable(true);
        Start(saved);
        EXPECT_EQ(tutorial->WaitExperienceStep(), saved);
        EXPECT_FALSE(Fight()->interactable());
        EXPECT_TRUE(OthersLocked());
        EXPECT_FALSE(tutorial->container->TutorialMessage->IsShown());
        // What the hangar hands to the panel's hide event.
        panel->Hide();
        // Called after the hide, because a panel still up would keep the step waiting.
        tutorial->CheckActiveOnLevelUp();
        EXPECT_EQ(tutorial->WaitExperienceStep(), -1);
        EXPECT_TRUE(Message().IsShown());
        CloseMessage();
    }
}

TEST_F(HungarTutorialStepsTest, AFinishedTutorialPointsToTheTechnologyWindowUntilItIsOpenedOnce) {
    engine::Node* screen = engine::Resources::Get().Instantiate("Screens/TechnoWindow");
    ASSERT_TRUE(screen);
    auto* window = screen->GetComponent<TechnoWindow>();
    window->Init();
    tutorial->TechnoWindow = window;
    Start(13);
    EXPECT_FALSE(HungarTutorial::isActive);
    ASSERT_TRUE(tutorial->container);
    engine::Node* wave = tutorial->container->LineWave.Get();
    EXPECT_TRUE(wave->ActiveSelf());
    // The wave is moved under the button it points to, so its parent shows which button is meant.
    EXPECT_EQ(wave->Parent(), tutorial->TechnoButton->GetNode());

    // Opening the window stores the key, and from then on the key decides whether the hint is
    // shown.
    screen->GetComponent<IElementAnimator>()->Show();
    Frames(60);
    EXPECT_EQ(SavePrefs::GetInt("TechnoWindowTutorial_complete", 0, false), 1);
    EXPECT_FALSE(wave->ActiveSelf());

    // Makes sure the wave is off, so that the check after the second start can fail only if Init
    // switches it on again.
    wave->SetActive(false);
    Start(13);
    EXPECT_FALSE(wave->ActiveSelf()) << "once opened, never pointed out again";
}

// The premium part starts at level 7 or above, unless it is stored as complete. If premium time
// already runs there is nothing to teach: the part is marked complete at once and the step goes
// straight to 26, with no message and no locks.
TEST_F(HungarTutorialStepsTest, AFinishedTutorialStartsThePremiumPartFromLevelSevenUntilItIsComplete) {
    enum class Outcome { NotStarted, Started, DoneAtOnce };
    struct Case {
        int32_t level;
        bool complete;  // "PremiumTutorial_complete" already stored
        bool premium;   // premium time already runs
        Outcome outcome;
    };
    const Case cases[] = {
        {6, false, false, Outcome::NotStarted}, {7, true, false, Outcome::NotStarted},
        {7, false, false, Outcome::Started},    {12, false, false, Outcome::Started},
        {7, false, true, Outcome::DoneAtOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.complete ? ", complete" : "")
                                        << (c.premium ? ", premium" : ""));
        // The second case stores this key, and the third must begin without it.
        SavePrefs::DeleteKey("PremiumTutorial_complete", false);
        if (c.complete) SavePrefs::SetInt("PremiumTutorial_complete", 1, false);
        // Last in the table: premium time, once given, runs on.
        if (c.premium) StaticData::SetPremium(3600.0f);
        StaticData::PlayerParams.Level = c.level;
        for (AnimatedButton* button : buttons)
            button->interactable(true);
        Start(13);
        const bool started = c.outcome == Outcome::Started;
        EXPECT_EQ(HungarTutorial::isActive, started);
        // The state tells the premium part from the main tutorial, as both use the same active
        // flag.
        EXPECT_EQ(HungarTutorial::State == HungarTutorial::TutorialState::Premium, started);
        // A part that has only started leaves no key.
        EXPECT_EQ(SavePrefs::HasKey("PremiumTutorial_complete", false), c.complete || c.outcome == Outcome::DoneAtOnce);
        // Steps 21 to 26 live in memory only. The stored 13 leads each new start back through the
        // level check.
        EXPECT_EQ(SavePrefs::GetInt("HungarTutorial", 0, false), 13) << "the premium steps are never stored";
        if (started) {
            EXPECT_EQ(tutorial->Step(), 21);
            EXPECT_TRUE(MessageShows("PremiumTutorial_message0"));
            EXPECT_FALSE(Fight()->interactable());
            EXPECT_TRUE(OthersLocked());
            CloseMessage();
            EXPECT_EQ(tutorial->Step(), 22);
        } else {
            EXPECT_TRUE(AllUnlocked());
            // The container is checked first, as a start that shows nothing may not have made one.
            EXPECT_FALSE(tutorial->container && Message().IsShown());
        }
        if (c.outcome == Outcome::DoneAtOnce) {
            EXPECT_EQ(tutorial->Step(), 26);
        }
    }
}

// Here the level changes while the finished tutorial is already standing, without a new start. The
// fixture's panel is hidden, so the first premium step shows its message at once instead of
// waiting.
TEST_F(HungarTutorialStepsTest, ALevelUpToSevenStartsThePremiumPartWhenThePanelHides) {
    engine::Node* screen = engine::Resources::Get().Instantiate("Screens/TechnoWindow");
    ASSERT_TRUE(screen);
    screen->GetComponent<TechnoWindow>()->Init();
    tutorial->TechnoWindow = screen->GetComponent<TechnoWindow>();
    StaticData::PlayerParams.Level = 6;
    // Level 6 is one short, so this start leaves only the technology hint.
    Start(13);
    ASSERT_FALSE(HungarTutorial::isActive);
    engine::Node* wave = tutorial->container->LineWave.Get();
    ASSERT_TRUE(wave->ActiveSelf()) << "the technology hint stands before the level-up";

    StaticData::PlayerParams.Level = 7;
    tutorial->CheckActiveOnLevelUp();
    EXPECT_TRUE(HungarTutorial::isActive);
    EXPECT_EQ(tutorial->Step(), 21);
    EXPECT_TRUE(MessageShows("PremiumTutorial_message0"));
    EXPECT_FALSE(wave->ActiveSelf()) << "the premium part clears the technology hint";
}

TEST_F(HungarTutorialStepsTest, TheGetTankPopupTakesTwoPressesAndStartsToHideOnce) {
    Start(12);
    CloseMessage();
    TutorialGetTank& popup = *tutorial->container->TutorialGetTank;
    int hides = 0;
    // Assigned and not added, so the counter replaces the handler that was there and sees just the
    // start of the hide.
    popup.OnStartHide = [&hides] { ++hides; };
    Frames(60);
    popup.NextStep();
    Frames(60);
    EXPECT_TRUE(popup.BoughtShown());
    // The first press only turns the popup to its bought view; the second one begins the hide.
    EXPECT_EQ(hides, 0);
    popup.NextStep();
    EXPECT_EQ(hides, 1);
    Frames(60);
    // Run after the hide, when a repeated set-up could otherwise start it again.
    popup.Init();
    EXPECT_EQ(hides, 1) << "a second Init does nothing";
}

}  // namespace

/*
 * Checks where HungarTutorial::GetStep takes its number from: the tutorial held in instantiate
 * while it lives, otherwise the step stored in SavePrefs. With neither a running tutorial nor a
 * readable stored number, the answer is 0.
 */
#include "game/tutorials/HungarTutorial.h"

#include "GameDataFixture.h"
#include "engine/core/Node.h"
#include "game/core/store/SavePrefs.h"

namespace {

using Korvalde::SavePrefs;

class HungarTutorialTest : public testsupport::GameDataTest {};

TEST_F(HungarTutorialTest, TheRunningTutorialsStepElseTheSavedOne) {
    EXPECT_EQ(HungarTutorial::GetStep(), 0) << "nothing saved";
    SavePrefs::SetInt("HungarTutorial", 9, false);
    EXPECT_EQ(HungarTutorial::GetStep(), 9);

    engine::Node* hangar = engine::Node::Create("Hungar");
    HungarTutorial* running = hangar->AddComponent<HungarTutorial>();
    running->Step(12);
    HungarTutorial::instantiate = running;
    EXPECT_EQ(HungarTutorial::GetStep(), 12);

    // The static instantiate still refers to the component here and is not cleared by hand, so the
    // answer must fall from 12 back to the stored 9 through the destruction alone.
    engine::DestroyImmediate(hangar);
    EXPECT_EQ(HungarTutorial::GetStep(), 9) << "a destroyed tutorial no longer counts";
}

TEST_F(HungarTutorialTest, AnUnreadableOrMissingStoreReadsAsNotStarted) {
    SavePrefs::SetString("HungarTutorial", "nine", false);
    EXPECT_EQ(HungarTutorial::GetStep(), 0);
    EXPECT_EQ(HungarTutorial::GetStep(), 0);
    size_t lines = 0;
    for (const engine::LogLine& line : log.Lines())
        lines += line.text.starts_with("HungarTutorial: the saved step cannot be read, 0 is used") ? 1 : 0;
    // Two calls above met the same bad value, so a warning repeated per call would give 2 here.
    EXPECT_LE(lines, 1u) << "said once, not at every call";
    SavePrefs::ResetForTests();
    EXPECT_EQ(HungarTutorial::GetStep(), 0) << "before the store is loaded";
}

}  // namespace

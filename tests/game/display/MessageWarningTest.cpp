/*
 * Tests the warning shown over the battle, both as a countdown with an end action and as a plain
 * note that hides itself. ShowStatic makes or reuses the one instance, and HideStatic ends it
 * early. The countdown runs on game time, while the fade-out and the plain note's life run on real
 * time, so the tests switch between RunFor and RunForReal and sometimes freeze the time scale.
 * IsShown turns false as soon as hiding starts, but the node stays active until the fade is done.
 */
#include "TopFixture.h"

#include "engine/core/Find.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/display/WarningMessage.h"

#include <vector>

namespace testsupport {
namespace {

using FightUI::WarningMessage;

class MessageWarningTest : public TopDisplayTest {
protected:
    // Both helpers go through the instance, so they may be called only after ShowStatic has made
    // it.
    static std::string Text() { return WarningMessage::instance->message->GetText(); }
    static bool Active() { return WarningMessage::instance->GetNode()->ActiveSelf(); }
};

TEST_F(MessageWarningTest, TheCountdownRoundsOnceToWholeSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding comes before the split into minutes and seconds: 59.6 becomes 60 and then 1:00,
    // where splitting first could give 0:60. Values below zero show as 0:00, and minutes are not
    // carried into hours, so 6000 seconds read 100:00.
    for (const Case& c : std::vector<Case>{{45.0f, "Leave\n0:45"},
                                           {10.0f, "Leave\n0:10"},
                                           {9.6f, "Leave\n0:10"},
                                           {0.4f, "Leave\n0:00"},
                                           {0.0f, "Leave\n0:00"},
                                           {-0.3f, "Leave\n0:00"},
                                           {59.6f, "Leave\n1:00"},
                                           {125.0f, "Leave\n2:05"},
                                           {6000.0f, "Leave\n100:00"}})
        EXPECT_EQ(WarningMessage::CountdownText("Leave", c.seconds), c.text) << c.seconds;
}

TEST_F(MessageWarningTest, ABorderWarningCountsTenSecondsDownAndCallsItsEndAtZero) {
    Display();
    std::vector<std::string> atEnd;
    // The action records the text at the moment it is called, which proves that the display
    // already reads 0:00 by then.
    WarningMessage::ShowStatic("Leave", 10.0f, [&] { atEnd.push_back(Text()); });
    ASSERT_TRUE(WarningMessage::instance);
    EXPECT_EQ(WarningMessage::instance->GetNode()->Parent(), FightUI::FightUI::MainTransform());
    EXPECT_TRUE(WarningMessage::IsShown());
    EXPECT_EQ(Text(), "Leave\n0:10");
    Rt().RunFor(0.5f);
    EXPECT_FLOAT_EQ(WarningMessage::instance->window->Alpha(), 1.0f) << "faded in over 0.2 s";
    Rt().RunFor(4.5f);
    EXPECT_EQ(Text(), "Leave\n0:05") << "the seconds on screen are the seconds left";
    // This brings the total to 9.8 seconds, just short of the end; the next 0.3 pass it at 10.1.
    Rt().RunFor(4.8f);
    EXPECT_TRUE(atEnd.empty());
    Rt().RunFor(0.3f);
    EXPECT_EQ(atEnd, std::vector<std::string>{"Leave\n0:00"});
    EXPECT_FALSE(WarningMessage::IsShown());
    Rt().RunForReal(0.25f);
    EXPECT_FALSE(Active());
    // Another full countdown's length shows that the end action is not called a second time.
    Rt().RunFor(10.0f);
    EXPECT_EQ(atEnd.size(), 1u);
}

TEST_F(MessageWarningTest, LeavingEarlyFadesOutOnRealTimeWithoutTheEndAction) {
    Display();
    int ends = 0;
    WarningMessage::ShowStatic("Leave", 10.0f, [&] { ++ends; });
    Rt().RunFor(3.0f);
    // With game time frozen, progress in the fade can come only from real time.
    engine::Time::SetTimeScale(0.0f);
    WarningMessage::HideStatic();
    EXPECT_FALSE(WarningMessage::IsShown());
    EXPECT_TRUE(Active()) << "still fading";
    Rt().RunForReal(0.1f);
    const float alpha = WarningMessage::instance->window->Alpha();
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    Rt().RunForReal(0.15f);
    EXPECT_FALSE(Active());
    engine::Time::SetTimeScale(1.0f);
    // Seven seconds of the countdown were left at the hide, so ten would reach its end if it were
    // still running.
    Rt().RunFor(10.0f);
    EXPECT_EQ(ends, 0);
}

TEST_F(MessageWarningTest, ANewWarningReplacesTheCountdownOfTheOldOne) {
    Display();
    int first = 0;
    int second = 0;
    WarningMessage::ShowStatic("Leave", 10.0f, [&] { ++first; });
    Rt().RunFor(2.0f);
    WarningMessage::ShowStatic("Again", 5.0f, [&] { ++second; });
    EXPECT_EQ(Text(), "Again\n0:05");
    // The old warning had 8 seconds left and the new one 5, so both would have ended within these
    // 10 if the old countdown had survived.
    Rt().RunFor(10.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A plain warning hides by itself after its seconds of real time.
    WarningMessage::ShowStatic("Note", 1.0f);
    EXPECT_EQ(Text(), "Note");
    // Game time is stopped to show that the note's one second is real time: still shown at 0.9,
    // gone at 1.1.
    engine::Time::SetTimeScale(0.0f);
    Rt().RunForReal(0.9f);
    EXPECT_TRUE(WarningMessage::IsShown());
    Rt().RunForReal(0.2f);
    EXPECT_FALSE(WarningMessage::IsShown());
    EXPECT_EQ(engine::FindObjectsOfType<WarningMessage>(true).size(), 1u) << "one warning for the battle";
}

TEST_F(MessageWarningTest, WithoutADisplayTheWarningStandsAtTheSceneRoot) {
    int ends = 0;
    // Display() is not called in this test, so the hide finds no instance and must not create one.
    WarningMessage::HideStatic();
    EXPECT_FALSE(WarningMessage::instance) << "nothing made to be hidden";
    WarningMessage::ShowStatic("Leave", 1.0f, [&] { ++ends; });
    ASSERT_TRUE(WarningMessage::instance);
    EXPECT_EQ(WarningMessage::instance->GetNode()->Parent(), nullptr);
    Rt().RunFor(1.2f);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace testsupport

/*
 * Drives the battle message line through its static Show and Clear calls and reads the result back
 * from the text field in the display. Messages sent close together wait in a queue, and the tests
 * step game time to see which one is visible. Field builds the display on first use, so a test
 * that wants to act before it exists must do so before calling Line.
 */
#include "TopFixture.h"

#include "engine/ui/Text.h"
#include "game/battle/display/FightMessages.h"

#include <vector>

namespace testsupport {
namespace {

class MessageLineTest : public TopDisplayTest {
protected:
    engine::ui::Text* Field() {
        Display();
        // The search includes inactive nodes, because the field is hidden between messages.
        return Display().GetNode()->Find("FightMessages")->GetComponentInChildren<engine::ui::Text>(true);
    }
    // What the field shows; empty while it is hidden.
    std::string Line() {
        engine::ui::Text* field = Field();
        return field->GetNode()->ActiveSelf() ? field->GetText() : std::string();
    }
};

TEST_F(MessageLineTest, MessagesSentWithinASecondShowOneAfterTheOtherForOnePointNineSecondsEach) {
    EXPECT_EQ(Line(), "");
    FightUI::FightMessages::Show("first");
    Rt().RunFor(0.5f);
    FightUI::FightMessages::Show("second");
    Rt().RunFor(0.4f);
    FightUI::FightMessages::Show("third");
    struct Moment {
        float at;
        const char* line;
    };
    // The two runs above already used 0.5 + 0.4 seconds. RunFor takes a duration, so each step
    // below runs the difference to the next moment.
    float now = 0.9f;
    for (const Moment& m : std::vector<Moment>{{1.0f, "first"},
                                               {1.8f, "first"},
                                               {2.0f, "second"},
                                               {3.7f, "second"},
                                               {3.9f, "third"},
                                               {5.6f, "third"},
                                               {5.9f, ""}}) {
        // At 1.9 seconds each, the changes fall at 1.9, 3.8 and 5.7. The moments lie 0.1 to 0.2
        // seconds to either side, which leaves room for frame steps.
        Rt().RunFor(m.at - now);
        now = m.at;
        EXPECT_EQ(Line(), m.line) << "at " << m.at;
    }
    // The next message shows at once, faded in from nothing.
    FightUI::FightMessages::Show("fourth");
    // No time has run since Show, so the text is set within the call itself while the alpha is
    // still 0.
    EXPECT_EQ(Line(), "fourth");
    EXPECT_FLOAT_EQ(Field()->GetColor().a, 0.0f);
    Rt().RunFor(0.5f);
    EXPECT_FLOAT_EQ(Field()->GetColor().a, 1.0f);
}

TEST_F(MessageLineTest, ClearHidesTheMessageAtOnceAndDropsTheQueue) {
    // Nothing to show on or clear before the display exists.
    FightUI::FightMessages::Show("lost");
    FightUI::FightMessages::Clear();

    EXPECT_EQ(Line(), "");
    FightUI::FightMessages::Show("first");
    FightUI::FightMessages::Show("second");
    // Half a second is well inside the first message's 1.9 seconds, so the second is still waiting
    // when Clear comes.
    Rt().RunFor(0.5f);
    FightUI::FightMessages::Clear();
    EXPECT_EQ(Line(), "");
    Rt().RunFor(4.0f);
    EXPECT_EQ(Line(), "") << "the queued message went with the clear";
    FightUI::FightMessages::Show("third");
    EXPECT_EQ(Line(), "third");
}

}  // namespace
}  // namespace testsupport

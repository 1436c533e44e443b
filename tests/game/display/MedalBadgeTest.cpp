/*
 * Checks a medal badge from the parts it shows, through its timed pop, hold and shrink, to the
 * moment it hides and takes the next medal from the row's queue. The badges belong to the
 * FightMedals row, which Badge reaches after calling Display. The static NeedUpdate flag ties the
 * two together: scaling a badge sets it, and the row clears it when it lays itself out.
 */
#include "TopFixture.h"

#include "engine/ui/Image.h"
#include "game/battle/display/FightMedalsElement.h"
#include "game/interface/TextCompressionField.h"

#include <vector>

namespace testsupport {
namespace {

using Medal = FightMedals::MedalType;

class MedalBadgeTest : public TopDisplayTest {
protected:
    FightMedals& Row() { return *FightMedals::instance.Get(); }
    // Display comes first, because Row needs the instance to exist.
    FightMedalsElement& Badge(size_t i) {
        Display();
        return *Row().Medals[i];
    }
    static float Scale(FightMedalsElement& badge) { return badge.GetNode()->LocalScale().x; }
    static bool On(const engine::Component* part) { return part->GetNode()->ActiveSelf(); }
    std::shared_ptr<const engine::Sprite> icon = std::make_shared<const engine::Sprite>(engine::Sprite{"Medal", 1, 1});
};

TEST_F(MedalBadgeTest, ABadgeShowsItsTextWithAShadowOnlyWhenItHasOne) {
    struct Case {
        const char* text;
        bool exp;
    };
    FightMedalsElement& badge = Badge(0);
    // The cases reuse one badge, so each Show also has to undo the last: the empty text after 20
    // must switch both texts off again.
    for (const Case& c : {Case{"", true}, Case{"20", false}, Case{"", false}, Case{"150", true}}) {
        SCOPED_TRACE(c.text);
        badge.Show(icon, c.text, c.exp);
        const bool hasText = c.text[0] != '\0';
        EXPECT_EQ(On(badge.Text.Get()), hasText);
        EXPECT_EQ(On(badge.TextBack.Get()), hasText);
        if (hasText) {
            EXPECT_EQ(badge.Text->text(), c.text);
            EXPECT_EQ(badge.TextBack->text(), c.text);
        }
        EXPECT_EQ(On(badge.ExpIcon.Get()), c.exp);
        EXPECT_EQ(badge.Icon->GetSprite(), icon);
        EXPECT_TRUE(badge.isActive());
    }
}

TEST_F(MedalBadgeTest, ABadgePopsHoldsAndShrinksOnGameTimeThenHandsItselfBack) {
    FightMedalsElement& badge = Badge(0);
    badge.Show(icon, "30", true);
    EXPECT_FLOAT_EQ(Scale(badge), 0.0f);
    engine::Time::SetTimeScale(0.0f);
    Rt().RunForReal(1.0f);
    EXPECT_FLOAT_EQ(Scale(badge), 0.0f) << "game time stands still";
    engine::Time::SetTimeScale(1.0f);
    struct Moment {
        float at;
        float low, high;
    };
    // The moments are seconds since Show, run as differences: from 0.15 to 0.31 is 0.16 s. The
    // scale overshoots to between 1.1 and 1.2, is back at 1 by 0.45 and still there at 2.35. After
    // 2.6, another 0.4 s gives 3.0 s, past the end at 2.9.
    float now = 0.0f;
    for (const Moment& m : std::vector<Moment>{
             {0.15f, 0.3f, 1.2f}, {0.31f, 1.1f, 1.2f}, {0.45f, 1.0f, 1.0f}, {2.35f, 1.0f, 1.0f}, {2.6f, 0.0f, 1.0f}}) {
        Rt().RunFor(m.at - now);
        now = m.at;
        EXPECT_GE(Scale(badge), m.low) << m.at;
        EXPECT_LE(Scale(badge), m.high) << m.at;
        EXPECT_TRUE(On(&badge)) << m.at;
    }
    Rt().RunFor(0.4f);
    EXPECT_FALSE(On(&badge)) << "hidden after 2.9 s";
    EXPECT_FALSE(badge.isActive());
}

TEST_F(MedalBadgeTest, ASecondMedalOnABusyBadgeStartsAgainFromScaleZero) {
    FightMedalsElement& badge = Badge(0);
    badge.Show(icon, "20", true);
    Rt().RunFor(2.0f);
    ASSERT_FLOAT_EQ(Scale(badge), 1.0f);
    badge.Show(icon, "50", true);
    EXPECT_FLOAT_EQ(Scale(badge), 0.0f);
    // Ends 4.0 s after the first Show, past its end at 2.9, but only 2.0 s into the second, which
    // still holds.
    Rt().RunFor(2.0f);
    EXPECT_TRUE(On(&badge)) << "the first medal's end no longer hides it";
    EXPECT_FLOAT_EQ(Scale(badge), 1.0f);
}

TEST_F(MedalBadgeTest, ScalingAsksForTheRowLayoutAndHidingShowsTheNextQueuedMedalAtOnce) {
    FightMedalsElement& first = Badge(0);
    Frames(1);
    // Cleared by hand, so that only SetScale can have set it in the check below.
    FightMedals::NeedUpdate = false;
    first.SetScale(0.5f);
    EXPECT_TRUE(FightMedals::NeedUpdate);
    EXPECT_FLOAT_EQ(first.GetNode()->LocalScale().y, 0.5f);
    Frames(1);
    EXPECT_FALSE(FightMedals::NeedUpdate) << "the row was laid out again";
    EXPECT_FLOAT_EQ(first.ShowWidth(), 220.0f);

    FightMedals::Show(Medal::DoubleKill, "20");
    FightMedals::Show(Medal::TripleKill, "50");
    FightMedals::Show(Medal::Rampage, "50");
    ASSERT_EQ(Row().QueueCount(), 1u);
    // Two medals found a badge and the third waits. The test does not assume which badge took
    // which, so it finds the one with 20 by its text.
    FightMedalsElement& busy = On(&Badge(0)) && Badge(0).Text->text() == "20" ? Badge(0) : Badge(1);
    busy.Hide();
    // No frame runs between Hide and these checks, so the hand-over has to happen inside Hide.
    EXPECT_EQ(Row().QueueCount(), 0u);
    EXPECT_TRUE(On(&busy)) << "the queued medal took the badge";
    EXPECT_TRUE(busy.isActive());
    EXPECT_EQ(busy.Icon->GetSprite(), FightMedals::GetMedalsSprite()->at(Medal::Rampage));
    EXPECT_FLOAT_EQ(Scale(busy), 0.0f);
}

}  // namespace
}  // namespace testsupport

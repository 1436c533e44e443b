/*
 * Checks the currency counters of the hangar's upper bar and the window that explains a currency.
 * A change made through PlayerInfo reaches the counter of that currency, which moves its value
 * towards the new amount over game time and writes it as text. The info window is a single shared
 * instance that is filled anew for what it explains, and it fades on real time. Tests therefore
 * advance the counter with RunFor and the window with RunForReal.
 */
#include "ExperienceFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/InfoWindow.h"

namespace hangarstatus {
namespace {

using Param = PlayerInfo::Param;

class IndicatorTest : public StatusTest {
protected:
    // Set the starting amount before calling this: the frame run here lets the counter take it up
    // as its first value. Each counter gets a canvas of its own, so destroying the parent removes
    // both.
    HungarUpperIndicator* Counter(Param key) {
        engine::Node* canvas = engine::Node::Create("Bar");
        Korvalde::UI::Layout::ScreenRoot(*canvas, 0);
        HungarUpperIndicator* counter = Korvalde::Content::BuildUpperIndicator(canvas, key, {0.0f, 0.0f});
        Frames(1);
        return counter;
    }
    static std::string Shown(const HungarUpperIndicator* counter) { return counter->Text->GetText(); }
};

// The duration is the distance divided by ten, capped at one second: 100 to 105 takes 0.5 s, while
// 300 to 280 would take 2 s and is cut to 1.
TEST_F(IndicatorTest, ACounterCountsTenUnitsASecondForAtMostASecond) {
    struct Case {
        float from, to;
        float seconds;
    };
    for (const Case& c : std::vector<Case>{{100, 105, 0.5f}, {100, 2100, 1.0f}, {300, 280, 1.0f}, {50, 53, 0.3f}}) {
        PlayerInfo::Set(Param::Money, c.from);
        HungarUpperIndicator* counter = Counter(Param::Money);
        EXPECT_EQ(Shown(counter), engine::text::FormatNumber(c.from, "F0"));
        PlayerInfo::Set(Param::Money, c.to);
        Rt().RunFor(c.seconds * 0.5f);
        // The count is linear, so half the time gives the midpoint: 102.5 for 100 to 105, with 5%
        // of the distance allowed for frame steps.
        EXPECT_NEAR(counter->CurrentValue(), (c.from + c.to) * 0.5f, std::fabs(c.to - c.from) * 0.05f) << c.to;
        EXPECT_TRUE(counter->IsCounting()) << c.to;
        // The extra 0.05 s carries the run past the end, so a count that finishes between two
        // frames is not read too early.
        Rt().RunFor(c.seconds * 0.5f + 0.05f);
        EXPECT_FLOAT_EQ(counter->CurrentValue(), c.to) << c.to;
        EXPECT_EQ(Shown(counter), engine::text::FormatNumber(c.to, "F0"));
        EXPECT_FALSE(counter->IsCounting()) << c.to;
        // Without this the old counter would live on and follow the next row's amounts too.
        engine::DestroyImmediate(counter->GetNode()->Parent());
    }
}

TEST_F(IndicatorTest, AnotherAmountDoesNotMoveItAndASecondChangeCountsFromWhatIsShown) {
    PlayerInfo::Set(Param::Money, 100.0f);
    HungarUpperIndicator* counter = Counter(Param::Money);
    PlayerInfo::Set(Param::PremiumMoney, 500.0f);
    // Longer than the longest count, so a count started by mistake would have shown itself.
    Rt().RunFor(1.1f);
    EXPECT_FLOAT_EQ(counter->CurrentValue(), 100.0f);

    PlayerInfo::Set(Param::Money, 120.0f);
    Rt().RunFor(1.0f);  // two seconds' worth at most one: 120 reached
    PlayerInfo::Set(Param::Money, 200.0f);
    Rt().RunFor(0.5f);
    // From 120 to 200 is capped at one second, so half a second stands at 160.
    EXPECT_NEAR(counter->CurrentValue(), 160.0f, 4.0f);
    PlayerInfo::Set(Param::Money, 150.0f);
    const float shown = counter->CurrentValue();
    Rt().RunFor(0.02f);
    // The new count starts where the old one stood, not at either end.
    EXPECT_NEAR(counter->CurrentValue(), shown, 2.0f);
    Rt().RunFor(1.1f);
    EXPECT_FLOAT_EQ(counter->CurrentValue(), 150.0f);
}

TEST_F(IndicatorTest, StopHoldsTheCountWhereItStands) {
    PlayerInfo::Set(Param::Money, 0.0f);
    HungarUpperIndicator* counter = Counter(Param::Money);
    PlayerInfo::Set(Param::Money, 1000.0f);
    Rt().RunFor(0.5f);
    counter->Stop();
    const float held = counter->CurrentValue();
    // Half of a one-second count to 1000 stands near 500. The wide bounds only need to show that
    // it was stopped between the ends.
    EXPECT_GT(held, 100.0f);
    EXPECT_LT(held, 900.0f);
    Rt().RunFor(1.0f);
    EXPECT_FLOAT_EQ(counter->CurrentValue(), held);
    EXPECT_FALSE(counter->IsCounting());

    // Writing the value shows it at once; Stop with a value writes only the text.
    counter->CurrentValue(42.0f);
    EXPECT_EQ(Shown(counter), "42");
    // Text and value part here: the label reads 7 while the value stays 42.
    counter->Stop(7.0f);
    EXPECT_EQ(Shown(counter), "7");
    EXPECT_FLOAT_EQ(counter->CurrentValue(), 42.0f);

    // The background fits the number.
    counter->RefreshSize();
    EXPECT_FLOAT_EQ(counter->Field->SizeDelta().x, counter->Text->PreferredWidth() + counter->Offset);
}

TEST_F(IndicatorTest, TappingACounterExplainsItsCurrency) {
    HungarUpperIndicator* fuel = Counter(Param::Fuel);
    // Fuel has no explanation, so no window may even be created.
    fuel->ShowInfo();
    EXPECT_FALSE(InfoWindow::_instantiate);

    HungarUpperIndicator* crystals = Counter(Param::PremiumMoney);
    crystals->ShowInfo();
    InfoWindow* window = InfoWindow::_instantiate.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isActive());
    EXPECT_EQ(window->Name->GetText(), "Crystals");
    EXPECT_TRUE(window->GoldIcon->GetNode()->ActiveSelf());
    EXPECT_FALSE(window->SilverIcon->GetNode()->ActiveSelf());
    EXPECT_TRUE(window->GoldMoney->ActiveSelf());
    EXPECT_FALSE(window->SilverMoney->ActiveSelf());
    // It opens on real time, also while game time stands still.
    engine::Time::SetTimeScale(0.0f);
    // Game time is stopped, so a fade driven by it would remain at its first frame.
    Rt().RunForReal(0.4f);
    EXPECT_FLOAT_EQ(window->GetNode()->GetComponent<engine::ui::CanvasGroup>()->Alpha(), 1.0f);
    EXPECT_EQ(window->Window->LocalScale(), engine::Vec3::One);

    window->Hide();
    Rt().RunForReal(0.4f);
    EXPECT_FALSE(window->GetNode()->ActiveSelf());
    // The time scale is global to the engine and would stop whatever runs after this.
    engine::Time::SetTimeScale(1.0f);

    PlayerInfo::Set(Param::DeathmatchToken, 3.0f);
    InfoWindow::ShowBattleChestStatic();
    // The same window is reused, so the chest view must also hide the description that the
    // crystals view used.
    EXPECT_EQ(InfoWindow::_instantiate.Get(), window);
    EXPECT_EQ(window->MedalHave->GetText(), "You have 3/10");
    EXPECT_TRUE(window->BattleChest->ActiveSelf());
    EXPECT_FALSE(window->Description->GetNode()->ActiveSelf());
    EXPECT_EQ(window->Name->GetText(), "Battle chest");
}

}  // namespace
}  // namespace hangarstatus

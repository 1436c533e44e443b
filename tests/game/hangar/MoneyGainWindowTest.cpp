/*
 * Covers the reward window, the icons that fly from it to a currency counter, and the pictures of
 * the currencies. A grant passes through a fixed sequence: the window shows, its light plays, the
 * number counts down while icons fly and the counter counts up, then the window hides and destroys
 * itself. Time is stepped by hand in real seconds, so the tests can say at which moment each stage
 * must be reached. The flight tests further down move single icons frame by frame without a
 * window.
 */
#include "RewardsFixture.h"

namespace hangarstatus {
namespace {

using Param = PlayerInfo::Param;

// Show animation and the light step before the count: 0.3 s, then 0.9 of the 1.2-second light clip.
constexpr float kBeforeCount = 0.3f + 0.9f * 1.2f;
// Pause between the end of the count and the start of the hide. Together with the 1.38 s before
// the count, a grant of 4 crystals is on screen for 1.38 + 1.0 + 0.5 = 2.88 s.
constexpr float kAfterCount = 0.5f;
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(RewardsTest, AGrantCountsDownForItsLengthBurstsUpToTenIconsAndCountsTheCounterUp) {
    struct Case {
        Param param;
        int count;
        bool withCounter;
        float countSeconds;
        int burst;
    };
    // The count takes 0.25 s per unit up to 2.5 s: 4 units take 1 s, 3 take 0.75 s, and both 10
    // and 500 take the full 2.5 s. The burst has one icon per unit up to ten, and none when there
    // is no counter to fly to.
    for (const Case& c : std::vector<Case>{{Param::PremiumMoney, 4, true, 1.0f, 4},
                                           {Param::Money, 500, true, 2.5f, 10},
                                           {Param::Money, 200, true, 2.5f, 10},
                                           {Param::Money, 10, true, 2.5f, 10},
                                           {Param::Fuel, 3, false, 0.75f, 0}}) {
        SCOPED_TRACE(c.count);
        PlayerInfo::Set(c.param, 1000.0f);
        HungarUpperIndicator* counter = c.withCounter ? Counter(c.param) : nullptr;
        // The grant raises the amount, which sets the counter counting; the window takes that over.
        PlayerInfo::Add(c.param, static_cast<float>(c.count));
        int completions = 0;
        // The last argument is the value the counter stood at before the grant. It has to be
        // passed in because the player's amount has already been raised.
        MoneyGainWindow::ShowStatic(
            c.param, c.count, [&] { ++completions; }, counter, 1000);
        MoneyGainWindow* window = MoneyGainWindow::Instance();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isActive());
        EXPECT_EQ(window->CountText->GetText(), std::to_string(c.count));
        EXPECT_EQ(window->SmallIcon->GetSprite(), PlayerInfo::ParamIcon.at(c.param));

        float hiddenAt = -1.0f;
        int mostFlying = 0;
        // The loop runs half a second past the expected hide, long enough for the hide to finish
        // and the window to be gone. For 500 silver the hide is due at 4.38 s and the loop ends at
        // 4.88 s.
        for (float t = 0.0f; t < kBeforeCount + c.countSeconds + kAfterCount + 0.5f; t += kFrame) {
            Rt().RunForReal(kFrame);
            // Icons start and land at different moments, so the size of the burst shows only as
            // the highest number in flight over all frames.
            mostFlying = std::max(mostFlying, Flying());
            // The counter must hold the old value until the count begins, although the amount is
            // already higher. The 0.05 s margin keeps the check clear of the frame in which
            // counting starts.
            if (counter && t < kBeforeCount - 0.05f) {
                EXPECT_FLOAT_EQ(counter->CurrentValue(), 1000.0f) << t;
            }
            // Only the first frame with the window inactive is kept. If it never hides, the value
            // stays at -1 and the comparison below fails.
            if (hiddenAt < 0.0f && !window->isActive()) hiddenAt = t;
        }
        EXPECT_NEAR(hiddenAt, kBeforeCount + c.countSeconds + kAfterCount, 0.06f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(mostFlying, c.burst);
        if (counter) {
            EXPECT_FLOAT_EQ(counter->CurrentValue(), 1000.0f + static_cast<float>(c.count));
        }
        // The window destroys itself at the end of its hide.
        EXPECT_EQ(MoneyGainWindow::Instance(), nullptr);
        // The counter goes with its parent node so that the next case does not find it beside its
        // own.
        if (counter) engine::DestroyImmediate(counter->GetNode()->Parent());
    }
}

TEST_F(RewardsTest, TheGrantRunsOnRealTimeWhileTheGameStandsStill) {
    // The scale is global to the engine, so it is put back to 1 below for the tests that follow.
    engine::Time::SetTimeScale(0.0f);
    bool done = false;
    MoneyGainWindow::ShowStatic(Param::PremiumMoney, 2, [&] { done = true; });
    Rt().RunForReal(kBeforeCount + 0.5f + kAfterCount + 0.2f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(done);
}

TEST_F(RewardsTest, ASecondRewardFinishesTheFirstAtOnceAndTheSameWindowShowsIt) {
    PlayerInfo::Set(Param::Money, 1000.0f);
    HungarUpperIndicator* counter = Counter(Param::Money);
    bool firstDone = false;
    MoneyGainWindow::ShowStatic(
        Param::Money, 500, [&] { firstDone = true; }, counter, 1000);
    MoneyGainWindow* window = MoneyGainWindow::Instance();
    // One second into a count of 2.5 s, so the first reward is interrupted midway, with the
    // counter strictly between 1000 and 1500.
    Rt().RunForReal(kBeforeCount + 1.0f);
    ASSERT_FALSE(firstDone);
    EXPECT_GT(counter->CurrentValue(), 1000.0f);
    EXPECT_LT(counter->CurrentValue(), 1500.0f);

    bool secondDone = false;
    MoneyGainWindow::ShowStatic(
        Param::Money, 4, [&] { secondDone = true; }, counter, 1500);
    // Interrupting a reward must not lose it: its completion runs and the counter jumps to its
    // full 1500, the value from which the second one counts.
    EXPECT_TRUE(firstDone);
    EXPECT_FALSE(secondDone);
    EXPECT_EQ(MoneyGainWindow::Instance(), window);
    EXPECT_TRUE(window->isActive());
    EXPECT_EQ(window->CountText->GetText(), "4");
    EXPECT_FLOAT_EQ(counter->CurrentValue(), 1500.0f);

    // The first one's hide, started by its finish, does not take the second reward's window with it.
    Rt().RunForReal(0.5f);
    EXPECT_EQ(MoneyGainWindow::Instance(), window);
    // Four units count for 1 s, and the earlier half second gives slack. The first reward's hide
    // would have had time to destroy the window by now.
    Rt().RunForReal(kBeforeCount + 1.0f + kAfterCount);
    EXPECT_TRUE(secondDone);
    EXPECT_FLOAT_EQ(counter->CurrentValue(), 1504.0f);
    Rt().RunForReal(0.5f);
    EXPECT_EQ(MoneyGainWindow::Instance(), nullptr);
}

TEST_F(RewardsTest, ARewardInTheFrameTheLastWindowWentGetsAWindowOfItsOwn) {
    MoneyGainWindow::ShowStatic(Param::Money, 1);
    MoneyGainWindow* gone = MoneyGainWindow::Instance();
    // Destroy takes effect only at the end of the frame, so the old window can still be reached
    // when the next reward arrives. Reusing it would lose that reward together with the node. The
    // old pointer is only compared afterwards, never followed.
    engine::Destroy(gone->GetNode());
    bool done = false;
    MoneyGainWindow::ShowStatic(Param::Money, 2, [&] { done = true; });
    EXPECT_NE(MoneyGainWindow::Instance(), gone);
    Rt().RunForReal(kBeforeCount + 0.5f + kAfterCount + 0.2f);
    EXPECT_TRUE(done);
}

TEST_F(RewardsTest, TheBigPictureIsTheCallersOrTheCurrencysDefaultAndCrystalsGlowBlue) {
    const auto pack = engine::Resources::Get().LoadSprite("reward_premium");
    MoneyGainWindow::ShowStatic(Param::PremiumMoney, 5, {}, nullptr, 0, pack);
    MoneyGainWindow* window = MoneyGainWindow::Instance();
    EXPECT_EQ(window->BigIcon->GetSprite(), pack);
    EXPECT_EQ(window->Light->GetSprite(), window->BlueLight);
    // No picture is passed this time, so the default for silver replaces the caller's sprite. The
    // pointer is still good because a second reward takes over the window already open.
    MoneyGainWindow::ShowStatic(Param::Money, 5);
    EXPECT_EQ(window->BigIcon->GetSprite()->name, "coin_money");
    EXPECT_EQ(window->Light->GetSprite(), window->YellowLight);
}

// ---- flying icons ----

TEST_F(RewardsTest, AnIconLaunchedAwayFromItsTargetTurnsArrivesAndShrinksOnlyWithinTenFramesOfTravel) {
    engine::Node* canvas = engine::Node::Create("Overlay");
    Korvalde::UI::Layout::ScreenRoot(*canvas, 0);
    auto* image = Korvalde::UI::Layout::Picture("Icon", canvas, {0.0f, 0.0f}, {50.0f, 50.0f}, engine::Color::White());
    // The icon is driven directly: Show() gives it a launch velocity and two end points, then each
    // Move() advances one step and returns false once it has landed.
    MoneyMoveToAnimation::ExplosionImage icon;
    icon.image.Reset(image);
    icon.maxSize = 0.5f;
    const engine::Vector3 from = image->GetNode()->Position();
    const engine::Vector3 to = from + engine::Vector3(500.0f, 0.0f, 0.0f);
    icon.Show(0.1f, {-300.0f, 0.0f, 0.0f}, from, to, 200.0f);

    const float dt = kFrame;
    // Starts at the launch speed of 300. The icon flies left while its target lies 500 units to
    // the right, so a drop below 100 shows that it slowed down before turning.
    float lowestSpeed = 300.0f;
    int frames = 0;
    // The frame limit, 100 s of flight, turns an icon that circles forever into a failed check
    // instead of a hang.
    while (icon.Move(dt) && frames < 6000) {
        ++frames;
        lowestSpeed = std::min(lowestSpeed, engine::Vec3::Magnitude(icon.velocity));
    }
    EXPECT_LT(frames, 6000) << "never arrived";
    EXPECT_LT(lowestSpeed, 100.0f);  // braked before turning back
    EXPECT_FALSE(image->GetNode()->ActiveSelf());
    EXPECT_FALSE(icon.active);

    // Sizes: grows to its largest while far, shrinks once within ten frames of travel.
    icon.Show(0.1f, {300.0f, 0.0f, 0.0f}, from, to, 200.0f);
    bool shrankFar = false;
    bool shrankNear = false;
    for (int i = 0; i < 600; ++i) {
        // Size, distance and speed are taken before the step, so a shrink is judged by the state
        // it started from. At 300 units per second, ten frames of travel are 300 / 60 * 10 = 50
        // units.
        const float scale = image->GetNode()->LocalScale().x;
        const float dist = engine::Vec3::Distance(to, image->GetNode()->Position());
        const float speed = engine::Vec3::Magnitude(icon.velocity);
        // Leaves before the comparison, since the landing step hides the icon and its size no
        // longer says anything about the flight.
        if (!icon.Move(dt)) break;
        const bool shrank = image->GetNode()->LocalScale().x < scale;
        if (shrank && dist > speed * dt * 10.0f) shrankFar = true;
        if (shrank && dist <= speed * dt * 10.0f) shrankNear = true;
        EXPECT_LE(image->GetNode()->LocalScale().x, icon.maxSize);
    }
    EXPECT_FALSE(shrankFar);
    EXPECT_TRUE(shrankNear);
}

// Every start a burst can draw lands: a slow icon flying away from its target is braked to a stop, never flung
// back and forth past it.
TEST_F(RewardsTest, EveryBurstStartArrivesWithinAFewSeconds) {
    engine::Node* canvas = engine::Node::Create("Overlay");
    Korvalde::UI::Layout::ScreenRoot(*canvas, 0);
    auto* image = Korvalde::UI::Layout::Picture("Icon", canvas, {0.0f, 0.0f}, {50.0f, 50.0f}, engine::Color::White());
    // Read once, before any flight moves the shared image. Every launch below starts from this
    // same point.
    const engine::Vector3 from = image->GetNode()->Position();
    const float speeds[] = {-300.0f, -150.0f, -40.0f, -10.0f, -1.0f, 0.0f, 1.0f, 10.0f, 40.0f, 150.0f, 300.0f};
    // Two targets with 11 by 11 launch velocities give 242 flights, with slow, sideways and
    // backward starts among them.
    for (const engine::Vector3 offset : {engine::Vector3(0.0f, 700.0f, 0.0f), engine::Vector3(-350.0f, 820.0f, 0.0f)}) {
        for (float x : speeds) {
            for (float y : speeds) {
                MoneyMoveToAnimation::ExplosionImage icon;
                icon.image.Reset(image);
                icon.maxSize = 0.5f;
                icon.Show(0.1f, {x, y, 0.0f}, from, from + offset, 200.0f);
                int frames = 0;
                while (icon.Move(kFrame) && frames < 600)
                    ++frames;
                EXPECT_LT(frames, 600) << "launched at (" << x << ", " << y << ") it never landed";
            }
        }
    }
}

// The completion runs after the icon is gone, which the callback proves by counting the icons in
// flight itself. A count of zero or below must start no flight at all.
TEST_F(RewardsTest, ASingleFlightHidesItsIconBeforeItsCompletionAndABurstOfNoneFliesNothing) {
    bool hiddenFirst = false;
    int calls = 0;
    MoneyMoveToAnimation::MoveToStatic(Param::Money, {100.0f, 100.0f, 0.0f}, {600.0f, 900.0f, 0.0f}, [&] {
        ++calls;
        hiddenFirst = Flying() == 0;
    });
    EXPECT_EQ(Flying(), 1);
    Rt().RunForReal(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hiddenFirst);

    MoneyMoveToAnimation::ExplosionToStatic(Param::Money, 0, {0, 0, 0}, {100, 100, 0});
    MoneyMoveToAnimation::ExplosionToStatic(Param::Money, -3, {0, 0, 0}, {100, 100, 0});
    EXPECT_EQ(Flying(), 0);
}

// ---- currency icons ----

TEST_F(RewardsTest, EveryCurrencyHasAPictureOfItsOwn) {
    struct Case {
        Param param;
        const char* sprite;
    };
    for (const Case& c : std::vector<Case>{{Param::Money, "coin_money"},
                                           {Param::PremiumMoney, "coin_crystal"},
                                           {Param::Fuel, "icon_fuel"},
                                           {Param::Experience, "icon_experience"},
                                           {Param::DeathmatchToken, "icon_token"}}) {
        // The key and the sprite are asserted before use, because at() throws on a missing key and
        // the name is read through the pointer.
        ASSERT_TRUE(PlayerInfo::ParamIcon.contains(c.param)) << c.sprite;
        const auto& sprite = PlayerInfo::ParamIcon.at(c.param);
        ASSERT_NE(sprite, nullptr) << c.sprite;
        EXPECT_EQ(sprite->name, c.sprite);
        EXPECT_FALSE(sprite->source.empty()) << c.sprite << " has no picture";
    }
}

}  // namespace
}  // namespace hangarstatus

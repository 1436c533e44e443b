/*
 * Checks the parts of a match that run on time or add up over it: the level countdown, the
 * periodic samples of the first battle and the gains of the player. The countdown and sampling
 * tests advance the runtime by set spans, in game time with RunFor or in real time with
 * RunForReal, and compare what was shown or recorded. The gains test needs no clock, since a gain
 * has to arrive in the same call.
 */
#include "MatchFixture.h"

#include "engine/ui/Text.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/LevelTimer.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

class MatchTimersTest : public testsupport::MatchTest {
protected:
    LevelTimer* MakeTimer() {
        engine::Node* node = engine::Node::Create("LevelTimer");
        auto* timer = node->AddComponent<LevelTimer>();
        // Pairs the address of each text field with a child name, so one loop can create the
        // labels and assign them through the pointer.
        for (auto [field, name] : {std::pair{&timer->Minutes, "Minutes"}, std::pair{&timer->Seconds, "Seconds"},
                                   std::pair{&timer->Seporate, "Seporate"}})
            *field = engine::Node::Create(name, node)->AddComponent<engine::ui::Text>();
        return timer;
    }
    // Joins the labels as minutes, separator, seconds, so "1| |15" is 1:15 with the separator
    // blinked off.
    static std::string Shown(const LevelTimer* timer) {
        return timer->Minutes->GetText() + "|" + timer->Seporate->GetText() + "|" + timer->Seconds->GetText();
    }
};

TEST_F(MatchTimersTest, TheLevelTimerShowsMinutesSecondsAndABlinkingSeparator) {
    LevelTimer* timer = MakeTimer();
    int ended = 0;
    // The fraction is dropped for display: 75.5 s shows as 1 and 15, and one second later 74.5 s
    // shows as 1 and 14. The extra half second keeps the checks away from the moment a digit
    // changes.
    timer->StartTimer(75.5f, [&] { ++ended; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "starttimer"));
    EXPECT_EQ(Shown(timer), "1| |15");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LevelTimer timeleft: 75"));
    Rt().RunFor(1.0f);
    EXPECT_EQ(Shown(timer), "1|:|14");
    Rt().RunFor(75.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LevelTimer end"));
}

TEST_F(MatchTimersTest, AFrozenGameFreezesTheClockButNotTheCountdown) {
    LevelTimer* timer = MakeTimer();
    int ended = 0;
    timer->StartTimer(10.5f, [&] { ++ended; });
    engine::Time::SetTimeScale(0.0f);
    // With time scale 0, 20 real seconds pass. The time left follows real time and falls to about
    // 10.5 - 20 = -9.5, but the digits stay at 0 and 10 and the callback waits.
    Rt().RunForReal(20.0f);
    EXPECT_EQ(Shown(timer), "0|:|10");
    EXPECT_EQ(ended, 0);
    EXPECT_LT(timer->TimeLeft(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    // The time is already used up, so a short stretch of running game time is enough to fire the
    // callback, and only once.
    Rt().RunFor(0.2f);
    EXPECT_EQ(ended, 1);
}

TEST_F(MatchTimersTest, ANewCountdownReplacesTheRunningOne) {
    LevelTimer* timer = MakeTimer();
    int first = 0, second = 0;
    timer->StartTimer(1.0f, [&] { ++first; });
    timer->StartTimer(3.0f, [&] { ++second; });
    // Four seconds outlast both countdowns, so a first one still running would have called back
    // too.
    Rt().RunFor(4.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(MatchTimersTest, TheFirstBattleTrackerSamplesGrowthAtGrowingIntervals) {
    Controller();
    MapActiveObject* player = Player();
    FirstBattleTracker::StartTracker();
    Frames(1);
    FirstBattleTracker* tracker = FirstBattleTracker::currentTracker.Get();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetNode()->Name(), "FirstBattleTracker");

    // Moves the player by (3, 0, 4), a 3-4-5 triangle, which gives the distance of 5 expected in
    // the sample.
    player->GetNode()->SetPosition({3.0f, 0.0f, 4.0f});
    GameController::ObjectDestroyed(Bot("Bot"), player, Weapon::WeaponType::Maingun, false);
    GameController::GameStatsCounter->Add(Stat::ShootCount, 2.0f);
    BotDifficulty::Init();
    BotDifficulty::calcCoefs["Difficulty"] = 0.35f;  // the sample reads the base difficulty, not a constant
    Rt().RunForReal(10.5f);
    // Stops the test here if no sample was taken, because the at() lookups below need a filled
    // one.
    ASSERT_EQ(tracker->SamplesTaken(), 1);
    const auto& sample = tracker->LastSample();
    EXPECT_FLOAT_EQ(sample.at("distance"), 5.0f);
    EXPECT_EQ(sample.at("joyDistance"), 0.0f);
    EXPECT_EQ(sample.at("kill"), 1.0f);
    EXPECT_EQ(sample.at("shot"), 2.0f);
    EXPECT_EQ(sample.at("death"), 0.0f);
    EXPECT_FLOAT_EQ(sample.at("bot_diff"), 0.35f);
    EXPECT_NEAR(sample.at("fps"), 60.0f, 0.5f);
    // These two entries are checked only for being present, not for their values.
    EXPECT_EQ(sample.count("timeLeft"), 1u);
    EXPECT_EQ(sample.count("delta_from_second"), 1u);

    // Then after 20 more seconds, then every 30.
    Rt().RunForReal(19.0f);
    EXPECT_EQ(tracker->SamplesTaken(), 1);
    Rt().RunForReal(1.5f);
    EXPECT_EQ(tracker->SamplesTaken(), 2);
    // About 31 s have passed with two samples taken; 61 s more covers two intervals of 30 s, which
    // makes four.
    Rt().RunForReal(61.0f);
    EXPECT_EQ(tracker->SamplesTaken(), 4);

    FirstBattleTracker::StopTracker();
    // The second stop finds no tracker running and must do no harm.
    FirstBattleTracker::StopTracker();
    EXPECT_FALSE(FirstBattleTracker::currentTracker);
}

TEST_F(MatchTimersTest, MatchGainsReachThePlayersStateAtOnce) {
    GameStatsCounter counter;
    for (const auto& [type, value] : counter.GetAllStats())
        EXPECT_EQ(value, 0.0f) << static_cast<int>(type);
    // The loop above would also pass on an empty set, so the number of entries is checked as well.
    EXPECT_EQ(counter.GetAllStats().size(), 12u);

    struct Case {
        Price price;
        Stat counted;
        PlayerInfo::Param currency;
        // Left empty for experience, which skips the lifetime checks in that row.
        std::optional<LifeStat> lifetime;
    };
    const Case cases[] = {
        {{PlayerInfo::Param::Money, 10.0f}, Stat::MoneyGain, PlayerInfo::Param::Money, LifeStat::MoneyGain},
        {{PlayerInfo::Param::PremiumMoney, 2.0f},
         Stat::PremiunMoneyGain,
         PlayerInfo::Param::PremiumMoney,
         LifeStat::PremiumMoneyGain},
        {{PlayerInfo::Param::Experience, 7.0f}, Stat::ExperienceGain, PlayerInfo::Param::Experience, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.counted));
        // The player may already hold some of the currency, so the test compares the difference
        // before and after, not the total.
        const float held = PlayerInfo::Get(c.currency);
        const float lifetime = c.lifetime ? PlayerStatsCounter::GetStat(*c.lifetime) : 0.0f;
        counter.Add(c.price);
        EXPECT_EQ(counter.GetStats(c.counted), c.price.Value);
        EXPECT_EQ(PlayerInfo::Get(c.currency) - held, c.price.Value);
        if (c.lifetime) {
            EXPECT_EQ(PlayerStatsCounter::GetStat(*c.lifetime) - lifetime, c.price.Value);
        }
    }

    // Fuel and tokens in a price pay nothing; a pick-up's fuel gain does.
    const float fuel = PlayerInfo::Get(PlayerInfo::Param::Fuel);
    counter.Add(Price{PlayerInfo::Param::Fuel, 5.0f});
    counter.Add(Price{PlayerInfo::Param::DeathmatchToken, 5.0f});
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Fuel), fuel);
    EXPECT_EQ(counter.GetStats(Stat::FuelGain), 0.0f);
    // Adding by statistic type takes another overload than adding a price, and this one does raise
    // the player's fuel by 3.
    counter.Add(Stat::FuelGain, 3.0f);
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Fuel), fuel + 3.0f);
}

}  // namespace

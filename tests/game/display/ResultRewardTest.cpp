// What the result window pays and shows when it opens, across the outcome, the mission's bonus factor, premium
// time and the hangar tutorial's step.
#include "ResultWindowFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/GameWonWindowMedals.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/tutorials/PolygonTutorial.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using testsupport::ResultWindowTest;
using Score = DeathmatchStatistics::StatParamType;

// One row of the table with named fields; step is the tutorial step stored before the window
// opens, which may differ from the one stored afterwards.
struct Case {
    bool won;
    float bonusFactor;
    bool premium;
    int32_t step;
};

// Combine produces plain tuples, so Param() unpacks them into a Case to keep the two bools from
// being mixed up in the test body.
class ResultRewardTable : public ResultWindowTest,
                          public ::testing::WithParamInterface<std::tuple<bool, float, bool, int>> {
protected:
    Case Param() const {
        const auto& [won, factor, premium, step] = GetParam();
        return {won, factor, premium, step};
    }
};

// The battle: 200 score, 20 silver and 3 crystals picked up.
TEST_P(ResultRewardTable, PaysAndShowsTheReward) {
    const Case c = Param();
    // The mission list is edited as a copy and put back whole. Index 0 is the mission that counts,
    // because ResetWindows sets CurrentMission to 0.
    auto missions = MissionData::Missions();
    missions.at(0).BonusRewardCoef = c.bonusFactor;
    MissionData::SetMissions(missions);
    SetTutorialStep(c.step);
    if (c.premium) StaticData::SetPremium(3600.0f);
    EndedMatch(200.0f, 20.0f, 3.0f);
    // Read after the battle ended and before the window opens, so the differences below are what
    // opening pays. The 20 silver picked up are therefore not in them: a win at factor 0.5 raises
    // the purse by 100 + 20 + 10 = 130, while the window's own sum is 150.
    const float money = Amount(Param::Money);
    const float crystals = Amount(Param::PremiumMoney);
    const float experience = Amount(Param::Experience);
    const float tokens = Amount(Param::DeathmatchToken);
    const float wins = PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchWon);

    GameWonWindow& window = Open(c.won);

    // The outcome's silver, 100 for a win and 30 for a defeat, is the one part of the reward that
    // depends on who won.
    const float base = c.won ? 100.0f : 30.0f;
    // At factor 0.5 this is 100 more score, worth another 10 silver and 100 experience; at factor
    // 0 the sums before and after the bonus are equal.
    const float bonusScore = 200.0f * c.bonusFactor;
    // Before the bonus: what was picked up, the outcome's silver and a tenth of the score.
    EXPECT_EQ(window.rewardMoney(), static_cast<int32_t>(20.0f + base + 20.0f));
    EXPECT_EQ(window.rewardCrystal(), 3);
    EXPECT_EQ(window.rewardExperience(), 200);
    EXPECT_EQ(window.missionRewardBonus(), c.bonusFactor != 0.0f);
    // The 40 is the 20 picked up plus a tenth of the 200 score. A win at factor 0.5 gives 40 + 100
    // + 10 = 150 silver and 200 + 100 = 300 experience.
    EXPECT_FLOAT_EQ(window.adMoney(), 40.0f + base + bonusScore * 0.1f);
    EXPECT_FLOAT_EQ(window.adExp(), 200.0f + bonusScore);
    EXPECT_FLOAT_EQ(DeathmatchStatistics::GetValue(player, Score::Score), 200.0f + bonusScore);
    // Paid at once: the silver into the purse, the bonus score as experience; no crystals beyond the battle's.
    EXPECT_FLOAT_EQ(Amount(Param::Money) - money, base + 20.0f + bonusScore * 0.1f);
    EXPECT_FLOAT_EQ(Amount(Param::PremiumMoney), crystals);
    EXPECT_FLOAT_EQ(Amount(Param::Experience) - experience, bonusScore);
    EXPECT_FLOAT_EQ(Amount(Param::DeathmatchToken) - tokens, c.won ? 1.0f : 0.0f);
    if (c.won) {
        EXPECT_EQ(window.TokenCount->GetText(), "1");
    }
    // Wins are counted only past step 10, so a victory at step 9 still earns its token but leaves
    // this statistic as it was.
    EXPECT_FLOAT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchWon) - wins,
                    c.won && c.step > 10 ? 1.0f : 0.0f);
    EXPECT_EQ(window.WonTitle->ActiveSelf(), c.won);
    EXPECT_EQ(window.LoseTitle->ActiveSelf(), !c.won);

    // Opening the window moves the tutorial from 9 to 10 and from 11 to 12, while 13 stays.
    const int32_t stepAfter = c.step == 9 || c.step == 11 ? c.step + 1 : c.step;
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), stepAfter);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    const int32_t adMoney = static_cast<int32_t>(window.adMoney());
    const int32_t adExp = static_cast<int32_t>(window.adExp());
    // The offer goes by the step after opening. Step 11 has become 12 by then, still too low, so
    // of the three steps only 13 brings the video.
    const bool offer = !c.premium && stepAfter >= 13;
    EXPECT_EQ(Shown(window.PremiumReward), c.premium);
    EXPECT_EQ(Shown(window.LeftReward), !c.premium);
    EXPECT_EQ(Shown(window.RightReward), offer);
    GameWonRewardField& field = c.premium ? *window.PremiumReward : *window.LeftReward;
    // Premium doubles silver and experience but not crystals, which stay at 3 in either field.
    const int32_t factor = c.premium ? 2 : 1;
    EXPECT_EQ(field.money(), window.rewardMoney() * factor);
    EXPECT_EQ(field.crystal(), 3);
    EXPECT_EQ(field.experience(), 200 * factor);
    EXPECT_EQ(field.bonusMoney(), adMoney * factor);
    EXPECT_EQ(field.bonusCrystal(), 3);
    EXPECT_EQ(field.bonusExperience(), adExp * factor);
    // The right field is checked whether or not it is shown: it gets its fivefold amounts even in
    // the rows where no video is offered.
    if (!c.premium) {
        EXPECT_EQ(window.RightReward->money(), window.rewardMoney() * 5);
        EXPECT_EQ(window.RightReward->bonusExperience(), adExp * 5);
        EXPECT_EQ(window.RightReward->bonusCrystal(), 3);
    }
    // With neither premium nor an offer the left field stands alone and has to sit in the middle
    // of the window; half a unit of rounding is allowed.
    if (!offer && !c.premium) {
        EXPECT_NEAR(window.LeftReward->GetNode()->Position().x, window.GetNode()->Position().x, 0.5f);
    }

    // The counters run up on real time to the values after the bonus.
    Rt().RunForReal(4.0f);
    // A win with premium ends at 150 * 2 = 300 silver with the bonus factor and at 140 * 2 = 280
    // without it.
    EXPECT_EQ(field.RewardMoneyText->GetText(),
              std::to_string(c.bonusFactor != 0.0f ? adMoney * factor : window.rewardMoney() * factor));
    // The label is one plus the mission's factor, 1 + 0.5 here; its parent node is hidden when
    // there is no bonus.
    EXPECT_EQ(field.BonusText->GetText(), c.bonusFactor != 0.0f ? "X 1.5" : "X 1");
    EXPECT_EQ(field.BonusText->GetNode()->Parent()->ActiveSelf(), c.bonusFactor != 0.0f);
}

// The order of the generators must match the tuple: won, factor, premium, step. Together they make
// 2 * 2 * 2 * 3 = 24 rows.
INSTANTIATE_TEST_SUITE_P(Outcomes, ResultRewardTable,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(0.0f, 0.5f), ::testing::Bool(),
                                            ::testing::Values(9, 11, 13)));

TEST_F(ResultWindowTest, ALostBattleAddsTheLosersSilverAndATenthOfTheScore) {
    SetTutorialStep(13);
    EndedMatch(450.0f, 20.0f);
    GameWonWindow& window = Open(false);
    // 20 picked up, 30 for a defeat and 450 / 10 = 45 for the score make 95; the battle's own
    // silver counter is raised to the same sum.
    EXPECT_EQ(window.rewardMoney(), 95);
    EXPECT_FLOAT_EQ(GameController::GameStatsCounter->GetStats(Stat::MoneyGain), 95.0f);
}

TEST_F(ResultWindowTest, TheTrainingGroundPaysNothingMoreAndOffersNoVideo) {
    SetTutorialStep(13);
    auto missions = MissionData::Missions();
    // A bonus factor is set on purpose, so the missing bonus below can come only from the training
    // ground.
    missions.at(0).BonusRewardCoef = 0.5f;
    MissionData::SetMissions(missions);
    EndedMatch(200.0f, 20.0f);
    PolygonTutorial::isActive = true;
    const float money = Amount(Param::Money);
    GameWonWindow& window = Open(true);
    // Just the 20 silver picked up: neither the 100 for winning nor the 20 for a tenth of the
    // score is added.
    EXPECT_EQ(window.rewardMoney(), 20);
    EXPECT_FALSE(window.missionRewardBonus());
    EXPECT_EQ(Amount(Param::Money), money);
    EXPECT_EQ(Amount(Param::DeathmatchToken), 0.0f);
    EXPECT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchWon), 0.0f);
    EXPECT_FALSE(Shown(window.RightReward));
    EXPECT_NEAR(window.LeftReward->GetNode()->Position().x, window.GetNode()->Position().x, 0.5f);
    // ResetWindows does not touch this flag, so the test has to lower it itself.
    PolygonTutorial::isActive = false;
}

TEST_F(ResultWindowTest, TheStatisticsShowTheMatchAndCountTheShots) {
    for (bool shots : {false, true}) {
        SCOPED_TRACE(shots);
        ResetWindows();
        // The stored shot counts start again from zero, so the second pass is not compared with
        // sums that include the first.
        PlayerStatsCounter::ResetForTests();
        PlayerStatsCounter::Init();
        // The first pass leaves its window behind. It is destroyed, and a frame is run to let it
        // go, before the next battle is set up.
        if (GameWonWindow* old = GameWonWindow::instance.Get()) engine::Destroy(old->GetNode());
        Frames(1);
        EndedMatch(100.0f);
        auto& counters = *GameController::GameStatsCounter;
        counters.Add(Stat::DuelTanksDestroyed, 3.0f);
        counters.Add(Stat::Deaths, 2.0f);
        counters.Add(Stat::SniperDamage, 57.0f);
        if (shots) {
            counters.Add(Stat::ShootCount, 10.0f);
            counters.Add(Stat::HitCount, 4.0f);
        }
        GameWonWindow& window = Open(true);
        EXPECT_EQ(window.KillCount->GetText(), "3");
        EXPECT_EQ(window.DeathCount->GetText(), "2");
        EXPECT_EQ(window.SniperHitCount->GetText(), "57");
        // 4 hits of 10 shots are 40%. Without a shot there is nothing to divide by, and the text
        // must still read 0%.
        EXPECT_EQ(window.AccuracyCount->GetText(), shots ? "40%" : "0%");
        EXPECT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::BulletShot), shots ? 10.0f : 0.0f);
        EXPECT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::BulletHit), shots ? 4.0f : 0.0f);
    }
}

TEST_F(ResultWindowTest, TheMedalGridGrowsFromItsFirstIconAndLeavesOutExperience) {
    engine::Node* parent = engine::ui::RectTransform::Create("Grid")->GetNode();
    auto* medals = parent->AddComponent<GameWonWindowMedals>();
    // Two icons for three medals, so Show has to add the third one itself under the same parent.
    for (int i = 0; i < 2; ++i) {
        engine::Node* icon = engine::ui::RectTransform::Create("Icon" + std::to_string(i), parent)->GetNode();
        engine::ui::RectTransform::Create("Image", icon)->GetNode()->AddComponent<engine::ui::Image>();
        medals->Pull.emplace_back(icon);
    }
    using Medal = FightMedals::MedalType;
    const auto doubleKill = std::make_shared<engine::Sprite>();
    const auto revenge = std::make_shared<engine::Sprite>();
    // The four Experience entries must take no icon, which leaves two for DoubleKill and one for
    // Revenge.
    const std::map<Medal, int32_t> counts{{Medal::Experience, 4}, {Medal::DoubleKill, 2}, {Medal::Revenge, 1}};
    const std::map<Medal, std::shared_ptr<const engine::Sprite>> sprites{{Medal::DoubleKill, doubleKill},
                                                                         {Medal::Revenge, revenge}};
    medals->Show(&counts, &sprites);
    ASSERT_EQ(medals->Pull.size(), 3u);
    EXPECT_EQ(medals->Pull[2]->Parent(), parent);
    auto sprite = [&](size_t i) {
        return medals->Pull[i]->GetComponentInChildren<engine::ui::Image>(true)->GetSprite();
    };
    EXPECT_EQ(sprite(0), doubleKill);
    EXPECT_EQ(sprite(1), doubleKill);
    EXPECT_EQ(sprite(2), revenge);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(medals->Pull[i]->ActiveSelf());

    // RamKill has no sprite in the map and still gets its icon. The two icons no longer needed
    // stay in Pull but are switched off.
    const std::map<Medal, int32_t> fewer{{Medal::RamKill, 1}};
    medals->Show(&fewer, &sprites);
    EXPECT_TRUE(medals->Pull[0]->ActiveSelf());
    EXPECT_FALSE(medals->Pull[1]->ActiveSelf());
    EXPECT_FALSE(medals->Pull[2]->ActiveSelf());
}

}  // namespace

/*
 * Checks how kills turn into score bonuses and medals, and how the medal row shows them. Kills
 * enter through FightMedalsCounter, which keeps the streaks and the last killer and raises the
 * score; the player's kills also reach FightMedals, which counts each medal and shows it as a
 * badge or queues it. Tests of the row skip the kills and call FightMedals::Show directly. Streaks
 * and badges both run on game time, so the tests move the clock with RunFor between steps.
 */
#include "ScoreboardFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightMedalsElement.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/interface/TextCompressionField.h"

namespace testsupport {
namespace {

using Medal = FightMedals::MedalType;

class ScoreboardMedalsTest : public ScoreboardTest {
protected:
    // The display's medal row, as the display template builds it.
    FightMedals& Medals() {
        // The row is built on first use, so a test that counts medals calls Medals() before the
        // first kill. Scores do not need the row.
        if (!medals) medals = FightMedals::CreateIn(engine::ui::RectTransform::Create("Display")->GetNode());
        return *medals;
    }
    int32_t Count(Medal medal) {
        const auto* counter = FightMedals::GetMedalsCounter();
        auto it = counter->find(medal);
        // A medal that was not earned has no entry in the map and counts as zero.
        return it == counter->end() ? 0 : it->second;
    }
    std::vector<FightMedalsElement*> Shown() {
        std::vector<FightMedalsElement*> shown;
        for (const auto& element : Medals().Medals)
            if (element->GetNode()->ActiveSelf()) shown.push_back(element.Get());
        return shown;
    }
    static void Kill(MapActiveObject* killer, MapActiveObject* victim) { FightMedalsCounter::AddKill(killer, victim); }

    FightMedals* medals = nullptr;
};

// A kill is worth 30 points. A second kill within the streak window adds 20 and a third adds 50; a
// gap of 4 s keeps the streak alive and one of 6 s breaks it. The fifth kill of a life adds 50
// whether or not the streak held, so five kills 4 s apart give 150 + 20 + 50 + 50 = 270, and five
// kills 6 s apart give 200.
TEST_F(ScoreboardMedalsTest, StreakBonusesOnTheGameClock) {
    struct Case {
        const char* name;
        // Game seconds before each kill after the first.
        std::vector<float> gaps;
        float score;
    };
    const Case cases[] = {
        {"two kills 4 s apart", {4}, 30 + 30 + 20},
        {"two kills 6 s apart", {6}, 30 + 30},
        {"a third within the window", {4, 4}, 90 + 20 + 50},
        {"a fourth earns no streak", {4, 4, 4}, 120 + 20 + 50},
        {"the fifth within the window", {4, 4, 4, 4}, 150 + 20 + 50 + 50},
        {"the fifth of a life whatever the timing", {6, 6, 6, 6}, 150 + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScoreboard();
        bots.clear();
        Battle(kDeathmatch, 5);
        Init();
        Kill(player, bots[0]);
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            Rt().RunFor(c.gaps[i]);
            // The gap at index i lies before the kill of bot i + 1, because bot 0 fell before the
            // loop; five bots are enough for the longest case of four gaps.
            Kill(player, bots[i + 1]);
        }
        EXPECT_EQ(Score(player), c.score);
        engine::Destroy(DeathmatchStatistics::instance.Get()->GetNode());
        // The destroyed window is gone after one frame, so the next case gets a window of its own.
        Frames(1);
    }
}

// Ten real seconds at time scale 0 would break a streak measured in real time. Only the 4 game
// seconds count, so the second kill still earns its 20: 30 + 30 + 20 = 80.
TEST_F(ScoreboardMedalsTest, TheStreakWindowStandsStillWithGameTime) {
    Battle(kDeathmatch, 2);
    Init();
    Kill(player, bots[0]);
    engine::Time::SetTimeScale(0.0f);
    Rt().RunForReal(10.0f);
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFor(4.0f);
    Kill(player, bots[1]);
    EXPECT_EQ(Score(player), 80.0f);
}

TEST_F(ScoreboardMedalsTest, RevengeOnceAndADeathEndsTheStreak) {
    Battle(kDeathmatch, 3);
    Init();
    Medals();
    Kill(bots[0], player);
    EXPECT_EQ(FightMedalsCounter::KilledBy(player), bots[0]);
    Kill(player, bots[0]);
    // 30 for the kill and 10 for the revenge. Taking revenge also clears the remembered killer, so
    // the second kill of the same bot brings a plain 30 and the total becomes 70.
    EXPECT_EQ(Score(player), 40.0f);
    EXPECT_EQ(FightMedalsCounter::KilledBy(player), nullptr);
    Rt().RunFor(6.0f);
    Kill(player, bots[0]);
    EXPECT_EQ(Score(player), 70.0f);
    EXPECT_EQ(Count(Medal::Revenge), 1);

    // Killed one second into a streak: the next kill is a first kill again.
    Rt().RunFor(1.0f);
    Kill(bots[1], player);
    Rt().RunFor(1.0f);
    Kill(player, bots[2]);
    // Only 2 s lie between the two kills, well inside the streak window, yet the death in between
    // leaves a plain 30. There is no revenge either, since the last killer was bot 1 and not bot
    // 2.
    EXPECT_EQ(Score(player), 100.0f);
    EXPECT_EQ(Count(Medal::DoubleKill), 0);
    EXPECT_EQ(Count(Medal::Experience), 3);
}

TEST_F(ScoreboardMedalsTest, BotsEarnTheSameBonusesWithoutMedals) {
    Battle(kDeathmatch, 3);
    Init();
    Medals();
    Kill(bots[0], bots[1]);
    Rt().RunFor(4.0f);
    Kill(bots[0], player);
    // Two kills 4 s apart pay a bot 30 + 30 + 20, the same as the player. The medal counts and the
    // row stay untouched, as they belong to the player alone.
    EXPECT_EQ(Score(bots[0]), 80.0f);
    EXPECT_EQ(Count(Medal::Experience), 0);
    EXPECT_EQ(Count(Medal::DoubleKill), 0);
    EXPECT_TRUE(Shown().empty());
    // Kills by or of map objects outside the match change nobody's streak.
    Participant* tower = Make("Tower", DestroybleObject::Faction::Enemy, DestroybleObject::ObjectType::Building);
    Kill(tower, bots[0]);
    EXPECT_EQ(FightMedalsCounter::KilledBy(bots[0]), nullptr);
    EXPECT_EQ(Score(bots[0]), 80.0f);
}

TEST_F(ScoreboardMedalsTest, ABusyRowQueuesTheMedalUntilAPopupHides) {
    Medals();
    FightMedals::Show(Medal::DoubleKill, "20");
    FightMedals::Show(Medal::TripleKill, "50");
    FightMedals::Show(Medal::Rampage, "50");
    // The row has two places, so the third medal waits in the queue.
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Medals().QueueCount(), 1u);

    // The first badge hides at the end of its 2.9 seconds of game time and takes the queued medal at once.
    Rt().RunFor(3.0f);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->Icon->GetSprite(), FightMedals::GetMedalsSprite()->at(Medal::Rampage));
    EXPECT_EQ(Shown()[0]->Text->text(), "50");
    EXPECT_EQ(Medals().QueueCount(), 0u);
    // A medal is counted when Show is called, whether it goes straight into the row or waits in
    // the queue.
    EXPECT_EQ(Count(Medal::DoubleKill) + Count(Medal::TripleKill) + Count(Medal::Rampage), 3);
}

TEST_F(ScoreboardMedalsTest, TheTrainingGroundShowsBadgesWithoutTexts) {
    PolygonTutorial::isActive = true;
    Medals();
    FightMedals::Show(Medal::Experience, "30");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_FALSE(Shown()[0]->Text->GetNode()->ActiveSelf());
    EXPECT_FALSE(Shown()[0]->ExpIcon->GetNode()->ActiveSelf());

    PolygonTutorial::isActive = false;
    FightMedals::Show(CollectableItem::CollectableType::Fuel, "1");
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_FALSE(Medals().Medals[0]->ExpIcon->GetNode()->ActiveSelf());
    EXPECT_EQ(Medals().CollectableCounter().at(CollectableItem::CollectableType::Fuel), 1);
    // Pick-up notices are no medals.
    FightMedals::Show(Medal::CollectableItem, "1");
    // The row is full at this point, but that does not explain the zero, since a queued medal
    // would be counted as well.
    EXPECT_EQ(Count(Medal::CollectableItem), 0);
}

TEST_F(ScoreboardMedalsTest, ClearKeepsTheCountsAndTheBattleEndWritesThem) {
    Medals();
    // Two of the four fit into the row and two wait, so Clear has both badges and a queue to
    // empty.
    for (Medal medal : {Medal::DoubleKill, Medal::Experience, Medal::DoubleKill, Medal::Rampage})
        FightMedals::Show(medal, "20");
    FightMedals::Clear();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Medals().QueueCount(), 0u);
    EXPECT_EQ(Count(Medal::DoubleKill), 2);

    FightMedals::WriteMedalsToStat();
    using Stat = PlayerStatsCounter::StatType;
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::DoubleKill), 2.0f);
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::Rampage), 1.0f);
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::TripleKill), 0.0f);
    // The Experience medal was shown once, yet writing the medals leaves the ExpGain statistic at
    // zero.
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::ExpGain), 0.0f);
}

TEST_F(ScoreboardMedalsTest, ARowBuiltIntoADisplayTemplateWorksInEveryCopy) {
    engine::Resources::Get().RegisterTemplate("Test/Display", [](engine::Node& root) {
        engine::ui::RectTransform::Of(root);
        FightMedals::CreateIn(&root);
    });
    engine::Node* display = engine::Resources::Get().Instantiate("Test/Display");
    FightMedals* copy = display->GetComponentInChildren<FightMedals>(true);
    // The shared instance has to be the copy and not the row inside the template, because the
    // static Show calls go through it.
    ASSERT_EQ(FightMedals::instance.Get(), copy);
    FightMedals::Show(Medal::DoubleKill, "20");
    FightMedals::Show(Medal::TripleKill, "50");
    FightMedals::Show(Medal::Rampage, "50");
    EXPECT_EQ(copy->QueueCount(), 1u);
    Rt().RunFor(3.0f);
    // The pop-ups of the copy hand themselves back to the copy.
    EXPECT_EQ(copy->QueueCount(), 0u);
    EXPECT_TRUE(copy->Medals[0]->GetNode()->ActiveSelf() || copy->Medals[1]->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace testsupport

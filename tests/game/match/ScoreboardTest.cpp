/*
 * Checks the scoreboard's rules through its static interface, without looking at what the window
 * draws: which values are recorded, who wins, how far the player leads and in what order the board
 * lists the participants. Values go in through AddValue, which finds the participant's record,
 * raises it and, for the player, also pays experience and tells the listeners. Records exist from
 * Init until the window is destroyed, so the tests probe both ends of that span as well. Tests
 * with a table of cases play a whole match for each row and destroy its window afterwards.
 */
#include "ScoreboardFixture.h"

#include "game/core/player/PlayerInfo.h"

#include <utility>

namespace testsupport {
namespace {

using Param = DeathmatchStatistics::StatParamType;

TEST_F(ScoreboardTest, ValuesBeforeInitChangeNothingAndPayNoExperience) {
    Battle(kDeathmatch, 2);
    AddScore(player, 50.0f);
    EXPECT_EQ(DeathmatchStatistics::instance.Get(), nullptr);
    // A window that exists but has not been initialised for this scene does not count either.
    DeathmatchStatistics::ShowInfo();
    // ShowInfo creates a window by itself, which separates two states: a window that exists and a
    // scoreboard that Init has filled with participants.
    ASSERT_NE(DeathmatchStatistics::instance.Get(), nullptr);
    DeathmatchStatistics::AddValue(player, Param::Damage, 25.0f);
    Init();
    EXPECT_EQ(Score(player), 0.0f);
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Experience), 0.0f);
}

TEST_F(ScoreboardTest, DamageIsScoreAndThePlayersScoreIsPaidAsExperienceAndReported) {
    Battle(kDeathmatch, 2);
    Init();
    std::vector<std::pair<Param, float>> reports;
    DeathmatchStatistics::OnParamChanged.AddListener(
        [&](Param type, float value) { reports.emplace_back(type, value); });

    DeathmatchStatistics::AddValue(player, Param::Damage, 25.0f);
    DeathmatchStatistics::AddValue(player, Param::Kill, 1.0f);
    // Values of a bot go into its record only: they pay the player no experience and reach no
    // listener.
    DeathmatchStatistics::AddValue(bots[0], Param::Damage, 40.0f);
    DeathmatchStatistics::AddValue(bots[0], Param::Death, 1.0f);

    EXPECT_EQ(DeathmatchStatistics::GetValue(player, Param::Damage), 25.0f);
    EXPECT_EQ(Score(player), 25.0f);
    EXPECT_EQ(Score(bots[0]), 40.0f);
    EXPECT_EQ(DeathmatchStatistics::GetValue(bots[0], Param::Death), 1.0f);
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Experience), 25.0f);
    // The player's damage is reported as the score it adds and not as damage, so the 25 points
    // appear under Score. The kill is reported as it is and leaves the score at 25.
    const std::vector<std::pair<Param, float>> expected{{Param::Score, 25.0f}, {Param::Kill, 1.0f}};
    EXPECT_EQ(reports, expected);

    // A map object that takes no part in the match has no record: it is left out.
    Participant* tower = Make("Tower", DestroybleObject::Faction::Enemy, DestroybleObject::ObjectType::Building);
    DeathmatchStatistics::AddValue(tower, Param::Kill, 1.0f);
    EXPECT_EQ(DeathmatchStatistics::GetValue(tower, Param::Kill), 0.0f);
    // Three records: the player and two bots. Neither adding a value for the tower nor reading one
    // creates a fourth.
    EXPECT_EQ(DeathmatchStatistics::stats.size(), 3u);
}

TEST_F(ScoreboardTest, ARestartKeepsEveryValue) {
    Battle(kDeathmatch, 1);
    Init();
    AddScore(player, 70.0f);
    DeathmatchStatistics::AddValue(bots[0], Param::Death, 2.0f);
    // The second Init gets the same participants and must find their records again instead of
    // starting them at zero.
    Init();
    EXPECT_EQ(Score(player), 70.0f);
    EXPECT_EQ(DeathmatchStatistics::GetValue(bots[0], Param::Death), 2.0f);
}

// One match and its expected outcome. The number of scores also sets the number of bots, and
// friends says how many of the first bots stand on the player's side.
struct WinnerCase {
    const char* name;
    int32_t mission;
    int32_t friends;
    // The player first, then the bots in order.
    std::vector<float> scores;
    bool won;
};

// In a deathmatch the player wins with the top score, ties included, but not when that score is
// zero. In a team battle the sums are compared and a tie goes to the friends, even at zero: 100 +
// 200 against 150 + 150 is 300 each and counts as won, while 150 + 50 against 250 is lost.
TEST_F(ScoreboardTest, TheWinnerRule) {
    const WinnerCase cases[] = {
        {"deathmatch tie at the top goes to the player", kDeathmatch, 0, {120, 120, 90}, true},
        {"deathmatch nobody scored", kDeathmatch, 0, {0, 0, 0}, false},
        {"deathmatch a bot leads", kDeathmatch, 0, {140, 150, 10}, false},
        {"deathmatch the player leads alone", kDeathmatch, 0, {10, 0, 0}, true},
        {"team battle tie goes to the friends", kTeamBattle, 1, {100, 200, 150, 150}, true},
        {"team battle the enemy side leads", kTeamBattle, 1, {150, 50, 250}, false},
        {"team battle all zero", kTeamBattle, 0, {0, 0}, true},
    };
    for (const WinnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScoreboard();
        bots.clear();
        // One score belongs to the player, so the bots are one fewer than the scores.
        Battle(c.mission, static_cast<int32_t>(c.scores.size()) - 1, c.friends);
        Init();
        const std::vector<MapActiveObject*> all = Participants();
        for (size_t i = 0; i < all.size(); ++i)
            AddScore(all[i], c.scores[i]);
        const Mission::MissionType type = MissionData::Missions()[static_cast<size_t>(c.mission)].Type;
        EXPECT_EQ(DeathmatchStatistics::PlayerWon(type), c.won);
        // The next scene starts a new window.
        engine::Destroy(DeathmatchStatistics::instance.Get()->GetNode());
        Frames(1);
    }
}

TEST_F(ScoreboardTest, ParticipantsOfNeitherSideCountForNoTeam) {
    Battle(kTeamBattle, 1);
    Participant* neutral = Make("Neutral", DestroybleObject::Faction::None, DestroybleObject::ObjectType::Vechicle);
    // Joins the bots before Init so that the neutral gets a record; otherwise its score would be
    // left out for that reason alone.
    bots.push_back(neutral);
    Init();
    AddScore(bots[0], 10.0f);
    AddScore(neutral, 500.0f);
    // The friends stand at 0 and the enemy at 10, which is a defeat. The neutral's 500 points
    // would turn it into a win if they counted for the player's side.
    EXPECT_EQ(DeathmatchStatistics::PlayerWon(Mission::MissionType::TeamDeathmatch), false);
}

TEST_F(ScoreboardTest, ScoreToSecond) {
    struct Case {
        float player;
        std::vector<float> opponents;
        float lead;
    };
    // The result is the player's score minus the best opponent's: 200 - 260 = -60 when behind and
    // 50 - 40 = 10 when ahead. Without opponents, and before Init, it is zero.
    const Case cases[] = {{200, {260, 100}, -60}, {200, {0, 0}, 200}, {50, {20, 40}, 10}, {0, {}, 0}};
    for (const Case& c : cases) {
        ResetScoreboard();
        bots.clear();
        Battle(kDeathmatch, static_cast<int32_t>(c.opponents.size()));
        EXPECT_EQ(DeathmatchStatistics::GetScoreToSecond(), 0.0f) << "before Init";
        Init();
        AddScore(player, c.player);
        for (size_t i = 0; i < c.opponents.size(); ++i)
            AddScore(bots[i], c.opponents[i]);
        EXPECT_EQ(DeathmatchStatistics::GetScoreToSecond(), c.lead) << c.player;
        engine::Destroy(DeathmatchStatistics::instance.Get()->GetNode());
        Frames(1);
    }
}

TEST_F(ScoreboardTest, TheBoardListsTheHighestScoreFirst) {
    Battle(kDeathmatch, 3);
    Init();
    AddScore(bots[0], 10.0f);
    AddScore(bots[1], 90.0f);
    AddScore(player, 50.0f);
    std::vector<const MapActiveObject*> order;
    for (const DeathmatchStatistics::StatParams* record : DeathmatchStatistics::BoardOrder())
        order.push_back(record->Target.Get());
    // Scores of 90, 50, 10 and 0: a participant who has not scored is still listed, at the end.
    const std::vector<const MapActiveObject*> expected{bots[1], player, bots[0], bots[2]};
    EXPECT_EQ(order, expected);
}

TEST_F(ScoreboardTest, DestroyingTheWindowEndsTheScoreboard) {
    Battle(kDeathmatch, 1);
    Init();
    AddScore(player, 30.0f);
    engine::Destroy(DeathmatchStatistics::instance.Get()->GetNode());
    Frames(1);
    EXPECT_EQ(DeathmatchStatistics::instance.Get(), nullptr);
    EXPECT_TRUE(DeathmatchStatistics::stats.empty());
    EXPECT_FALSE(FightMedalsCounter::initialize);
    // The player had 30 points. With the record gone the lookup gives zero instead of failing.
    EXPECT_EQ(Score(player), 0.0f);
}

}  // namespace
}  // namespace testsupport

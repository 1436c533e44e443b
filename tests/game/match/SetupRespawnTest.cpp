/*
 * Checks where a tank comes back and when. ChoosePoint picks a point from a spawn set by its
 * distance to the tanks, the team controller's GetPoint first settles which set a side uses, and
 * SetPlace moves the tank to a chosen point. Resp queues a respawn that waits on game time and
 * revives only during a match. The queue cases share one bot, one spawn point and a counter raised
 * by the callback, so a respawn shows both in the count and in the bot's position. The closing
 * case stands apart and checks how a note point follows its target.
 */
#include "SetupFixture.h"

#include "engine/core/Random.h"
#include "game/battle/match/NotePoint.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

class SetupRespawnTest : public testsupport::SetupTest {
protected:
    DuelRespController* respawn = nullptr;

    void SetUp() override {
        Ground();
        respawn = engine::Node::Create("World")->AddComponent<DuelRespController>();
    }

    // A bot ready to respawn, at `position`.
    TankDuelist* Bot(const Vector3& position) {
        // The bot is bound by Init and entered in the shared list by hand, as there is no world
        // controller in this scene. ReInit is not called here, so preparing the tank is left to
        // the respawn being tested.
        TankDuelist* bot = PlacedBot(0);
        bot->Init(PlayerParams{}, {}, nullptr, nullptr, false, DestroybleObject::Faction::None);
        bot->GetNode()->SetPosition(position);
        WorldController::TankDuelistList.emplace_back(bot);
        return bot;
    }

    // How often each point is chosen over many draws.
    std::map<std::string, int> Choices(Tavro_AIWaypointsContainer* set, int draws = 200) {
        std::map<std::string, int> seen;
        // Each draw starts from its own fixed seed, so the counts are the same on every run. The
        // set must hold a point, because the chosen one is used without a null check.
        for (int seed = 1; seed <= draws; ++seed) {
            engine::Random::InitState(static_cast<uint32_t>(seed));
            seen[respawn->ChoosePoint(set)->Name()]++;
        }
        return seen;
    }
};

TEST_F(SetupRespawnTest, TheSpawnPointIsTheFarthestUnlessSeveralAreFarFromEverybody) {
    struct Case {
        const char* what;
        std::vector<float> distances;  // of each point from the only tank
        std::set<std::string> chosen;  // every point that may come, each of them at least once in 200 draws
    };
    // Two rules meet in this table. When several points lie beyond 300, one of them is drawn;
    // otherwise the farthest wins, and a point within 1 of it shares the draw. So 300.0 and 299.5
    // are drawn because they are 0.5 apart and not because they are far, while 200.0 and 201.5 are
    // too far apart to tie.
    const std::vector<Case> cases{
        {"all within 300: the farthest", {50.0f, 200.0f, 120.0f}, {"Spawn1"}},
        {"the farthest is also the only far one", {50.0f, 800.0f, 120.0f}, {"Spawn1"}},
        {"300.5 and 800 are both far", {300.5f, 100.0f, 800.0f}, {"Spawn0", "Spawn2"}},
        {"exactly 300 is not far", {300.0f, 100.0f, 299.5f}, {"Spawn0", "Spawn2"}},
        {"within 1 of each other: a draw", {150.0f, 200.0f, 200.8f}, {"Spawn1", "Spawn2"}},
        {"1.5 apart: the farther", {150.0f, 200.0f, 201.5f}, {"Spawn2"}},
        {"ties beside the first point", {0.5f}, {"Spawn0"}},
    };
    // The only tank stands at the origin and the points lie along X, so each point's x is its
    // distance from the nearest tank.
    WorldController::PlayerMachine = Spawn(0, Vector3(0.0f));
    for (const Case& c : cases) {
        std::vector<Vector3> points;
        for (float d : c.distances)
            points.push_back({d, 0.0f, 0.0f});
        auto* set = SpawnSet("Spawn", points);
        const auto seen = Choices(set);
        std::set<std::string> names;
        for (const auto& [name, count] : seen)
            names.insert(name);
        EXPECT_EQ(names, c.chosen) << c.what;
        // An even draw gives each of two points about 100 of the 200. The bound of 60 leaves room
        // for chance but still catches a lopsided choice.
        if (c.chosen.size() == 2) {
            for (const auto& [name, count] : seen)
                EXPECT_GT(count, 60) << c.what << ": " << name << " should come about half the time";
        }
        engine::Destroy(set->GetNode());
        Frames();
    }
}

TEST_F(SetupRespawnTest, TheDistanceCountsFromTheNearestTankDeadBotsAndTheRespawningOneIncluded) {
    WorldController::PlayerMachine = Spawn(0, Vector3(0.0f));
    Bot({500.0f, 0.0f, 0.0f});
    // Far from the player, but right beside a bot; the other point is 250 from both.
    auto* set = SpawnSet("Spawn", {{495.0f, 0.0f, 0.0f}, {250.0f, 0.0f, 0.0f}});
    // Measured to the nearest tank, Spawn0 is at 5 and Spawn1 at 250. Neither is beyond 300, so
    // the farther one wins every draw. Measured from the player alone, Spawn0 would win with 495.
    EXPECT_EQ(Choices(set), (std::map<std::string, int>{{"Spawn1", 200}}));
}

TEST_F(SetupRespawnTest, AnEmptySpawnSetIsLoggedAndLeavesTheTankWhereItIs) {
    TankDuelist* bot = Bot({7.0f, 0.0f, 3.0f});
    respawn->RespPoints = SpawnSet("Spawn", {});
    EXPECT_EQ(respawn->ChoosePoint(respawn->RespPoints.Get()), nullptr);
    EXPECT_EQ(respawn->ChoosePoint(nullptr), nullptr);
    // With no point to be had from the set, SetPlace must log the error and leave the position
    // untouched.
    respawn->SetPlace(bot->mapActiveObject());
    EXPECT_EQ(bot->GetNode()->Position(), Vector3(7.0f, 0.0f, 3.0f));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DuelRespController: the spawn set holds no point"));
}

TEST_F(SetupRespawnTest, APlacedTankStandsOneAboveThePointTurnedAsThePointIs) {
    TankDuelist* bot = Bot({7.0f, 0.0f, 3.0f});
    // With a single point in the set the result does not depend on a draw. Its height of 2 becomes
    // 3 for the tank, and the yaw of 90 is taken over as it is.
    respawn->RespPoints = SpawnSet("Spawn", {{10.0f, 2.0f, -5.0f}}, 90.0f);
    respawn->SetPlace(bot->mapActiveObject());
    EXPECT_EQ(bot->GetNode()->Position(), Vector3(10.0f, 3.0f, -5.0f));
    EXPECT_NEAR(bot->GetNode()->EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SetupRespawnTest, TeamSidesNeverShareASetAndTheSidesAreDrawnOncePerScene) {
    std::set<bool> draws;
    // Every seed gets a new controller and new sets, which stands for a new scene, so that both
    // outcomes of the draw can turn up.
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(static_cast<uint32_t>(seed));
        auto* team = engine::Node::Create("Team")->AddComponent<TeamDuelRespController>();
        team->RespPoints = SpawnSet("First", {{0.0f, 0.0f, 0.0f}});
        team->RespPointsSecondTeam = SpawnSet("Second", {{100.0f, 0.0f, 0.0f}});
        TankController* friendTank = Spawn(0, {0.0f, 0.0f, 50.0f});
        friendTank->MyFaction = DestroybleObject::Faction::Friend;
        TankController* enemyTank = Spawn(0, {0.0f, 0.0f, -50.0f});
        enemyTank->MyFaction = DestroybleObject::Faction::Enemy;
        TankController* loner = Spawn(0, {0.0f, 0.0f, 80.0f});

        // The first GetPoint makes the draw, so friendIsFirst is read only after it. A point's
        // parent is the node of its set, and that name tells which set was used.
        const std::string friendSet = team->GetPoint(friendTank)->Parent()->Name();
        const bool friendFirst = team->friendIsFirst;
        EXPECT_TRUE(TeamDuelRespController::factionChoosed);
        for (int again = 0; again < 5; ++again) {
            EXPECT_EQ(team->GetPoint(friendTank)->Parent()->Name(), friendSet) << "drawn once";
            EXPECT_NE(team->GetPoint(enemyTank)->Parent()->Name(), friendSet) << "the sides never share a set";
            EXPECT_EQ(team->GetPoint(loner)->Parent()->Name(), "Second") << "no side spawns with the second team";
        }
        EXPECT_EQ(friendSet, friendFirst ? "First" : "Second");
        draws.insert(friendFirst);

        // factionChoosed is static and would outlive the controller by itself. It has to be
        // cleared when the controller goes, or the next round would start with the sides already
        // marked as chosen.
        engine::Destroy(team->GetNode());
        Frames();
        EXPECT_FALSE(TeamDuelRespController::factionChoosed) << "the next scene draws again";
    }
    EXPECT_EQ(draws, (std::set<bool>{false, true})) << "either side may get the first set";
}

class SetupRespQueueTest : public SetupRespawnTest {
protected:
    TankDuelist* bot = nullptr;
    int revived = 0;

    void SetUp() override {
        SetupRespawnTest::SetUp();
        // The only spawn point is at x = 40 and the bot starts at x = -40, so its position alone
        // shows whether it was moved.
        respawn->RespPoints = SpawnSet("Spawn", {{40.0f, 0.0f, 0.0f}});
        bot = Bot({-40.0f, 0.0f, 0.0f});
        // The cases start inside a match, because a respawn that falls due outside one revives
        // nobody.
        GameController::isGame = true;
    }
    void Resp(float seconds) {
        respawn->Resp(bot->mapActiveObject(), seconds, [this] { ++revived; });
    }
    // The limit is 1 short of the point at 40, so a slight shift of the tank after it is placed
    // does not matter.
    bool AtSpawn() const { return bot->GetNode()->Position().x > 39.0f; }
};

TEST_F(SetupRespQueueTest, ABotComesBackAfterItsDelayOfGameTimeAtTheSpawnPoint) {
    Resp(11.0f);
    // The checks at 10.9 and 11.1 seconds lie on either side of the 11-second delay, which leaves
    // room for the length of a frame.
    Rt().RunFor(10.9f);
    EXPECT_EQ(revived, 0);
    EXPECT_TRUE(respawn->IsPending(bot->mapActiveObject()));
    Rt().RunFor(0.2f);
    EXPECT_EQ(revived, 1);
    EXPECT_TRUE(AtSpawn());
    EXPECT_TRUE(bot->mapActiveObject()->isActive()) << "prepared again";
    EXPECT_FALSE(respawn->IsPending(bot->mapActiveObject()));
}

TEST_F(SetupRespQueueTest, ASecondRespReplacesThePendingOne) {
    Resp(11.0f);
    Rt().RunFor(2.0f);
    Resp(0.0f);
    Rt().RunFrames(2);
    EXPECT_EQ(revived, 1) << "the new request comes at once";
    // By now 14 seconds have passed since the first request, well beyond its 11, so it would have
    // shown up in the count.
    Rt().RunFor(12.0f);
    EXPECT_EQ(revived, 1) << "the replaced one never comes";

    Resp(5.0f);
    Rt().RunFor(4.0f);
    // The first wait would end at 5 seconds. Replaced at 4, it ends at 9 instead, so nothing has
    // come at 8 and the bot is back by 9.2.
    Resp(5.0f);
    Rt().RunFor(4.0f);
    EXPECT_EQ(revived, 1) << "a replacement restarts the wait";
    Rt().RunFor(1.2f);
    EXPECT_EQ(revived, 2);
}

TEST_F(SetupRespQueueTest, PendingRespawnsStandStillWhileGameTimeIsFrozenButOneDueNowComesAtOnce) {
    engine::Time::SetTimeScale(0.0f);
    // No frame runs between this call and the checks, so the respawn has to be finished inside
    // Resp itself.
    Resp(0.0f);
    EXPECT_EQ(revived, 1) << "a 0-second respawn does not wait for the clock";
    EXPECT_TRUE(AtSpawn());
    EXPECT_FALSE(respawn->IsPending(bot->mapActiveObject()));
    GameController::isGame = false;
    // The bot is put back at its start, since the respawn above left it at the spawn point and
    // AtSpawn would stay true.
    bot->GetNode()->SetPosition({-40.0f, 0.0f, 0.0f});
    Resp(0.0f);
    EXPECT_EQ(revived, 1) << "nor comes outside a match";
    EXPECT_FALSE(AtSpawn());
    GameController::isGame = true;

    Resp(1.0f);
    // Five real seconds are well over the 1-second delay, yet the request must still be waiting
    // when game time resumes.
    Rt().RunForReal(5.0f);
    EXPECT_EQ(revived, 1);
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFor(1.1f);
    EXPECT_EQ(revived, 2);
}

TEST_F(SetupRespQueueTest, ARespawnDueAfterTheMatchEndedDoesNotRevive) {
    Resp(11.0f);
    Rt().RunFor(5.0f);
    GameController::isGame = false;
    // The clock reaches 12 seconds, so the respawn falls due at 11 with the match already over.
    Rt().RunFor(7.0f);
    EXPECT_EQ(revived, 0);
    EXPECT_FALSE(AtSpawn());
    EXPECT_FALSE(respawn->IsPending(bot->mapActiveObject())) << "the entry leaves the queue all the same";
}

TEST_F(SetupRespQueueTest, OnlyThePlayerAndBotsAreQueuedAndLeavingTheSceneKillsEveryPendingRespawn) {
    // This tank is neither set as PlayerMachine nor given a bot brain, so Resp has to turn it away
    // even with no delay.
    TankController* plain = Spawn(0, {0.0f, 0.0f, 30.0f}, {}, DestroybleObject::ObjectType::Vechicle);
    respawn->Resp(plain, 0.0f, [this] { ++revived; });
    EXPECT_FALSE(respawn->IsPending(plain)) << "neither the player's tank nor a bot";

    Resp(3.0f);
    // The controller goes while 3 seconds are still pending. Running 4 more passes the due time
    // and shows that the callback is not called afterwards.
    engine::Destroy(respawn->GetNode());
    Rt().RunFor(4.0f);
    EXPECT_EQ(revived, 0);
    EXPECT_FALSE(AtSpawn());
}

TEST_F(SetupRespQueueTest, ThePlayerComesBackPreparedAtASpawnPoint) {
    TankController* player = Spawn(0, {-60.0f, 0.0f, 0.0f});
    WorldController::PlayerMachine = player;
    // Unlike the bot cases, this one needs a display set up in WorldController::FightUi before the
    // player's respawn is requested.
    engine::Node* display = engine::Resources::Get().Instantiate("Prefab/Game/FightUI");
    WorldController::FightUi = display->GetComponentInChildren<FightUI::FightUI>(true);
    WorldController::FightUi->Init(nullptr, nullptr);
    // The tank is knocked out first, so that being active again can only be the work of the
    // respawn.
    player->Hit(1.0e9f, player->position(), engine::Vec3::Forward, nullptr, Weapon::WeaponType::Maingun, false);
    ASSERT_FALSE(player->isActive());
    respawn->Resp(player, 2.0f, [this] { ++revived; });
    Rt().RunFor(2.1f);
    EXPECT_EQ(revived, 1);
    EXPECT_TRUE(player->isActive());
    EXPECT_GT(player->GetNode()->Position().x, 39.0f);
}

}  // namespace

namespace {

TEST_F(SetupRespawnTest, ANotePointFollowsItsTargetWithAWorldOrALocalOffset) {
    engine::Node* target = engine::Node::Create("Target");
    target->SetPosition({10.0f, 0.0f, 0.0f});
    struct Case {
        bool local;
        engine::Vector3 expected;
    };
    // The target is at (10, 0, 0) and the offset is (0, 2, 1). Added in world axes this gives (10,
    // 2, 1). Turned by the parent's -90 degrees the offset becomes (-1, 2, 0), which gives (9, 2,
    // 0).
    for (const Case& c : std::vector<Case>{{false, {10.0f, 2.0f, 1.0f}}, {true, {9.0f, 2.0f, 0.0f}}}) {
        // The parent turns the local offset: +Z becomes -X.
        engine::Node* parent = engine::Node::Create("Parent");
        parent->SetEulerAngles({0.0f, -90.0f, 0.0f});
        engine::Node* node = engine::Node::Create("Note", parent);
        auto* note = node->AddComponent<NotePoint>();
        note->Target = target;
        note->Offset = {0.0f, 2.0f, 1.0f};
        note->OffsetInLocal = c.local;
        Rt().RunFrames(1, 0.02f);
        const engine::Vector3 at = node->Position();
        EXPECT_NEAR(engine::Vec3::Distance(at, c.expected), 0.0f, 1e-4f) << (c.local ? "local" : "world");
        engine::Destroy(parent);
    }
}

}  // namespace

/*
 * Checks how a battle is filled and started: how many bots take part, where their identities,
 * levels, tanks and technologies come from, which side each is on and where everyone spawns. A
 * typical test stores a mission with PlayMission, runs the set-up with BuildScene and reads the
 * outcome from the static lists of WorldController; those about targets or restarts go on to call
 * StartLevel. The sign-in data, the player's level and the built-in identity list are shared state
 * that the set-up reads, so a test changes them before BuildScene.
 */
#include "SetupFixture.h"

#include "engine/core/Random.h"
#include "game/battle/match/BotDifficultyParams.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/BuildingPart.h"
#include "game/battle/world/tank/TankController.h"
#include "game/core/tables/TechnologiesList.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Faction = DestroybleObject::Faction;

class SetupWorldTest : public testsupport::SetupTest {
protected:
    static std::string NameOf(TankDuelist* bot) { return bot->mapActiveObject()->Name; }
    // Dereferences the identity without a check, so the bot must already have been given one by
    // the set-up. The reference points into the bot's own data, not a copy.
    static const PlayerParams& IdentityOf(TankDuelist* bot) { return *bot->mapActiveObject()->PlayerParams; }

    // Feeds the sign-in callback a result table with one column, "id", and one row holding
    // playerID. The bots are appended to BotsParams and nothing is cleared here, so a second call
    // in the same test would add to the first list.
    static void SignInWithBots(const std::string& playerID,
                               const std::vector<std::pair<std::string, std::string>>& bots) {
        GameCenterManager::OnKorvaldeAuthenticate(std::vector<std::string>{"id"},
                                                  std::vector<std::vector<std::string>>{{playerID}});
        for (const auto& [id, name] : bots) {
            DataBaseManager::PlayerSnapshot snapshot;
            snapshot.ID = id;
            snapshot.PlayerParams.Name = name;
            DataBaseManager::BotsParams.push_back(snapshot);
        }
    }
};

struct BotCountCase {
    // Participants with the player counted in. It is a float, and a fraction is cut off rather
    // than rounded.
    float value;
    size_t bots;
};

class SetupBotCountTest : public SetupWorldTest, public ::testing::WithParamInterface<BotCountCase> {};

// With a value of 1 the player is alone: the loop has nothing to visit and the two size checks
// carry the case.
TEST_P(SetupBotCountTest, TheBotsAreTheMissionsParticipantsLessThePlayer) {
    PlayMission(GetParam().value);
    BuildScene();
    ASSERT_EQ(WorldController::TankDuelistList.size(), GetParam().bots);
    // Each bot must also have its map object registered, so both lists have the same length.
    ASSERT_EQ(WorldController::TankDuelistMapActiveList.size(), GetParam().bots);
    for (TankDuelist* bot : Bots()) {
        EXPECT_TRUE(bot->Initialized());
        EXPECT_EQ(bot->mapActiveObject()->Type, DestroybleObject::ObjectType::Vechicle);
        EXPECT_EQ(bot->mapActiveObject()->faction(), Faction::None) << "everyone fights everyone";
    }
    // A null player would crash the checks below, so the test stops here in that case.
    ASSERT_TRUE(WorldController::PlayerMachine);
    EXPECT_EQ(WorldController::PlayerMachine->Type, DestroybleObject::ObjectType::CurrentPlayer);
    EXPECT_TRUE(WorldController::PlayerMachine->isTarget);
}

// 6.0 gives 6 - 1 = 5 bots. 6.9 is cut to 6 and also gives 5; rounding it would give 7 - 1 = 6 and
// fail.
INSTANTIATE_TEST_SUITE_P(Values, SetupBotCountTest,
                         ::testing::Values(BotCountCase{1.0f, 0}, BotCountCase{2.0f, 1}, BotCountCase{6.0f, 5},
                                           BotCountCase{6.9f, 5}));

TEST_F(SetupWorldTest, TheSetUpFreezesTimeAndFindsOrMakesTheCameraTheMatchAndTheDisplay) {
    PlayMission(6.0f);
    Scene scene = BuildScene();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(scene.world->CameraTransform) << "made from the camera template";
    EXPECT_EQ(scene.world->CameraTransform->Type, MachineCameraPoint::CameraType::Tank);
    // The camera must hang under the camera point's CameraPosition node, not merely exist in the
    // scene.
    EXPECT_EQ(StaticController::Camera()->GetNode()->Parent(), scene.world->CameraTransform->CameraPosition.Get());
    ASSERT_TRUE(scene.world->GameController);
    EXPECT_EQ(scene.world->GameController->GetNode(), scene.world->GetNode()) << "added beside the world controller";
    ASSERT_TRUE(WorldController::FightUi) << "made from the display's template";
    EXPECT_TRUE(WorldController::IsGroundCollider(WorldController::Ground.front().Get()));
    // A null collider is a valid question and is answered with false.
    EXPECT_FALSE(WorldController::IsGroundCollider(nullptr));
}

// Five participants leave four bot seats: the two placed bots take the first two, in the order
// they were placed, and the set-up makes the other two.
TEST_F(SetupWorldTest, PlacedBotsComeFirstAndTheMissingOnesAreMadeFromTheirTanksTemplate) {
    PlayMission(5.0f);
    std::vector<TankDuelist*> placed;
    // The callback puts bots into the scene before the set-up looks for them; added after
    // BuildScene they would come too late to be counted.
    BuildScene(true, [&](Scene& scene) {
        placed.push_back(PlacedBot(1, scene.vehicles));
        placed.push_back(PlacedBot(2, scene.vehicles));
    });
    const auto bots = Bots();
    ASSERT_EQ(bots.size(), 4u);
    EXPECT_EQ(bots[0], placed[0]);
    EXPECT_EQ(bots[1], placed[1]);
    for (size_t i = 2; i < bots.size(); ++i) {
        const std::string& prefab = TankParamsList::Instant().TankParams[IdentityOf(bots[i]).TankID].Prefab;
        // The prefab is a path, and the text after its last slash is the template's node name.
        // Without a slash, rfind returns npos, npos + 1 wraps to 0 and the whole string is taken.
        const std::string tankName = prefab.substr(prefab.rfind('/') + 1);
        // The "(Clone)" suffix shows that the node was instantiated from the template of the very
        // tank in the bot's identity.
        EXPECT_EQ(bots[i]->GetNode()->Name(), tankName + "(Clone)");
        EXPECT_TRUE(bots[i]->Initialized());
    }
}

TEST_F(SetupWorldTest, ServerIdentitiesComeBeforeTrainingOnesAndThePlayersOwnIsNeverABot) {
    // "w1" is both the signed-in player and an entry in the bot list. That entry has to be
    // skipped, which leaves two server identities for four seats.
    SignInWithBots("w1", {{"w2", "Alpha"}, {"w1", "Myself"}, {"w3", "Bravo"}});
    PlayMission(5.0f);
    BuildScene();
    const auto bots = Bots();
    ASSERT_EQ(bots.size(), 4u);
    // Compared as sets, because either server identity may take either of the first two seats.
    EXPECT_EQ((std::set<std::string>{NameOf(bots[0]), NameOf(bots[1])}), (std::set<std::string>{"Alpha", "Bravo"}));
    std::set<std::string> training;
    for (const PlayerParams& entry : TankDuelistNames::Instant().FakePlayerParams)
        training.insert(entry.Name);
    EXPECT_TRUE(training.count(NameOf(bots[2])));
    EXPECT_TRUE(training.count(NameOf(bots[3])));
    // Two bots with one name would mean that an identity was drawn twice while others were still
    // free.
    EXPECT_NE(NameOf(bots[2]), NameOf(bots[3])) << "each built-in identity once per battle";
}

TEST_F(SetupWorldTest, TrainingIdentitiesAreALevelOrTwoBelowThePlayer) {
    struct Case {
        int32_t player;
        std::set<int32_t> levels;
    };
    // The level is the player's minus one or two, but at least 1. Player 10 gives 9 or 8 and
    // player 3 gives 2 or 1; player 2 would give 1 or 0, and the 0 becomes 1.
    for (const Case& c : std::vector<Case>{{1, {1}}, {2, {1}}, {3, {1, 2}}, {10, {8, 9}}}) {
        // Each case builds a battle of its own within one test, so what the previous case left
        // behind has to go first.
        ResetSetup();
        StaticData::PlayerParams.Level = c.player;
        PlayMission(6.0f);
        BuildScene();
        // The draw is random, so each bot is only checked for membership; the test doesn't demand
        // that both levels turn up.
        for (TankDuelist* bot : Bots())
            EXPECT_TRUE(c.levels.count(IdentityOf(bot).Level))
                << "player level " << c.player << ", bot level " << IdentityOf(bot).Level;
    }
}

TEST_F(SetupWorldTest, ATeamBattleAlternatesTheSidesAndEachSideTargetsTheOther) {
    PlayMission(6.0f, Mission::MissionType::TeamDeathmatch);
    Scene scene = BuildScene();
    std::vector<Faction> sides;
    for (TankDuelist* bot : Bots())
        sides.push_back(bot->mapActiveObject()->faction());
    // The order starts with Enemy because the player already counts for the friendly side: five
    // bots split into three enemies and two friends, which makes three against three.
    EXPECT_EQ(sides,
              (std::vector<Faction>{Faction::Enemy, Faction::Friend, Faction::Enemy, Faction::Friend, Faction::Enemy}));

    scene.world->StartLevel();
    EXPECT_EQ(WorldController::PlayerTargets.size(), 3u);
    for (const auto& target : WorldController::PlayerTargets)
        EXPECT_EQ(target->faction(), Faction::Enemy);
    // The player and two friendly bots. The size is asserted because the element at index 1 is
    // read below.
    ASSERT_EQ(WorldController::EnemyTargets.size(), 3u);
    EXPECT_EQ(WorldController::EnemyTargets.front(), WorldController::PlayerMachine);
    EXPECT_EQ(WorldController::EnemyTargets[1]->faction(), Faction::Friend);
}

// Outside team battles the bots have no faction, so none is left out of either list. Four
// participants make three bots: three targets for the player, and three plus the player in the
// other list.
TEST_F(SetupWorldTest, InADeathmatchEveryBotIsInBothTargetLists) {
    PlayMission(4.0f);
    Scene scene = BuildScene();
    scene.world->StartLevel();
    EXPECT_EQ(WorldController::PlayerTargets.size(), 3u);
    EXPECT_EQ(WorldController::EnemyTargets.size(), 4u) << "the player and the three bots";
}

TEST_F(SetupWorldTest, BuildingPartsAreTargetsOnlyWhereTheSceneHasBuildings) {
    PlayMission(1.0f);
    Scene scene = BuildScene();
    auto* part = engine::Node::Create("Part")->AddComponent<BuildingPart>();
    part->MyFaction = Faction::Enemy;
    // The lists are static and filled by hand here, so the test does not depend on which objects
    // the scene holds.
    WorldController::BuildingsPartsList = {engine::Ref<MapActiveObject>(part)};
    // The part is listed while no building is: the case in which parts must not become targets.
    WorldController::BuildingsList.clear();
    scene.world->FillTargets();
    // Searches the current list on each call, so the same check serves before and after the lists
    // are refilled.
    const auto targeted = [part] {
        const auto& targets = WorldController::PlayerTargets;
        return std::find(targets.begin(), targets.end(), part) != targets.end();
    };
    EXPECT_FALSE(targeted()) << "a part without any building on the map";
    WorldController::BuildingsList = {
        engine::Ref<MapActiveObject>(engine::Node::Create("House")->AddComponent<Building>())};
    scene.world->FillTargets();
    EXPECT_TRUE(targeted());
    // The static lists would otherwise keep references to this test's nodes after it ends.
    WorldController::BuildingsList.clear();
    WorldController::BuildingsPartsList.clear();
}

TEST_F(SetupWorldTest, TheLevelStartPlacesThePlayerAndTheBotsAtSpawnPointsBeforeGameTimeRuns) {
    PlayMission(4.0f);
    Scene scene = BuildScene();
    // The match controller's start routine runs the level start on the scene's first frame, time frozen.
    Rt().RunFrames(1);
    // The battle already counts as started while the time scale is still 0, so all placement
    // checked below happened without any game time passing.
    ASSERT_TRUE(GameController::isGame);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);

    // Objects placed at a spawn point stand one unit above it, so the point is raised by Up before
    // comparing. The small tolerance absorbs float error.
    auto atSpawn = [&](const engine::Vector3& position) {
        for (const auto& point : scene.spawns->waypoints)
            if (engine::Vec3::Distance(point->Position() + engine::Vec3::Up, position) < 0.01f) return true;
        return false;
    };
    // The start pose lies on the point itself, not above it, which is why Up is added before it
    // goes to atSpawn.
    const engine::Vector3 start = scene.world->StartPosition->Position();
    EXPECT_TRUE(atSpawn(start + engine::Vec3::Up)) << "the start pose is a spawn point";
    EXPECT_EQ(WorldController::PlayerMachine->GetNode()->Position(), start);
    EXPECT_EQ(scene.world->CameraTransform->GetNode()->Forward(), WorldController::PlayerMachine->GetNode()->Forward());

    const std::vector<TankDuelist*> bots = Bots();
    // An empty list would let both loops below pass without checking a thing.
    ASSERT_FALSE(bots.empty());
    std::vector<engine::Vector3> before;
    for (TankDuelist* bot : bots) {
        EXPECT_TRUE(bot->mapActiveObject()->isActive()) << "prepared on the first frame";
        EXPECT_TRUE(atSpawn(bot->GetNode()->Position())) << "at a spawn point from the first frame, not the centre";
        before.push_back(bot->GetNode()->Position());
    }
    // When game time runs, the first step finds them where they stand.
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFrames(1);
    // One frame may move a bot a little, but a late respawn would carry it to another spawn point,
    // well beyond half a unit.
    for (size_t i = 0; i < bots.size(); ++i)
        EXPECT_LT(engine::Vec3::Distance(bots[i]->GetNode()->Position(), before[i]), 0.5f) << "no respawn left to come";
}

TEST_F(SetupWorldTest, ARestartKeepsTheBotsTanksAndTechnologies) {
    PlayMission(6.0f);
    Scene scene = BuildScene();
    std::vector<int32_t> tanks;
    std::vector<std::vector<int32_t>> technologies;
    // Recorded before the first level start, so the comparison at the end spans both starts.
    for (TankDuelist* bot : Bots()) {
        tanks.push_back(IdentityOf(bot).TankID);
        technologies.push_back(bot->technologies());
    }
    scene.world->StartLevel();
    // The match controller's start routine freezes game time for its waiting window, which this scene lacks: let
    // it run, then let game time run by hand.
    Rt().RunForReal(1.0f);
    GameController::isGame = true;
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFor(1.0f);
    const auto before = Bots();
    // The second start on the same scene is the restart under test.
    scene.world->StartLevel();
    Rt().RunFor(1.0f);
    // Compares pointers: the restart has to keep the same bot objects in the same order, not make
    // equal ones.
    EXPECT_EQ(Bots(), before);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(IdentityOf(before[i]).TankID, tanks[i]);
        EXPECT_EQ(before[i]->technologies(), technologies[i]);
    }
}

TEST_F(SetupWorldTest, MoreBotsThanBuiltInIdentitiesUseTheListAgain) {
    // Two identities for five bots, so names have to repeat.
    WriteAsset("TankDuelistNames", R"({"FakePlayerParams": [{"Name": "Ann", "Region": "norway"},
                                                             {"Name": "Bob", "Region": "chile"}]})");
    StaticData::PlayerParams.Level = 10;
    PlayMission(6.0f);
    BuildScene();
    ASSERT_EQ(Bots().size(), 5u);
    for (TankDuelist* bot : Bots())
        EXPECT_TRUE(NameOf(bot) == "Ann" || NameOf(bot) == "Bob") << NameOf(bot);
    EXPECT_TRUE(log.ContainsSubstring("every built-in identity is in use"));
    // Player level 10 gives 8 or 9, and that level is written into the shared list entry itself,
    // not only into the bot's copy.
    for (const PlayerParams& entry : TankDuelistNames::Instant().FakePlayerParams)
        EXPECT_TRUE(entry.Level == 8 || entry.Level == 9) << "the battle's level stays in the entry";
}

TEST_F(SetupWorldTest, WithoutAnyBuiltInIdentityTheBotsStillTakePart) {
    // With an empty list there is nothing to draw from or to reuse; the set-up still has to fill
    // both seats.
    WriteAsset("TankDuelistNames", R"({"FakePlayerParams": []})");
    PlayMission(3.0f);
    BuildScene();
    ASSERT_EQ(Bots().size(), 2u);
    for (TankDuelist* bot : Bots())
        EXPECT_TRUE(bot->Initialized());
}

TEST_F(SetupWorldTest, WithoutARespawnControllerTheBotsStartWhereTheyStand) {
    PlayMission(3.0f);
    // Passing false leaves the respawn controller out of the scene, so no spawn point can be
    // handed out.
    Scene scene = BuildScene(false);
    scene.world->StartLevel();
    EXPECT_TRUE(log.ContainsSubstring("the battle has no DuelRespController"));
    for (TankDuelist* bot : Bots())
        EXPECT_TRUE(bot->mapActiveObject()->isActive());
}

TEST_F(SetupWorldTest, ABotsTankAndTechnologiesFollowItsStrenght) {
    struct Case {
        float strenght;
        bool alpha;
        // The complete set of tanks that may be drawn for this strenght, not just examples.
        std::set<int32_t> tanks;
    };
    const std::vector<Case> cases{
        {0.0f, false, {0}},  {60.0f, false, {0, 1, 2, 3, 4, 7}}, {60.0f, true, {4, 6}}, {100.0f, true, {6}},
        {200.0f, true, {6}},
    };
    engine::Node* node = engine::Node::Create("World");
    // The node stays inactive because only SetDuelistsTanks is called on the component; no battle
    // is built around it.
    node->SetActive(false);
    auto* world = node->AddComponent<WorldController>();
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        // The tank is drawn at random. Forty fixed seeds keep the run repeatable and give every
        // allowed tank a chance to appear, since the sets must match exactly at the end.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            engine::Random::InitState(seed);
            auto difficulty = std::make_shared<BotDifficultyParams>();
            difficulty->Strenght = c.strenght;
            difficulty->Alpha = c.alpha;
            std::vector<PlayerParams> players(1);
            const auto technologies = world->SetDuelistsTanks(players, {difficulty});
            seen.insert(players[0].TankID);
            ASSERT_EQ(technologies.size(), 1u);
            ASSERT_EQ(technologies[0].size(), TechnologiesList::Instance().Technologies.size());
            // The surplus of the bot's strenght over its tank's, in steps of five, cut toward
            // zero. A surplus of 12 gives d = 2 and levels 1 or 2; a surplus of 30 gives d = 6,
            // and both choices are clamped to 4; a negative surplus ends at 0.
            const int32_t d = (static_cast<int32_t>(c.strenght) -
                               static_cast<int32_t>(TankParamsList::GetTank(players[0].TankID).Strenght)) /
                              5;
            for (int32_t level : technologies[0])
                EXPECT_TRUE(level == std::clamp(d - 1, 0, 4) || level == std::clamp(d, 0, 4))
                    << "strenght " << c.strenght << ", level " << level;
        }
        EXPECT_EQ(seen, c.tanks) << "strenght " << c.strenght << (c.alpha ? " alpha" : "");
    }
    // No players and no difficulties is valid input and gives an empty result.
    std::vector<PlayerParams> none;
    EXPECT_TRUE(world->SetDuelistsTanks(none, {}).empty());
}

}  // namespace

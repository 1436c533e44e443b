/*
 * Assembles a battle scene and places its participants at each level start. Awake resolves the
 * mission, finds or creates the player's tank, camera and display, lists the scene's objects and
 * then picks the bots, through DuelistsInit in a plain battle or TrainingDuelistsInit in a running
 * tutorial. DuelistsInit gathers identities and lets SetDuelistsTanks choose tanks and technology
 * levels before it initialises the bots. StartLevel works from the static lists Awake left behind,
 * so it must come after it.
 */
#include "game/battle/match/WorldController.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/DuelRespController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/TankDuelistNames.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/BuildingPart.h"
#include "game/battle/world/mapobjects/CollisionTree.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/battle/world/pools/WorldCollectableDrop.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/vehicles/Vehicle.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(WorldController)

namespace {

constexpr const char* kTankCameraTemplate = "Prefab/Game/TankCamera";
constexpr const char* kFightUiTemplate = "Prefab/Game/FightUI";
// The tank classes run from 0 to this.
constexpr int32_t kTopTankClass = 3;

template <class T, class Base>
void ListUnder(const engine::Ref<engine::Node>& root, std::vector<engine::Ref<Base>>& list) {
    // Cleared before the root check, so a scene without this parent ends with an empty list and
    // not with the previous battle's entries.
    list.clear();
    if (!root) return;
    for (T* item : root->GetComponentsInChildren<T>(true))
        list.emplace_back(item);
}

// A uniformly random entry taken out of the pool.
template <class T>
T TakeRandom(std::vector<T>& pool) {
    // The pool must not be empty. Range excludes its upper bound, so a pool of 4 gives an index
    // from 0 to 3.
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
    T taken = pool[index];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

// The pointers lead into the shared FakePlayerParams list, which lets DuelistsInit write back to
// the entries. They stay valid only while that list is neither resized nor reloaded.
std::vector<PlayerParams*> TrainingPool() {
    std::vector<PlayerParams*> pool;
    for (PlayerParams& entry : TankDuelistNames::Instant().FakePlayerParams)
        pool.push_back(&entry);
    return pool;
}

}  // namespace

// The order matters: the mission is needed by PlaceCamera, the tutorial lookup decides which bot
// set-up runs, and FillObjectLists must precede both set-ups because they work on TankDuelistList.
void WorldController::Awake() {
    // Step 1 of the original set-up, releasing unreferenced resources, has nothing to do here: our resources hold
    // only templates and handles that are still in use.
    const std::vector<Mission>& missions = MissionData::Missions();
    const int32_t index = StaticData::CurrentMission;
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index >= 0 && static_cast<size_t>(index) < missions.size()) {
        _mission = missions[static_cast<size_t>(index)];
    } else {
        engine::Log::Error("WorldController: mission " + std::to_string(index) +
                           " is not in the mission table; the first mission is played");
        _mission = missions.empty() ? Mission{} : missions.front();
    }

    engine::Time::SetTimeScale(0.0f);

    Ground = GroundColliders;
    WorldLight = worldLight ? worldLight : engine::Ref<engine::Light>(engine::FindObjectOfType<engine::Light>());

    FindPlayerMachine();
    PlaceCamera();
    Tutorial = engine::FindObjectOfType<TutorialController>();
    if (Tutorial) Tutorial->Init();

    // FindPlayerMachine can leave no player, and the set-up then goes on without one.
    if (MapActiveObject* player = PlayerMachine.Get()) {
        // Each extra node becomes a child of the tank with a zero offset and no rotation, so it
        // sits at the tank's origin and moves with it.
        for (const auto& additional : PlayerTankAdditionals) {
            if (!additional) continue;
            additional->SetParent(player->GetNode());
            additional->SetLocalPosition(engine::Vec3::Zero);
            additional->SetLocalRotation(engine::Quat::Identity());
        }
        player->isTarget = true;
    }

    ::GameController* gameController = engine::FindObjectOfType<::GameController>();
    if (!gameController) gameController = GetNode()->AddComponent<::GameController>();
    GameController = gameController;
    gameController->Init(this);

    BulletController = StaticController::BulletController;
    ExplosionController = StaticController::ExplosionController;
    CollectableItemsController = StaticController::CollectableItemsController;

    FindFightUi();
    FillObjectLists();

    if (!TutorialActive())
        DuelistsInit();
    else
        TrainingDuelistsInit();

    // Built only after the bots are initialised, and bots without a map object are left out. Later
    // steps use this list, so such a bot is neither targeted nor respawned.
    TankDuelistMapActiveList.clear();
    for (const auto& duelist : TankDuelistList) {
        MapActiveObject* bot = duelist ? duelist->mapActiveObject() : nullptr;
        if (!bot) continue;
        TankDuelistMapActiveList.emplace_back(bot);
        // Comes after the Init calls, which were given alternating sides. A bot whose faction is
        // None is put into both target lists by FillTargets, which makes everyone a target in a
        // deathmatch.
        if (_mission->Type == Mission::MissionType::Deathmatch) bot->MyFaction = DestroybleObject::Faction::None;
    }

    // These lists are static and may still hold the previous battle's objects; StartLevel fills
    // them again through FillTargets.
    PlayerTargets.clear();
    EnemyTargets.clear();

    if (auto* drop = GetNode()->GetComponent<WorldCollectableDrop>()) drop->Init();
}

// Prefers a tank already in the scene that is marked as the current player, taking the first one
// found. Otherwise it creates the tank named by the player's TankID. On failure PlayerMachine is
// null, so users of it have to check.
void WorldController::FindPlayerMachine() {
    TankController* player = nullptr;
    for (TankController* tank : engine::FindObjectsOfType<TankController>()) {
        if (tank->Type != DestroybleObject::ObjectType::CurrentPlayer) continue;
        player = tank;
        break;
    }
    if (!player) {
        const TankParams& record = TankParamsList::GetTank(StaticData::PlayerParams.TankID);
        engine::Node* node = engine::Resources::Get().Instantiate(record.Prefab);
        player = node ? node->GetComponent<TankController>() : nullptr;
        if (!player) {
            engine::Log::Error("WorldController: the player's tank template \"" + record.Prefab + "\" has no tank");
            PlayerMachine = nullptr;
            return;
        }
        // One template serves the bots and the player; the player's tank is the one the match reports on, and it
        // is on the friendly side, as the player's own template was.
        player->Type = DestroybleObject::ObjectType::CurrentPlayer;
        player->MyFaction = DestroybleObject::Faction::Friend;
    }
    PlayerMachine = player;
    player->Name = StaticData::PlayerParams.Name;
    player->ClanName = StaticData::PlayerParams.ClanName;
}

// Keeps the first Tank marker and destroys the nodes of markers of other types. If no Tank marker
// is left, one is created from the template.
void WorldController::PlaceCamera() {
    MachineCameraPoint* marker = nullptr;
    for (MachineCameraPoint* point : engine::FindObjectsOfType<MachineCameraPoint>()) {
        if (point->Type != MachineCameraPoint::CameraType::Tank) {
            engine::Destroy(point->GetNode());
            continue;
        }
        if (!marker) marker = point;
    }
    if (!marker) {
        if (engine::Node* rig = engine::Resources::Get().Instantiate(kTankCameraTemplate))
            marker = rig->GetComponent<MachineCameraPoint>();
    }
    CameraTransform = marker;
    if (!marker) {
        engine::Log::Error("WorldController: the battle has no camera marker");
        return;
    }
    // The marker's own node serves as the camera position when it names no separate one.
    StaticController::PlaceCamera(marker->CameraPosition ? marker->CameraPosition.Get() : marker->GetNode(),
                                  _mission->ColorCorrect);
}

void WorldController::FindFightUi() {
    FightUI::FightUI* display = engine::FindObjectOfType<FightUI::FightUI>(true);
    if (!display) {
        if (engine::Node* root = engine::Resources::Get().Instantiate(kFightUiTemplate))
            display = root->GetComponentInChildren<FightUI::FightUI>(true);
    }
    if (!display)
        engine::Log::Error("WorldController: the battle has no display \"" + std::string(kFightUiTemplate) + "\"");
    FightUi = display;
}

// Rebuilds the static lists from the scene's parent nodes. It must not run after DuelistsInit,
// because clearing TankDuelistList would drop the bots that were created there.
void WorldController::FillObjectLists() {
    ListUnder<Tree>(TreeParent, TreeList);
    ListUnder<CollisionTree>(TreeParent, CollisionTreeList);
    ListUnder<Building>(BuildingsParent, BuildingsList);
    ListUnder<BuildingPart>(BuildingsParent, BuildingsPartsList);
    ListUnder<Vehicle>(VehiclesParent, VehiclesList);
    ListUnder<TankDuelist>(VehiclesParent, TankDuelistList);
}

void WorldController::DuelistsInit() {
    // One place of the mission's Value is the player's: a Value of 6 gives 5 bots, and 0 or 1
    // gives none.
    const int32_t bots = std::max(0, static_cast<int32_t>(_mission->Value) - 1);
    const auto difficulty = BotDifficulty::InitializeBotDifficulty(bots);

    std::vector<PlayerParams*> training = TrainingPool();
    std::vector<const PlayerParams*> server;
    for (const auto& snapshot : DataBaseManager::BotsParams)
        if (snapshot.ID != GameCenterManager::PlayerID()) server.push_back(&snapshot.PlayerParams);

    const int32_t playerLevel = StaticData::PlayerParams.Level;
    std::vector<PlayerParams> identities;
    // The built-in entry each identity came from, none for a server identity.
    std::vector<PlayerParams*> sources;
    std::vector<bool> fromDatabase;
    for (int32_t i = 0; i < bots; ++i) {
        // Server identities are used up first; the built-in ones fill the remaining places.
        if (!server.empty()) {
            identities.push_back(*TakeRandom(server));
            sources.push_back(nullptr);
            fromDatabase.push_back(true);
            continue;
        }
        if (training.empty()) {
            // More bots than built-in identities: a name may show twice rather than a bot missing.
            engine::Log::Warning("TankDuelistNames: every built-in identity is in use; the list is used again");
            training = TrainingPool();
        }
        PlayerParams* entry = training.empty() ? nullptr : TakeRandom(training);
        PlayerParams identity = entry ? *entry : PlayerParams{};
        // Built-in bots are one or two levels below the player, and at least level 1. A level 5
        // player meets levels 3 and 4; for level 1, low is 1 and high is 0, so the bot gets 1.
        const int32_t low = std::max(1, playerLevel - 2);
        const int32_t high = playerLevel - 1;
        identity.Level = high < low ? 1 : engine::Random::Range(low, high + 1);
        identities.push_back(identity);
        sources.push_back(entry);
        fromDatabase.push_back(false);
    }

    // Must run before the write-back and the spawning below, since both read the TankID it puts
    // into the identities. The rows come back in the order of the identities.
    const std::vector<std::vector<int32_t>> technologies = SetDuelistsTanks(identities, difficulty);
    for (size_t i = 0; i < identities.size(); ++i) {
        // Server identities have no source entry and are not written back. If the built-in list
        // was used twice, the later bot's values remain in the shared entry.
        if (!sources[i]) continue;
        sources[i]->Level = identities[i].Level;
        sources[i]->TankID = identities[i].TankID;
    }

    const std::vector<::TankParams>& catalogue = TankParamsList::Instant().TankParams;
    for (int32_t i = 0; i < bots; ++i) {
        const auto at = static_cast<size_t>(i);
        TankDuelist* duelist = at < TankDuelistList.size() ? TankDuelistList[at].Get() : nullptr;
        // A tank is created only for a place past the end of the list; an empty place inside the
        // list is skipped.
        if (!duelist && at >= TankDuelistList.size()) {
            const int32_t tankID = identities[at].TankID;
            // A TankID within the catalogue's range is used as an index; other values go through
            // GetTank.
            const ::TankParams& record = tankID >= 0 && static_cast<size_t>(tankID) < catalogue.size()
                                             ? catalogue[static_cast<size_t>(tankID)]
                                             : TankParamsList::GetTank(tankID);
            engine::Node* node = engine::Resources::Get().Instantiate(record.Prefab);
            if (node && node->GetComponent<TankController>()) {
                duelist = node->AddComponent<TankDuelist>();
                TankDuelistList.emplace_back(duelist);
            } else {
                engine::Log::Error("WorldController: the bot's tank template \"" + record.Prefab + "\" has no tank");
            }
        }
        if (!duelist) continue;
        // Even places are enemies and odd ones friends. With 5 bots, 0, 2 and 4 are enemies while
        // 1 and 3 join a friendly player, which makes three a side.
        const auto faction = i % 2 == 1 ? DestroybleObject::Faction::Friend : DestroybleObject::Faction::Enemy;
        duelist->Init(identities[at], technologies[at], difficulty[at], StaticNavigation.Get(), fromDatabase[at],
                      faction);
    }
}

void WorldController::TrainingDuelistsInit() {
    std::vector<::PlayerParams>& names = TankDuelistNames::Instant().FakePlayerParams;
    const auto bots = static_cast<int32_t>(TankDuelistList.size());
    // Also keeps the division below from dividing by zero.
    if (bots == 0) return;
    const auto m = static_cast<int32_t>(names.size());
    // Each bot draws from its own slice, so no two share an entry. With 20 names and 3 bots the
    // slice is 6: the bots draw from 0-5, 6-11 and 12-17, and the last two names go unused.
    const int32_t slice = m / bots;
    for (int32_t i = 0; i < bots; ++i) {
        TankDuelist* duelist = TankDuelistList[static_cast<size_t>(i)].Get();
        if (!duelist) continue;
        const int32_t from = i * slice;
        // With fewer names than bots the slice is 0 and bot i takes name i; bots past the end get
        // a default identity.
        const int32_t at = slice == 0 ? from : engine::Random::Range(from, from + slice);
        const ::PlayerParams identity = at >= 0 && at < m ? names[static_cast<size_t>(at)] : ::PlayerParams{};
        duelist->Init(identity, std::vector<int32_t>(5, 0), std::make_shared<BotDifficultyParams>(),
                      StaticNavigation.Get(), false, DestroybleObject::Faction::None);
    }
}

// Handles each bot in two steps: it collects candidate tanks around the bot's strength and draws
// one, then turns the strength the tank lacks into technology levels. The number of rows is the
// shorter of the two input lengths, and callers index them by bot.
std::vector<std::vector<int32_t>> WorldController::SetDuelistsTanks(
    std::vector<::PlayerParams>& players, const std::vector<std::shared_ptr<BotDifficultyParams>>& difficulty) {
    std::vector<std::vector<int32_t>> result;
    const std::vector<::TankParams>& catalogue = TankParamsList::Instant().TankParams;
    const ::TankParams& player = TankParamsList::GetTank(StaticData::PlayerParams.TankID);
    const float coef = BotDifficulty::GetBattleCoef();
    const size_t count = std::min(players.size(), difficulty.size());

    for (size_t i = 0; i < count; ++i) {
        const BotDifficultyParams& bot = difficulty[i] ? *difficulty[i] : BotDifficultyParams{};
        // The fraction is dropped and negative strength counts as 0.
        const int32_t strenght = std::max(0, static_cast<int32_t>(bot.Strenght));
        const auto s = static_cast<float>(strenght);

        std::vector<const ::TankParams*> candidates;
        const ::TankParams* reference = nullptr;
        if (bot.Alpha) {
            reference = &TankParamsList::GetTankByStrenght(s);
            // Classes above the top one are capped, so a reference of class 4 would search class
            // 3.
            const int32_t tankClass = std::min(reference->Class, kTopTankClass);
            for (const ::TankParams& tank : catalogue)
                if (tank.Class == tankClass) candidates.push_back(&tank);
            // Drops tanks that cannot reach the bot's strength even at their maximum, but always
            // keeps one. If three candidates are all too weak, the first two go and the third
            // stays. The index stands still after an erase because the next entry has moved into
            // its place.
            for (size_t c = 0; c < candidates.size();) {
                if (candidates.size() >= 2 && TankParamsList::GetMaxTankStrenght(candidates[c]->ID) < s)
                    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(c));
                else
                    ++c;
            }
        } else {
            // A player's tank weaker than the bot sets the class to search; otherwise the tank
            // matching the bot's strength does. The range then starts at the weakest tank of that
            // class.
            reference = player.Strenght < s ? &player : &TankParamsList::GetTankByStrenght(s);
            float low = reference->Strenght;
            for (const ::TankParams& tank : catalogue)
                if (tank.Class == reference->Class) low = std::min(low, tank.Strenght);
            // The battle coefficient shifts the upper end around 0.5. With a player tank of 40, a
            // bot of 50 and a coefficient of 0.7 it is 50 + 0.2 * 25 = 55; with 0.3 it is 45.
            float high = std::max(player.Strenght, s) + (coef - 0.5f) * 25.0f;
            // Keeps the range at least 5 wide, even when a low coefficient pulls the upper end
            // below the lower one.
            if (high < low + 5.0f) high = low + 5.0f;
            candidates = TankParamsList::GetTanksByStrenght(low, high);
        }
        if (candidates.empty()) {
            engine::Log::Error("WorldController: no catalogue tank fits a bot of strength " + std::to_string(strenght));
            // The reference is set in both branches, so the draw below always has at least one
            // entry.
            candidates.push_back(reference);
        }

        const ::TankParams& tank =
            *candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
        players[i].TankID = tank.ID;

        // One level stands for 5 points of missing strength. A bot of 47 in a tank of 30 lacks 17,
        // which gives 3 levels; a tank stronger than the bot gives 0 or less.
        const int32_t levels = (strenght - static_cast<int32_t>(tank.Strenght)) / 5;
        std::vector<int32_t> technologies;
        for (const Technology& technology : TechnologiesList::Instance().Technologies) {
            const auto tankClass = static_cast<size_t>(std::max(0, tank.Class));
            const auto available = tankClass < technology.TankClass.size()
                                       ? static_cast<int32_t>(technology.TankClass[tankClass].Levels.size())
                                       : 0;
            // Range excludes 1, so this adds -1 or 0: a base of 3 becomes 2 or 3.
            const int32_t level = levels + engine::Random::Range(-1, 1);
            // Limits the level to the last one this tank class has. Without any levels the limit
            // is -1, and the outer max turns it into 0. Entries follow the order of
            // TechnologiesList.
            technologies.push_back(std::max(0, std::min(level, available - 1)));
        }
        result.push_back(std::move(technologies));
    }
    return result;
}

// Initialises the scene's objects before sorting targets and placing tanks. The tutorial starts
// last, once its bots are hidden.
void WorldController::StartLevel() {
    for (const auto& building : BuildingsList)
        if (building) building->Init();
    for (const auto& vehicle : VehiclesList)
        if (vehicle) vehicle->Init();
    for (const auto& tree : TreeList)
        if (tree) tree->Init();
    for (const auto& tree : CollisionTreeList)
        if (tree) tree->Init();

    FillTargets();

    // Explosions come before bullets, because the bullet pool is handed the explosion pool.
    if (ExplosionController) ExplosionController->Init();
    if (BulletController) BulletController->Init(ExplosionController.Get());
    if (CollectableItemsController) CollectableItemsController->Init(CollectableItems.Get());

    engine::Node* marker = CameraTransform ? CameraTransform->GetNode() : nullptr;
    if (FightUi) FightUi->Init(this, marker);

    auto* respawn = GetNode()->GetComponent<DuelRespController>();
    if (!respawn) engine::Log::Error("WorldController: the battle has no DuelRespController; nobody is respawned");

    MapActiveObject* player = PlayerMachine.Get();
    engine::Node* start = StartPosition.Get();
    // Outside the polygon a spawn point replaces the scene's start position. An existing start
    // node is moved to that point; without one the point itself is used.
    if (!TutorialProgress::polygonActive && respawn) {
        if (engine::Node* point = respawn->GetPoint(player)) {
            if (start)
                start->SetPositionAndRotation(point->Position(), point->Rotation());
            else
                start = point;
        }
    }
    if (player && start) {
        player->GetNode()->SetPositionAndRotation(start->Position(), start->Rotation());
        // Turns the camera marker the way the tank faces after its move.
        if (marker) marker->SetForward(player->GetNode()->Forward());
    }

    for (const auto& bot : TankDuelistMapActiveList) {
        if (!bot) continue;
        if (TutorialActive()) {
            bot->Hide();
        } else if (respawn) {
            // The zero is the delay, so bots enter through the normal respawn path at once.
            respawn->Resp(bot.Get(), 0.0f, {});
        } else if (auto* duelist = bot->GetComponent<TankDuelist>()) {
            // Without a respawn controller the bots at least start where they stand.
            duelist->ReInit();
        }
    }
    if (TutorialActive()) Tutorial->StartTutorial();
}

// Rebuilds both lists from the current factions, so it has to run again when a faction changes.
void WorldController::FillTargets() {
    PlayerTargets.clear();
    EnemyTargets.clear();
    // The player is always a target of the opposing side, whatever its faction says.
    if (PlayerMachine) EnemyTargets.push_back(PlayerMachine);
    auto sort = [](const std::vector<engine::Ref<MapActiveObject>>& objects) {
        for (const auto& object : objects) {
            if (!object) continue;
            // Buildings and vehicles need an explicit side; neutral ones enter neither list.
            if (object->faction() == DestroybleObject::Faction::Enemy) PlayerTargets.push_back(object);
            if (object->faction() == DestroybleObject::Faction::Friend) EnemyTargets.push_back(object);
        }
    };
    if (!BuildingsList.empty()) sort(BuildingsPartsList);
    sort(VehiclesList);
    for (const auto& bot : TankDuelistMapActiveList) {
        if (!bot) continue;
        // Bots are tested by exclusion, unlike the objects above: a bot of faction None enters
        // both lists, an enemy only the first and a friend only the second.
        if (bot->faction() != DestroybleObject::Faction::Friend) PlayerTargets.push_back(bot);
        if (bot->faction() != DestroybleObject::Faction::Enemy) EnemyTargets.push_back(bot);
    }
}

// Compares against the colliders Awake copied into Ground; null is never ground.
bool WorldController::IsGroundCollider(const engine::Collider* collider) {
    return collider && std::find(Ground.begin(), Ground.end(), collider) != Ground.end();
}

// The static lists are not emptied here; the next scene's Awake refills them.
void WorldController::OnDestroy() {
    StaticController::Hide();
}

/*
 * Each frame flows through LateUpdate: it counts the timers down, looks for a target, remembers
 * where that target was, aims, picks a behaviour, turns that into a move point, steers toward it
 * and lastly tries the guns. The steps communicate through member state, above all the time since
 * a target was held and its last position, so their order matters. Init has to come first because
 * ReInit hands the tank what Init stored, and ReInit creates the move target without which
 * LateUpdate does nothing. The choices themselves are static functions that receive their random
 * source as an argument.
 */
#include "game/battle/match/TankDuelist.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/StaticNavigation.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/core/common/Constants.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(TankDuelist)

namespace {

using Behavior = TankDuelist::DuelistBehavior;
using Place = Weapon::WeaponPlace;

// The point sampling and the path query share this area mask, so a sampled destination lies on
// areas the path is allowed to use.
constexpr int32_t kWalkableAreas = 1;

// Adapts the engine's generator to the RandomRange argument of the static decisions, which a
// caller may equally feed with a fixed sequence.
float EngineRandom(float a, float b) {
    return engine::Random::Range(a, b);
}

}  // namespace

void TankDuelist::Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
                       std::shared_ptr<BotDifficultyParams> difficulty, StaticNavigation* navigation,
                       bool /*isPlayerFromDatabase*/, DestroybleObject::Faction faction) {
    // A second call is ignored, so the first identity, difficulty and navigation stay in force.
    if (*_initialized) return;
    _tankController = engine::Ref<TankController>(GetNode()->GetComponent<TankController>());
    _weaponController = engine::Ref<::WeaponController>(GetNode()->GetComponent<::WeaponController>());
    _technologies = technologies;
    // A missing tank does not stop the binding: Tank() repeats the lookup on the node later.
    if (TankController* tank = _tankController->Get()) {
        tank->PlayerParams = playerParams;
        tank->Name = playerParams.Name;
        tank->ClanName = playerParams.ClanName;
        tank->Type = DestroybleObject::ObjectType::Vechicle;
        tank->MyFaction = faction;
    }
    _staticNavigation = engine::Ref<StaticNavigation>(navigation);
    // A null difficulty is replaced by default parameters, so a bound bot has an object to read.
    _difficulty = difficulty ? std::move(difficulty) : std::make_shared<BotDifficultyParams>();
    _initialized = true;
}

// The input is cleared before the tank check, so a bot without a tank is left with no movement
// request.
void TankDuelist::ReInit() {
    _inputVector = engine::Vector2(0.0f);
    TankController* tank = Tank();
    if (!tank) return;
    // Both lambdas hold a Ref and test it on each call instead of capturing a raw pointer, because
    // the tank and the tween keep them beyond this method.
    engine::Ref<TankDuelist> self(this);
    auto input = [self] { return self ? self->_inputVector : engine::Vector2(0.0f); };
    // The tank polls the movement through the input lambda, so whatever Drive writes reaches it
    // without a further call. A tank that has no stored parameters is started with default ones.
    tank->Init(tank->PlayerParams.value_or(::PlayerParams{}), *_technologies, input, true,
               BotDifficulty::GetHealth(Dufficulty()), BotDifficulty::GetDamage(Dufficulty()));
    CreateMoveTarget();

    _normalSpeedKoef = 0.7f;
    _behaviorState = Behavior::Stay;
    // Zero drops below zero at the next LateUpdate with a positive time step, so an unlocked bot
    // chooses a behaviour straight away instead of remaining in Stay.
    _checkBehaviorTimer = 0.0f;
    _currentAttackTarget = engine::Ref<MapActiveObject>();
    _lastTargetHealth = 1.0f;
    _lastMyHealth = 1.0f;
    _mainShootDelay = 3.0f;
    _machinegunLock = 3.0f;
    _nearSpeedKoef = 1.0f;
    _checkAttackTargetTimer = 1.0f;
    // Starting at 1 makes the first update exceed the limit and draw a fresh scatter immediately.
    _shootScatterTimer = 1.0f;
    _shootScatter = engine::Vector2(0.0f);
    _shootScatterNew = engine::Vector2(0.0f);
    _checkMoveTimer = 1.0f;
    _stopped = true;
    // Five seconds is where the "target recently seen" tests turn false, so a new life does not
    // aim at or flee from a position remembered from the last one.
    _lastTargetTime = 5.0f;

    // A respawn soon after a spawn must not inherit the earlier spawn's start: each spawn waits its full second.
    _startTween->Kill();
    // Only driving waits for this call. Timers, target search and aiming already run while the bot
    // is stopped.
    _startTween = engine::Tweens::DelayedCall(
        engine::Ref<engine::Object>(this), 1.0f,
        [self] {
            if (self) self->_stopped = false;
        },
        true);
}

// "Stay" is the one state name that changes the behaviour; with another name the bot keeps its
// current one. The lock blocks new behaviour choices, while move points and driving continue. With
// lockedShoot the target is dropped too, and LateUpdate stops searching for another.
void TankDuelist::LockMind(const std::string& state, bool lockedShoot) {
    if (state == "Stay") _behaviorState = Behavior::Stay;
    _lockedShoot = lockedShoot;
    _lockedState = true;
    if (lockedShoot) _currentAttackTarget = engine::Ref<MapActiveObject>();
}

// The behaviour timer keeps running during a lock, so if it has expired meanwhile, the next
// LateUpdate chooses anew.
void TankDuelist::UnLockMind() {
    _lockedState = false;
    _lockedShoot = false;
}

MapActiveObject* TankDuelist::mapActiveObject() const {
    return Tank();
}

// The node lookup covers calls made before Init has stored the tank, or when the stored reference
// is empty.
TankController* TankDuelist::Tank() const {
    if (TankController* tank = _tankController->Get()) return tank;
    return GetNode()->GetComponent<TankController>();
}

// Without difficulty parameters, as before Init, the bot counts as difficulty 0.
float TankDuelist::Dufficulty() const {
    return *_difficulty ? (*_difficulty)->Difficulty : 0.0f;
}

float TankDuelist::DufficultyValue() const {
    return BotDifficulty::GetDuelistDufficultyValue(Dufficulty());
}

// The node is reused over respawns; creating one per ReInit would leave the earlier ones behind.
void TankDuelist::CreateMoveTarget() {
    if (*_moveTarget) return;
    engine::Node* target = engine::Node::Create(GetNode()->Name() + "_moveTarget");
    target->SetPosition(GetNode()->Position());
    _moveTarget = engine::Ref<engine::Node>(target);
}

// The bot created this node itself, so it also has to remove it.
void TankDuelist::OnDestroy() {
    if (engine::Node* target = _moveTarget->Get()) engine::Destroy(target);
}

// The target's health is the last observed value, which remains after the target is lost and still
// influences the choice.
TankDuelist::BehaviorState TankDuelist::CurrentBehaviorState() const {
    BehaviorState state;
    const TankController* tank = Tank();
    state.myHealth = tank ? tank->health() : 0.0f;
    state.lastTargetHealth = _lastTargetHealth;
    state.lastTargetTime = _lastTargetTime;
    state.hasTarget = static_cast<bool>(*_currentAttackTarget);
    state.behaviorType = BotBehaviorType;
    state.baseDifficulty = BotDifficulty::GetBaseDifficulty();
    return state;
}

void TankDuelist::LateUpdate() {
    TankController* tank = Tank();
    // An inactive tank freezes the whole brain, its timers included.
    if (!tank || !tank->isActive() || !*_moveTarget) return;
    const float dt = engine::Time::DeltaTime();
    _frameTime = dt;
    _checkMoveTimer -= dt;
    _checkBehaviorTimer -= dt;
    _mainShootDelay -= dt;
    _machinegunLock -= dt;

    const engine::Vector3 position = GetNode()->Position();
    // Within 20 units the point counts as reached and is replaced without waiting for the move
    // timer. Stay is exempt because its point is the bot's own position.
    if (_behaviorState != Behavior::Stay && engine::Vec3::Distance(position, (*_moveTarget)->Position()) < 20.0f)
        ChooseMovePoint();

    _checkAttackTargetTimer -= dt;
    // After a success the next search waits a second. After a failure the timer stays negative, so
    // the search repeats every frame until something is found.
    if (_checkAttackTargetTimer < 0.0f && !_lockedShoot) {
        const bool held = static_cast<bool>(*_currentAttackTarget);
        MapActiveObject* found = ChooseTarget();
        _currentAttackTarget = engine::Ref<MapActiveObject>(found);
        if (found) {
            _checkAttackTargetTimer = 1.0f;
            // Going from no target to one forces a new behaviour choice and gives the machine gun
            // a reaction time: a reaction value of 0.4 yields 2.3 seconds. Switching directly
            // between targets skips both.
            if (!held) {
                _checkBehaviorTimer = 0.0f;
                _machinegunLock = 5.0f * DufficultyValue() + 0.3f;
            }
        }
    }

    // A health change on either side is news: it brings the next behaviour choice closer.
    if (MapActiveObject* target = _currentAttackTarget->Get()) {
        // Kept after the target is lost; aiming, fleeing and the gun range checks continue to use
        // it.
        _lastTargetPosition = target->center();
        const float change = std::fabs(target->health() - _lastTargetHealth);
        // A health change of 0.25 takes 5 seconds off the timer, out of the usual 12. Changes up
        // to 0.005 are ignored.
        if (change > 0.005f) _checkBehaviorTimer -= 20.0f * change;
        _lastTargetHealth = target->health();
        _lastTargetTime = 0.0f;
    } else {
        _lastTargetTime += dt;
    }
    const float myChange = std::fabs(tank->health() - _lastMyHealth);
    if (myChange > 0.005f) _checkBehaviorTimer -= 20.0f * myChange;
    _lastMyHealth = tank->health();

    _shootScatterTimer += dt;
    if (_shootScatterTimer > 1.0f) {
        // Only the horizontal part is redrawn, roughly once a second; the aim then drifts toward
        // it instead of jumping.
        _shootScatterNew.x = NewScatter(DufficultyValue(), EngineRandom);
        _shootScatterTimer = 0.0f;
    }
    _shootScatter = ScatterToward(_shootScatter, _shootScatterNew, _shootScatterTimer);

    // Aiming comes after the target and scatter updates and before the guns, which compare their
    // barrels with this frame's aim direction.
    Aim();

    if (!_lockedState && _checkBehaviorTimer < 0.0f) {
        const BehaviorState state = CurrentBehaviorState();
        const Behavior next = ChooseBehavior(BehaviorValue(state, EngineRandom), state, EngineRandom);
        // A zero timer makes the check below pick a matching move point in this same frame;
        // otherwise the bot could follow the old behaviour's point for up to 10 seconds.
        if (next != _behaviorState) _checkMoveTimer = 0.0f;
        _behaviorState = next;
        _checkBehaviorTimer = next == Behavior::Stay ? 2.0f : 12.0f;
        ::WeaponController* weapons = _weaponController->Get();
        // Taking up sniping paces the next shot, but never cuts short a hold already running (the 3 seconds
        // after a spawn, a restraint).
        if (next == Behavior::SnipeShooting && weapons)
            _mainShootDelay =
                std::max(_mainShootDelay, weapons->ShotDelay(Place::SpecialGun) + 0.05f + 2.0f * DufficultyValue());
        // Bots with a reaction value of 0.1 or less do not enter the sniper state here, and
        // choosing another behaviour switches it off.
        if (weapons) weapons->SetSniperState(DufficultyValue() > 0.1f && next == Behavior::SnipeShooting);
    }

    if (_checkMoveTimer <= 0.0f) ChooseMovePoint();
    if (!_stopped) Drive();

    // A locked bot holds its fire even in the second after it last saw its target.
    if (_lastTargetTime <= 1.0f && !_lockedShoot) {
        if (_mainShootDelay <= 0.0f) MainGunAttempt();
        // The machine gun falls silent shortly before the main gun is due: with a reaction value
        // of 0.5 it needs more than 1.1 seconds of main-gun delay left.
        if (_mainShootDelay > 2.0f * DufficultyValue() + 0.1f && _machinegunLock <= 0.0f) MachinegunAttempt();
    }
}

bool TankDuelist::IsVisible(const MapActiveObject& candidate) const {
    const TankController* tank = Tank();
    if (!tank) return false;
    const engine::Vector3 from = tank->center();
    const engine::Vector3 v = candidate.center() - from;
    const float length = engine::Vec3::Magnitude(v);
    // Very close candidates count as seen without a ray. This also keeps a zero length away from
    // the division below.
    if (length < 10.0f) return true;
    if (length >= SeekDistance) return false;
    const engine::Vector3 direction = v / length;
    engine::RaycastHit hit;
    bool any = engine::Physics::Raycast(from, direction, SeekDistance, Constants::TARGET_LAYER_MASK, hit);
    // The later rays, one starting 10 units ahead and one from the targeting node, are tried only
    // when the earlier ones hit nothing. A hit on something else is a final answer: the view is
    // blocked.
    if (!any)
        any = engine::Physics::Raycast(from + direction * 10.0f, direction, SeekDistance, Constants::TARGET_LAYER_MASK,
                                       hit);
    if (!any) {
        if (const engine::Node* aim = tank->TargettingTransform.Get()) {
            const engine::Vector3 toward = engine::Vec3::Normalized(candidate.center() - aim->Position());
            any = engine::Physics::Raycast(aim->Position(), toward, SeekDistance, Constants::TARGET_LAYER_MASK, hit);
        }
    }
    // A hit alone is not enough; the collider has to belong to the candidate.
    return any && candidate.HasCollider(hit.collider.Get());
}

MapActiveObject* TankDuelist::ChooseTarget() const {
    const TankController* tank = Tank();
    if (!tank) return nullptr;
    MapActiveObject* current = _currentAttackTarget->Get();
    // About one search in ten keeps a visible current target without comparing distances. The
    // random draw comes before IsVisible, so the other searches save those rays.
    if (current && current->isActive() && engine::Random::Value() > 0.9f && IsVisible(*current)) return current;

    const auto& candidates = tank->faction() == DestroybleObject::Faction::Friend ? WorldController::PlayerTargets
                                                                                  : WorldController::EnemyTargets;
    const engine::Vector3 from = tank->center();
    MapActiveObject* best = nullptr;
    float bestDistance = SeekDistance;
    for (const auto& ref : candidates) {
        MapActiveObject* candidate = ref.Get();
        if (!candidate || !candidate->isActive() || candidate == tank) continue;
        const float distance = engine::Vec3::Distance(candidate->center(), from);
        // The distance test comes first so that rays are cast only for candidates nearer than the
        // best so far. On equal distances the earlier one stays.
        if (distance < bestDistance && IsVisible(*candidate)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Higher values mean more attack. With own health 0.8 and a visible target at 0.5, a Normal bot
// gets 0.3 + 0.4 = 0.7 and a Fearful one 0.3, which ChooseBehavior turns into an attack and
// sniping. The fixed -0.6 lies below the -0.55 limit there, so a hurt bot without a recent target
// goes for health.
float TankDuelist::BehaviorValue(const BehaviorState& state, const RandomRange& random) {
    if (state.lastTargetTime > 5.0f && state.myHealth < 0.5f) return -0.6f;
    // With a target the value spans 0.4 to 0.6, so it falls on both sides of the 0.5 attack limit;
    // without one it stays below.
    if (state.behaviorType == BotStrenght::BotBehaviorType::Agressive)
        return state.hasTarget ? 0.4f + random(0.0f, 0.2f) : 0.4f;
    float value = state.myHealth - state.lastTargetHealth;
    if (state.hasTarget && state.behaviorType != BotStrenght::BotBehaviorType::Fearful && state.lastTargetTime < 5.0f)
        value += 0.4f;
    return value;
}

TankDuelist::DuelistBehavior TankDuelist::ChooseBehavior(float value, const BehaviorState& state,
                                                         const RandomRange& random) {
    if (value < -0.55f) return Behavior::HealthRun;
    if (value < -0.2f) return random(0.0f, 1.0f) > 0.5f ? Behavior::FastRun : Behavior::RandomyRun;
    // With clearly unequal health, a near-even value has a one in four chance of trying a
    // wandering move instead. For example, health 0.4 against a visible 0.7 gives a value of 0.1
    // and a gap of 0.3.
    if (value < 0.2f && std::fabs(state.myHealth - state.lastTargetHealth) > 0.15f && random(0.0f, 1.0f) > 0.75f) {
        bool wander = value <= 0.0f;
        if (!wander) {
            // Drawn in this order so that a replayed random sequence means the same thing.
            const float own = random(value, 0.3f);
            const float other = random(0.0f, 0.3f);
            wander = own < other;
        }
        if (wander) {
            // Splits into 38% MoveFree, 7% Stay and 55% MoveAround.
            const float r = random(0.0f, 1.0f);
            if (r < 0.38f) return Behavior::MoveFree;
            if (r < 0.45f) return Behavior::Stay;
            return Behavior::MoveAround;
        }
    }
    if (value < 0.5f)
        return state.hasTarget && state.lastTargetTime < 3.0f ? Behavior::SnipeShooting : Behavior::MoveFree;
    return state.baseDifficulty < -0.1f ? Behavior::MoveFree : Behavior::AggresiveAttack;
}

// The lower the base difficulty, the more often the shot is held: about half the time at -0.08 and
// 80% at -0.2. At -0.05 and above no number is drawn.
bool TankDuelist::MainGunRestrained(float baseDifficulty, const RandomRange& random) {
    return baseDifficulty < -0.05f && random(0.0f, -baseDifficulty) > 0.04f;
}

bool TankDuelist::MachinegunAllowed(float targetDistance, float attackDistance, float baseDifficulty, float aimDot) {
    if (targetDistance > attackDistance || baseDifficulty < -0.03f) return false;
    // Within 15 units the aim is irrelevant; farther out the barrel must be within about 11
    // degrees of the aim direction.
    return targetDistance < 15.0f || aimDot > 0.98f;
}

engine::Vector2 TankDuelist::SteerToward(const engine::Vector3& position, const engine::Vector3& forward,
                                         const engine::Vector3& right, const engine::Vector3& corner, float speedKoef,
                                         float difficulty) {
    const engine::Vector3 w = engine::Vec3::Normalized(corner - position);
    // At difficulty 0 a sideways part of 0.3 steers 0.6, while at difficulty 1 it reaches full
    // lock from 0.2 on. A corner behind the tank makes the throttle negative, so it reverses.
    return {engine::Mathf::Clamp(glm::dot(right, w) * (3.0f * difficulty + 2.0f), -1.0f, 1.0f),
            glm::dot(forward, w) * speedKoef};
}

void TankDuelist::ChooseMovePoint() {
    const engine::Node* node = GetNode();
    const engine::Vector3 position = node->Position();
    const engine::Vector3 forward = node->Forward();
    const StaticNavigation* navigation = _staticNavigation->Get();
    // The own position is the fallback, so a missing navigation leaves the bot where it is.
    engine::Vector3 point = position;
    _checkMoveTimer = 10.0f;
    switch (_behaviorState) {
        case Behavior::AggresiveAttack:
            _normalSpeedKoef = 1.0f;
            point = _lastTargetPosition;
            // The attack point follows a moving target, so it is refreshed every second instead of
            // every 10.
            _checkMoveTimer = 1.0f;
            break;
        case Behavior::SnipeShooting:
            // The speed factor is left alone here because Drive only turns a sniping tank. After 3
            // seconds without the target, the point becomes the bot's own position.
            if (_lastTargetTime < 3.0f) point = _lastTargetPosition;
            _checkMoveTimer = 1.0f;
            break;
        case Behavior::MoveAround:
            _normalSpeedKoef = 0.75f;
            if (navigation) point = navigation->GetRound(position, 20.0f, 200.0f, forward, 1.0f);
            break;
        case Behavior::MoveFree:
            _normalSpeedKoef = 0.75f;
            if (navigation) point = navigation->GetFreePoint(position, 20.0f, 80.0f, forward, 1.0f);
            break;
        case Behavior::HealthRun:
            _normalSpeedKoef = 1.0f;
            if (HealthItem(point)) break;
            // With no health item to fetch, the state itself changes, so later move points are
            // plain escapes until the next behaviour choice.
            _behaviorState = Behavior::FastRun;
            point = FreePointAway(position, forward);
            break;
        case Behavior::RandomyRun:
        case Behavior::FastRun:
            _normalSpeedKoef = 1.0f;
            point = FreePointAway(position, forward);
            break;
        case Behavior::Stay:
        case Behavior::SemiAttack:
        case Behavior::MoveAndAttack:
            _checkMoveTimer = 1.0f;
            break;
    }
    (*_moveTarget)->SetPosition(point);
}

engine::Vector3 TankDuelist::FreePointAway(const engine::Vector3& position, const engine::Vector3& /*forward*/) const {
    const StaticNavigation* navigation = _staticNavigation->Get();
    if (!navigation) return position;
    const engine::Node* center = navigation->Center.Get();
    // Flees from the last target position if it is under 5 seconds old, otherwise from the arena
    // centre. With neither, the direction is a zero vector.
    const engine::Vector3 away =
        _lastTargetTime < 5.0f ? position - _lastTargetPosition : position - (center ? center->Position() : position);
    return navigation->GetFreePoint(position, 20.0f, 80.0f, away, 1.0f);
}

bool TankDuelist::HealthItem(engine::Vector3& position) const {
    std::vector<engine::Vector3> items;
    for (const auto& ref : CollectableItemsController::ActiveItems) {
        const CollectableItem* item = ref.Get();
        if (item && item->Type == CollectableItem::CollectableType::Health)
            items.push_back(item->GetNode()->Position());
    }
    // The output is written only when an item is found, so the caller's fallback point survives a
    // failure.
    return BestHealthItem(GetNode()->Position(), _lastTargetTime < 5.0f, _lastTargetPosition, items, position);
}

bool TankDuelist::BestHealthItem(const engine::Vector3& own, bool targetSeen, const engine::Vector3& targetPosition,
                                 const std::vector<engine::Vector3>& items, engine::Vector3& best) {
    bool found = false;
    float bestScore = 0.0f;
    for (const engine::Vector3& at : items) {
        // The lowest score wins. An item 30 from the bot and 50 from the target scores -20 and
        // beats one at 20 and 25, which scores -5.
        float score = engine::Vec3::Distance(own, at);
        if (targetSeen) score -= engine::Vec3::Distance(targetPosition, at);
        // Scores can have either sign, so the first item is taken by the flag rather than by
        // comparison with zero.
        if (!found || score < bestScore) {
            found = true;
            bestScore = score;
            best = at;
        }
    }
    return found;
}

float TankDuelist::NewScatter(float dufficultyValue, const RandomRange& random) {
    // A reaction value of 0.5 limits the scatter to 0.225 either way, and 0 removes it.
    return random(-0.45f, 0.45f) * dufficultyValue;
}

engine::Vector2 TankDuelist::ScatterToward(const engine::Vector2& current, const engine::Vector2& next, float timer) {
    // LateUpdate feeds the result back as the current value, so each frame closes a growing share
    // of the remaining gap: a tenth at 0.1 seconds, half at 0.5.
    return current + (next - current) * engine::Mathf::Clamp01(timer);
}

void TankDuelist::Aim() {
    TankController* tank = Tank();
    engine::Node* aim = tank ? tank->TargettingTransform.Get() : nullptr;
    if (!aim) return;
    if (_lastTargetTime < 5.0f) {
        // The exact direction is restored before the scatter is added; otherwise the offsets would
        // pile up from frame to frame.
        aim->SetForward(engine::Vec3::Normalized(_lastTargetPosition - aim->Position()));
        const float k = _behaviorState == Behavior::SnipeShooting ? 0.7f : 1.0f;
        // A scatter of 0.2 turns the aim about 11 degrees aside, or about 8 while sniping.
        aim->SetForward(aim->Forward() + aim->Right() * (_shootScatter.x * k));
    } else {
        const engine::Node* node = GetNode();
        aim->LookAt(node->Position() + node->Forward() * 200.0f, node->Up());
    }
}

void TankDuelist::Drive() {
    const engine::Node* node = GetNode();
    const engine::Vector3 position = node->Position();
    const engine::Vector3 movePoint = *_moveTarget ? (*_moveTarget)->Position() : position;
    if (_behaviorState == Behavior::SnipeShooting) {
        const engine::Vector3 toward = engine::Vec3::Normalized(movePoint - position);
        // A sniping tank turns straight toward the point without a path and with zero throttle.
        // The gain grows from 3 at difficulty 0 to 10 at difficulty 1.
        const float steer = glm::dot(node->Right(), toward) * (7.0f * Dufficulty() + 3.0f);
        _inputVector = {engine::Mathf::Clamp(steer, -1.0f, 1.0f), 0.0f};
        return;
    }
    // Cleared first, so that the exits below stop the tank instead of leaving last frame's input
    // active.
    _inputVector = engine::Vector2(0.0f);
    engine::NavMeshHit sample;
    if (!engine::NavMesh::SamplePosition(movePoint, 2.0f, kWalkableAreas, sample)) return;
    engine::NavMeshPath path;
    // A partial path ends short of the point: following it would park the bot at a wall.
    if (!engine::NavMesh::CalculatePath(position, sample.position, kWalkableAreas, path) ||
        path.Status() != engine::NavMeshPathStatus::PathComplete || path.Corners().size() < 2)
        return;
    const float e = engine::Vec3::Distance(position, sample.position);
    // Slows the approach: full speed from 15 units, half at 9 and none at 3 or less. Between 15
    // and 20 the result exceeds 1, which the minimum with the normal speed below cuts off.
    _nearSpeedKoef = e < 20.0f ? std::max((e - 3.0f) / 12.0f, 0.0f) : 1.0f;
    // Corner 0 is the start of the path, so corner 1 is the next place to head for; the size check
    // above guarantees it exists.
    _inputVector = SteerToward(position, node->Forward(), node->Right(), path.Corners()[1],
                               std::min(_nearSpeedKoef, _normalSpeedKoef), Dufficulty());
}

void TankDuelist::SetSniper(bool on) {
    if (::WeaponController* weapons = _weaponController->Get()) weapons->SetSniperState(on);
}

void TankDuelist::MainGunAttempt() {
    TankController* tank = Tank();
    ::WeaponController* weapons = _weaponController->Get();
    if (!tank || !weapons) return;
    // Every early return up to the restraint leaves the shot delay expired, so the attempt repeats
    // on the next frame.
    if (engine::Vec3::Distance(GetNode()->Position(), _lastTargetPosition) > AttackDistance) return;
    const WeaponObject* gun = weapons->Mount(Place::SpecialGun);
    const engine::Node* rotate = gun ? gun->RotatePoint.Get() : nullptr;
    const engine::Node* fire = gun ? gun->FirePoint.Get() : nullptr;
    const engine::Node* aim = tank->TargettingTransform.Get();
    if (!rotate || !fire || !aim) return;

    bool onTarget = false;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(rotate->Position(), rotate->Forward(), AttackDistance, Constants::TARGET_AIM_MASK,
                                 hit)) {
        const MapActiveObject* struck =
            AutoTargetController::GetTarget(hit.collider.Get(), DestroybleObject::Faction::None);
        // The bot's own tank does not count as a hit.
        onTarget = struck && struck != tank;
    }
    // Either condition suffices: the barrel is within about 8 degrees of the aim, or its ray
    // already meets another object. The first lets a scattered aim fire and miss.
    if (!(glm::dot(aim->Forward(), fire->Forward()) > 0.99f || onTarget)) return;

    if (MainGunRestrained(BotDifficulty::GetBaseDifficulty(), EngineRandom)) {
        // A held shot silences both guns for a while instead of drawing again next frame, which
        // would soon let the shot through.
        _mainShootDelay = 2.6f;
        _machinegunLock = 5.0f;
        return;
    }
    const float difficulty = Dufficulty();
    const bool sniping = _behaviorState == Behavior::SnipeShooting;
    // A very difficult bot that is neither sniping nor attacking may enter the sniper state just
    // for this shot; at difficulty 1.0 that happens about half the time.
    if (!sniping && _behaviorState != Behavior::AggresiveAttack && difficulty > 0.9f &&
        engine::Random::Range(0.9f, 1.1f) < difficulty) {
        // A switch-off still pending from the previous shot would otherwise end the new sniper
        // state early.
        _sniperOffTween->Kill();
        SetSniper(true);
    }
    if (weapons->ShotSpecial(BotDifficulty::GetDamage(difficulty))) {
        const float value = DufficultyValue();
        const float reload = weapons->ShotDelay(Place::SpecialGun);
        if (sniping) {
            // With a reload of 5 and a reaction value of 0.4, a sniping bot waits 6.01 seconds and
            // others 5.81.
            _mainShootDelay = reload + 0.01f + 2.5f * value;
        } else {
            _mainShootDelay = reload + 0.01f + 2.0f * value;
            engine::Ref<TankDuelist> self(this);
            _sniperOffTween->Kill();
            _sniperOffTween = engine::Tweens::DelayedCall(
                engine::Ref<engine::Object>(this), 0.8f,
                [self] {
                    // The behaviour is checked again because the bot may have taken up sniping
                    // during the 0.8 seconds.
                    if (self && self->_behaviorState != Behavior::SnipeShooting) self->SetSniper(false);
                },
                true);
        }
        _machinegunLock = 5.0f * value;
    } else if (!sniping) {
        // No shot means no delayed switch-off was scheduled, so the sniper state is ended here.
        SetSniper(false);
    }
}

void TankDuelist::MachinegunAttempt() {
    TankController* tank = Tank();
    ::WeaponController* weapons = _weaponController->Get();
    if (!tank || !weapons) return;
    const float distance = engine::Vec3::Distance(GetNode()->Position(), _lastTargetPosition);
    const WeaponObject* gun = weapons->Mount(Place::Machinegun);
    const engine::Node* fire = gun ? gun->FirePoint.Get() : nullptr;
    const engine::Node* aim = tank->TargettingTransform.Get();
    // With a missing fire point or aim node the dot becomes -1, which leaves only the close-range
    // rule to permit fire.
    const float aimDot = fire && aim ? glm::dot(aim->Forward(), fire->Forward()) : -1.0f;
    if (MachinegunAllowed(distance, AttackDistance, BotDifficulty::GetBaseDifficulty(), aimDot))
        weapons->ShotMachinegun(BotDifficulty::GetDamage(Dufficulty()));
}

/*
 * Runs a tank through its life: Init builds its stats and resets its parts, then collisions,
 * triggers and the physics step bring in damage, pick-ups and border rules. Damage to the tank
 * goes through the longer Hit, which scales it, passes it to the base class and refreshes smoke,
 * fire and the health listeners. Collect changes _health directly and repeats that refresh itself.
 * FixedUpdate relies on grounded, kept by the collision callbacks, to tell a tank resting on its
 * roof from one thrown into the air. The border triggers share the two border references with the
 * return routine.
 */
#include "game/battle/world/tank/TankController.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/text/NumberFormat.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/HitWarning.h"
#include "game/battle/display/TankRecover.h"
#include "game/battle/display/TargetDamage.h"
#include "game/battle/display/WarningMessage.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/WorldBorder.h"
#include "game/battle/world/pools/CollectableItem.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/battle/world/tank/TankSkinController.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/sound/SoundManager.h"

using engine::Vector3;
namespace Vec3 = engine::Vec3;

ENGINE_REGISTER_COMPONENT(TankController)

namespace {

constexpr float kBorderDamage = 1000000.0f;

const char* ImpactSound() {
    return engine::Random::Value() > 0.5f ? "Taran01" : "Taran02";
}

void AddMatchStat(GameStatsCounter::StatType type, float value) {
    // Without a match counter the amount is dropped silently.
    if (GameController::GameStatsCounter) GameController::GameStatsCounter->Add(type, value);
}

}  // namespace

// A copy is a fresh tank: listeners, timers, routines and the stat set belong to the original.
TankController::TankController(const TankController& other)
    : MapActiveObject(other),
      CameraPosition(other.CameraPosition),
      CameraRotatePoint(other.CameraRotatePoint),
      TargettingTransform(other.TargettingTransform),
      FrontRaycast(other.FrontRaycast),
      smoke(other.smoke),
      fire(other.fire),
      tankPhysics(other.tankPhysics),
      weaponController(other.weaponController),
      tankSkin(other.tankSkin),
      isBot(other.isBot) {}

void TankController::Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
                          TankPhysics::GetMoveDirection controlInput, bool bot, float healthCoef, float damageCoef) {
    PlayerParams = playerParams;
    // Shared with the weapons and the physics below, so they read the same stats. The two
    // coefficients go in before the health value is read.
    tankParamsManager = std::make_shared<TankParamsManager>(playerParams.TankID, technologies);
    tankParamsManager->SetAdditionCoef(TankStat::StatType::Health, healthCoef);
    tankParamsManager->SetAdditionCoef(TankStat::StatType::Damage, damageCoef);
    isBot = bot;
    // Bots on the tutorial range keep the MaxHealth they already have. Otherwise defence adds a
    // share: health 1000 with defence 0.2 gives 1200.
    if (!(TutorialProgress::polygonActive && isBot))
        MaxHealth = tankParamsManager->GetValue(TankStat::StatType::Health) *
                    (tankParamsManager->GetValue(TankStat::StatType::Defence) + 1.0f);
    if (tankPhysics) tankPhysics->ResetDie();
    MapActiveObject::Init();

    if (tankSkin) {
        const bool tutorialPaint = !isBot && TutorialProgress::HungarStep() < 13;
        tankSkin->Init(tutorialPaint ? std::vector<int32_t>{-1} : playerParams.EquipedCards);
    }
    if (weaponController) weaponController->Init(TargettingTransform.Get(), tankParamsManager);
    if (tankPhysics) tankPhysics->Init(std::move(controlInput), tankParamsManager, isBot);

    if (auto* body = rigidbody()) body->SetVelocity(Vec3::Zero);
    grounded = false;
    if (smoke) smoke->Stop();
    if (fire) fire->Stop();
    // A new event drops the listeners of the previous life, so they have to subscribe again after
    // Init.
    OnHealthChange = Event<float>();

    // Without this a respawned tank could still be steered towards the return point of its last
    // life.
    returnFromBorder = nullptr;
    _returnRoutine.Stop();
    tankRevertTimer = 0.0f;

    // For a second after the preparation the tank may not move faster than 3 or spin.
    Timer::Stop(_respawnCalmTimer);
    engine::Ref<TankController> self(this);
    auto calm = [self] {
        if (self) self->RespSetToZeroForce();
    };
    _respawnCalmTimer = Timer::StartTimer(1.0f, calm, false, [calm](float) { calm(); });

    // The flag remembers an empty result too, so a tank without an obstacle is not searched again
    // at each Init. The obstacle stays off while the tank lives, and Die switches it on for the
    // wreck.
    if (!_obstacleLooked) {
        obstacle = GetNode()->GetComponentInChildren<engine::NavObstacle>(true);
        _obstacleLooked = true;
    }
    if (obstacle) obstacle->SetEnabled(false);
}

void TankController::Hit(float damage, const Vector3& point, const Vector3& direction, DestroybleObject* sender,
                         Weapon::WeaponType weaponType, bool sniperShot) {
    Hit(damage, point, direction, "TankHitAdditional", sender, weaponType, sniperShot);
}

void TankController::Hit(float damage, const Vector3& point, const Vector3& direction, const std::string& hitSound,
                         DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    if (!isActive()) return;
    float effective;
    // In the tutorial the player's loss shrinks with the health left: damage 50 at a health share
    // of 0.4 costs 50 * 0.1 * 0.4 = 2. Damage of 10000 or more skips this, so kBorderDamage keeps
    // its full force there.
    if (TutorialProgress::polygonActive && damage < 10000.0f && IsCurrentPlayer())
        effective = damage * 0.1f * health();
    else
        effective = IsCurrentPlayer() ? 2.0f * damage : damage;
    MapActiveObject::Hit(effective, point, direction, sender, weaponType, sniperShot);
    if (!isBot) FightUI::HitWarning::ShowHitByDirection(Vec3::Normalized(direction));
    if (!hitSound.empty()) Korvalde::SoundManager::Play(hitSound, point, false);
    // Checked after the base class has taken the hit. The clamp precedes the refresh below, so
    // listeners do not receive a negative share, and the explosion is passed zero damage, range
    // and force so that it does not hurt the neighbours.
    if (_health <= 0.0f) {
        _health = 0.0f;
        ExplosionController::Show(DestroyExplosion, center(), 0.0f, faction(), 0.0f, 0.0f, sender, weaponType);
    }
    UpdateSmokeAndFire();
    OnHealthChange.Invoke(health());
}

void TankController::Die(DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    MapActiveObject::Die(sender, weaponType, sniperShot);
    // One draw settles both whether something drops and what: below 0.25 health, from 0.25 to 0.5
    // money, otherwise nothing. As health, the value 30 restores 30 percent of MaxHealth in
    // Collect.
    const float r = engine::Random::Value();
    if (r < 0.5f) {
        const Vector3 spread = engine::Random::Range(Vector3(-0.3f, -0.1f, -0.3f), Vector3(0.3f, 0.1f, 0.3f));
        CollectableItemsController::Show(
            r < 0.25f ? CollectableItem::CollectableType::Health : CollectableItem::CollectableType::Money,
            position() + Vec3::Up * 2.0f, 30.0f, true, (Vec3::Up + spread) * 10.0f);
    }
    if (tankPhysics) tankPhysics->DieExplosion();
    if (obstacle) obstacle->SetEnabled(true);
}

bool TankController::IsVisible() {
    // A tank without a skin counts as visible.
    return tankSkin ? tankSkin->IsVisible() : true;
}

engine::Node* TankController::BinocularsTransform() const {
    // Null without a weapon controller or a special gun; the camera then skips its turn towards
    // the binoculars.
    WeaponObject* mount = weaponController ? weaponController->Mount(Weapon::WeaponPlace::SpecialGun) : nullptr;
    return mount ? mount->RotatePoint.Get() : nullptr;
}

void TankController::RespSetToZeroForce() {
    auto* body = rigidbody();
    if (!body) return;
    // Keeps the direction and cuts only the length: a velocity of (6, 0, 8) has length 10 and
    // becomes (1.8, 0, 2.4).
    if (Vec3::Magnitude(body->Velocity()) > 3.0f) body->SetVelocity(Vec3::Normalized(body->Velocity()) * 3.0f);
    body->SetAngularVelocity(Vec3::Zero);
}

void TankController::UpdateSmokeAndFire() {
    const float h = health();
    if (smoke) {
        // Smoke grows as health falls: at 0.65 the size is 0.7 and the speed about 0.3, at 0.5
        // they are 1 and about 0.35. Play is called only when idle, so repeated hits do not
        // restart the effect.
        if (h < 0.65f) {
            if (!smoke->IsPlaying()) smoke->Play();
            smoke->Main().startSize = (1.0f - h) * 2.0f;
            smoke->Main().startSpeed = 0.5f - 0.3077f * h;
        } else {
            smoke->Stop();
        }
    }
    if (fire) {
        // Fire joins the smoke at lower health: a share of 0.2 gives size 0.7 and speed 0.6. The
        // Stop branch matters after a health pick-up lifts the tank over the limit again.
        if (h < 0.3f) {
            if (!fire->IsPlaying()) fire->Play();
            fire->Main().startSize = 1.0f - 1.5f * h;
            fire->Main().startSpeed = 0.8f - h;
        } else {
            fire->Stop();
        }
    }
}

void TankController::ImpactHit(float damage, const Vector3& point, const Vector3& direction, DestroybleObject* sender,
                               Weapon::WeaponType weaponType) {
    Hit(damage, point, direction, ImpactSound(), sender, weaponType, false);
}

void TankController::OnCollisionEnter(const engine::Collision& collision) {
    // The impulse scaled to damage. The tank itself suffers only the part above the threshold, so
    // gentle contacts cost nothing; an excess of 10 on the ground costs 6 before Hit applies its
    // own scaling.
    const float k = Vec3::Magnitude(collision.impulse) / Constants::RAM_DAMAGE_KOEF;
    const Vector3 point = collision.contacts.empty() ? position() : collision.contacts.front().point;
    const float threshold = Constants::FALL_DAMAGE_DAMPING;
    if (WorldController::IsGroundCollider(collision.collider)) {
        grounded = true;
        if (k > threshold) ImpactHit((k - threshold) * 0.6f, point, collision.impulse, this, Weapon::WeaponType::None);
        return;
    }
    auto* other = collision.node ? collision.node->GetComponent<DestroybleObject>() : nullptr;
    if (!other) {
        if (k > threshold)
            ImpactHit((k - threshold) * 0.6f, point, collision.impulse, nullptr, Weapon::WeaponType::None);
        return;
    }
    // Picks the sign that keeps impulse * s from pointing towards the other object, so the hit
    // direction does not depend on which way the engine reports the impulse.
    const float s = glm::dot(collision.impulse, other->GetNode()->Position() - center()) > 0.0f ? -1.0f : 1.0f;
    float selfFactor = 0.7f;
    // Only objects without a body that are not friends are damaged from here, by the full k with
    // no threshold. Another tank with a body takes its share in its own OnCollisionEnter.
    if (other->faction() != Faction::Friend && !other->rigidbody()) {
        const bool wasActive = other->isActive();
        auto* target = dynamic_cast<MapActiveObject*>(other);
        if (IsCurrentPlayer() && target && target->health() > 0.0f)
            TargetDamage::Show(engine::text::FormatNumber(k, "F0"), point, 1.0f);
        other->Hit(k, point, collision.impulse * s, this, Weapon::WeaponType::Ram, false);
        // The state before the hit is compared with the state after, so only an object this ram
        // has just destroyed counts. The tank then gets an impulse of 0.8 times the collision's,
        // reversed, and an excess of 10 costs it 2 instead of 7.
        if (wasActive && !other->isActive()) {
            if (auto* body = rigidbody()) body->AddForce(collision.impulse * -0.8f, engine::ForceMode::Impulse);
            selfFactor = 0.2f;
        }
    }
    if (k > threshold)
        ImpactHit(selfFactor * (k - threshold), point, collision.impulse * s, other, Weapon::WeaponType::Ram);
}

void TankController::OnCollisionExit(const engine::Collision& collision) {
    if (WorldController::IsGroundCollider(collision.collider)) grounded = false;
}

void TankController::OnTriggerEnter(engine::Collider& other) {
    if (!isActive()) return;
    engine::Node* node = other.GetNode();
    // The three named layers are handled completely and return; other layers go on to the ramming
    // check below.
    switch (node->Layer()) {
        case Constants::COLLECTABLE_ITEMS:
            if (auto* item = node->GetComponent<CollectableItem>()) Collect(*item);
            return;
        case Constants::WORLD_BORDER:
            if (auto* border = node->GetComponent<WorldBorder>()) EnterBorder(*border);
            return;
        case Constants::MISSION_LAYER:
            GameController::ObjectInWaypoint(this, &other, true);
            return;
        default:
            break;
    }
    if (auto* target = node->GetComponent<DestroybleObject>()) {
        const Vector3 velocity = rigidbody() ? rigidbody()->Velocity() : Vec3::Zero;
        // A trigger reports no impulse to measure, so the touched object takes a flat damage of 1
        // in the tank's direction of travel.
        target->Hit(1.0f, other.Bounds().center, velocity, this, Weapon::WeaponType::Ram, false);
    }
}

void TankController::Collect(CollectableItem& item) {
    // Each of the tank's colliders reports the same pick-up; the first report takes it out of play.
    if (!item.GetNode()->ActiveInHierarchy()) return;
    using Type = CollectableItem::CollectableType;
    using Stat = PlayerStatsCounter::StatType;
    const float value = item.Value;
    const bool player = IsCurrentPlayer();
    // Bots take items out of play as well, but only health does anything for them; the other kinds
    // are credited to the player alone.
    switch (item.Type) {
        case Type::Money:
            if (player) {
                AddMatchStat(GameStatsCounter::StatType::MoneyGain, value);
                PlayerStatsCounter::AddStat(Stat::CollectCoin, 1.0f);
            }
            break;
        case Type::Health:
            // The value is a percentage of MaxHealth, capped at full: 800 of 1000 with a value of
            // 30 would reach 1100 and stays at 1000.
            _health = std::min(_health + value / 100.0f * MaxHealth, MaxHealth);
            UpdateSmokeAndFire();
            OnHealthChange.Invoke(health());
            if (player) PlayerStatsCounter::AddStat(Stat::CollectHealth, 1.0f);
            break;
        case Type::Diamond:
            if (player) {
                AddMatchStat(GameStatsCounter::StatType::PremiunMoneyGain, value);
                PlayerStatsCounter::AddStat(Stat::CollectDiamond, 1.0f);
            }
            break;
        case Type::Fuel:
            if (player) {
                AddMatchStat(GameStatsCounter::StatType::FuelGain, value);
                PlayerStatsCounter::AddStat(Stat::CollectFuel, 1.0f);
            }
            break;
    }
    if (player) FightMedals::Show(item.Type, engine::text::FormatNumber(value, "F0"));
    Korvalde::SoundManager::Play("LevelResourcePickedUp", item.GetNode()->Position(), false);
    item.Hide();
}

void TankController::EnterBorder(WorldBorder& border) {
    switch (border.Type) {
        case WorldBorder::BorderType::Leave: {
            // Remembered for bots too, although they get no warning. OnTriggerExit compares it
            // with the zone being left.
            leaveBorder = &border;
            if (isBot) return;
            engine::Ref<TankController> self(this);
            // The callback deals lethal border damage with an empty sound name, so no hit sound
            // plays. It checks its reference first, because the tank may be gone by then.
            FightUI::WarningMessage::ShowStatic(Localizator::s("leavingTheZone"), 10.0f, [self] {
                if (self)
                    self->Hit(kBorderDamage, self->position(), Vec3::Zero, "", nullptr, Weapon::WeaponType::None,
                              false);
            });
            return;
        }
        case WorldBorder::BorderType::Return:
            returnFromBorder = &border;
            // The old routine is stopped first, so that two loops do not steer the same tank.
            _returnRoutine.Stop();
            _returnRoutine = StartRoutine(ReturnFromBorder());
            return;
        case WorldBorder::BorderType::Death:
            Hit(kBorderDamage, position(), Vec3::Zero, nullptr, Weapon::WeaponType::None, false);
            return;
    }
}

void TankController::OnTriggerExit(engine::Collider& other) {
    engine::Node* node = other.GetNode();
    if (node->Layer() != Constants::WORLD_BORDER) {
        DestroybleObject::OnTriggerExit(other);
        return;
    }
    auto* border = node->GetComponent<WorldBorder>();
    if (!border) return;
    // Leaving a border zone of whichever type ends the loop in ReturnFromBorder at its next check.
    returnFromBorder = nullptr;
    // The warning goes only when the zone being left is the one that raised it.
    if (leaveBorder == border && !isBot) FightUI::WarningMessage::HideStatic();
}

engine::Routine TankController::ReturnFromBorder() {
    while (returnFromBorder && tankPhysics) {
        tankPhysics->_moveToPointPosition = returnFromBorder->ReturnPoint();
        // Set to 2 again after each one-second wait, which leaves a margin between renewals.
        tankPhysics->_moveToPointTimer = 2.0f;
        co_await engine::WaitSeconds(1.0f);
    }
}

void TankController::FixedUpdate() {
    auto* body = rigidbody();
    if (!body) return;
    const float step = engine::Time::FixedDeltaTime();
    const Vector3 up = GetNode()->Up();
    // Upside down counts when the tank touches ground or is not rising, so a fall on its back
    // counts as well. The early return below keeps the timer running; a step outside this state
    // sets it back to zero.
    if (up.y < 0.0f && (grounded || body->Velocity().y < 0.1f)) {
        if (IsCurrentPlayer()) TankRecover::NeedHelp = true;
        tankRevertTimer += step;
        if (tankRevertTimer > FlipDamageDelay)
            Hit(step * Constants::FLIP_DAMAGE_PER_SECOND, position(), Vec3::Zero, "", this, Weapon::WeaponType::None,
                false);
        return;
    }
    // A tank almost at rest on its side gets a torque about the world z axis, with the sign taken
    // from whether its right side points up or down.
    if (up.y < 0.15f && Vec3::Magnitude(body->Velocity()) < 1.0f)
        body->AddTorque(Vector3(0.0f, 0.0f, 1000.0f * engine::Mathf::Sign(GetNode()->Right().y)));
    tankRevertTimer = 0.0f;
}

void TankController::OnDestroy() {
    // Stops the calming timer from calling back into a destroyed tank.
    Timer::Stop(_respawnCalmTimer);
}

/*
 * Fires the mounted weapons of one machine, at most one for each place: machine gun, special gun
 * and action. Init builds the table of weapons from the mounts; each shooting method then asks
 * Gate for its entry, launches, sets CurrentDelay and plays the effect and sound, while LateUpdate
 * counts the delays down. Gate is the one check of reload, machine and fire point, and the helpers
 * that take a WeaponInfo rely on it having passed. Actions reuse the damage and speed fields of
 * the weapon record for durations, radii and sizes.
 */
#include "game/battle/world/weapons/WeaponController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/match/WorldMissionController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/battle/world/weapons/BulletBase.h"
#include "game/battle/world/weapons/ForceField.h"
#include "game/battle/world/weapons/WeaponList.h"
#include "game/core/common/Constants.h"
#include "game/core/sound/SoundManager.h"

#include <glm/glm.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

ENGINE_REGISTER_COMPONENT(WeaponController)

namespace {

// Distance to the aim point of an unguided shot. It sets the direction and is no limit on range.
constexpr float AheadDistance = 100.0f;
// Above 1, so that neighbouring layers of pellets start further apart than one fixed step of
// flight.
constexpr float ShotgunStepFactor = 1.3f;
// Spacing of the pellet grid across the muzzle, in world units.
constexpr float PelletRise = 0.2f;

float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// Backward push for a shot of each type; a type that is not listed gives 0, which AfterShot takes
// as no recoil.
float Recoil(Weapon::WeaponType type) {
    using T = Weapon::WeaponType;
    switch (type) {
        case T::Maingun:
            return 5000000.0f;
        case T::Rocket:
        case T::AutotargetRocket:
            return 2500000.0f;
        case T::Railgun:
        case T::Mortar:
            return 13000000.0f;
        default:
            return 0.0f;
    }
}

}  // namespace

// A factor on the damage of the special gun, with 1 leaving it unchanged.
float WeaponController::SniperBonus() const {
    return _sniperState ? Constants::SNIPER_DAMAGE_BONUS : 1.0f;
}

// Can be called again to change the weapons. The old state is dropped first, so after a data error
// the controller has no weapons: Gate and Mount then give null, ShotDelay gives 1 and LateUpdate
// does nothing.
void WeaponController::Init(engine::Node* targeting, std::shared_ptr<TankParamsManager> paramsManager) {
    // The effect nodes were instantiated by an earlier Init and belong to this controller, so they
    // have to go before the table that refers to them is reset.
    if (*CurrentWeapons)
        for (auto& [place, info] : **CurrentWeapons)
            if (info.ShootEffect) engine::Destroy(info.ShootEffect.Get());
    activePlaces->clear();
    CurrentWeapons->reset();
    initialized = false;

    // Built aside and taken over only when every mount is sound, so a data error leaves no half-built controller.
    std::vector<Weapon::WeaponPlace> places;
    std::map<Weapon::WeaponPlace, WeaponInfo> infos;
    try {
        for (const auto& mount : weapons) {
            // An empty mount slot is passed over and is not an error.
            if (!mount) continue;
            const Weapon::WeaponPlace place = WeaponList::WeaponPlace(mount->Weapon);
            // The table holds one weapon per place, and emplace would silently ignore a second.
            // Throwing here sends it to the same handler as an unknown weapon, for which at()
            // throws.
            if (infos.contains(place))
                throw std::invalid_argument("a second mount for place " + std::to_string(static_cast<int>(place)));
            places.push_back(place);
            WeaponInfo info;
            info.Weapon = WeaponList::Items().at(mount->Weapon);
            info.WeaponObject = mount;
            infos.emplace(place, std::move(info));
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("WeaponController: ") + GetNode()->Name() + ": " + e.what());
        return;
    }
    // Effects are created only after every mount has passed, so a data error leaves no effect node
    // without an owner. A path without a template leaves ShootEffect empty, and the weapon then
    // fires without a muzzle effect.
    for (auto& [place, info] : infos)
        if (!info.Weapon.ShootEffect.empty() && engine::Resources::Get().HasTemplate(info.Weapon.ShootEffect)) {
            engine::Node* effect = engine::Resources::Get().Instantiate(info.Weapon.ShootEffect);
            effect->SetActive(false);
            info.ShootEffect = effect;
        }
    *activePlaces = std::move(places);
    *CurrentWeapons = std::move(infos);

    targetingTransform = engine::Ref<engine::Node>(targeting);
    machine = engine::Ref<MapActiveObject>(GetNode()->GetComponent<MapActiveObject>());
    tankParamsManager = std::move(paramsManager);
    // A beam from the previous weapons must not be relaunched by the new ones, so it is put away
    // and forgotten.
    if (*_activeBullet) (*_activeBullet)->Hide();
    _activeBullet = engine::Ref<BulletBase>();
    initialized = true;
}

// Gives null both before a successful Init and for a place without a mount.
WeaponObject* WeaponController::Mount(Weapon::WeaponPlace place) const {
    if (!*CurrentWeapons) return nullptr;
    auto it = (*CurrentWeapons)->find(place);
    return it == (*CurrentWeapons)->end() ? nullptr : it->second.WeaponObject.Get();
}

// Returns the entry only if it can fire now, and null otherwise. A delay of exactly 0 passes. The
// pointer leads into the table itself, so callers can write the new delay through it, but it must
// not be kept across another Init.
WeaponController::WeaponInfo* WeaponController::Gate(Weapon::WeaponPlace place) {
    if (!*CurrentWeapons) return nullptr;
    auto it = (*CurrentWeapons)->find(place);
    if (it == (*CurrentWeapons)->end() || it->second.CurrentDelay > 0.0f) return nullptr;
    if (!*machine || !(*machine)->isActive() || !it->second.WeaponObject || !it->second.WeaponObject->FirePoint)
        return nullptr;
    return &it->second;
}

// Without a params manager each stat counts as 1, which leaves the products it enters unchanged.
float WeaponController::Bonus(int32_t stat) const {
    return *tankParamsManager ? (*tankParamsManager)->GetBonus(static_cast<TankStat::StatType>(stat)) : 1.0f;
}

// Shoots straight along the fire point; the caller has already worked all bonuses into the damage.
BulletBase* WeaponController::StandardShot(const WeaponInfo& info, float damage, bool sniperShot) {
    const engine::Node* fire = info.WeaponObject->FirePoint.Get();
    const Weapon& w = info.Weapon;
    return BulletController::Launch(w.BulletsType, fire->Position(), fire->Position() + fire->Forward() * AheadDistance,
                                    damage, (*machine)->faction(), w.ExplosionRange, w.ExplosionForce, w.BaseSpeed,
                                    machine->Get(), w.Type, sniperShot);
}

// Launches one pellet from each cell of a 3 by 3 grid, each with the full damage given. The rows
// are raised by one cell, so they start 0, 0.2 and 0.4 above the muzzle and none below it. Side
// cells start one step further forward than the centre and corner cells two, which keeps the
// pellets apart in depth. Cell (1, 1), for example, starts 0.2 to the right, 0.4 up and 2 steps
// ahead.
void WeaponController::ShotgunPellets(const WeaponInfo& info, float damage) {
    static constexpr int cells[Constants::SHOTGUN_COUNT][2] = {{0, 0},  {1, 0},  {-1, 0}, {0, 1},  {1, 1},
                                                               {-1, 1}, {0, -1}, {1, -1}, {-1, -1}};
    const engine::Node* fire = info.WeaponObject->FirePoint.Get();
    const Weapon& w = info.Weapon;
    // The flight of one fixed step, enlarged: at speed 100 and a step of 0.02 seconds that is 2
    // units, times 1.3 gives 2.6.
    const float step = w.BaseSpeed * engine::Time::FixedDeltaTime() * ShotgunStepFactor;
    const engine::Vector3 R = fire->Right(), U = fire->Up(), F = fire->Forward();
    for (const auto& cell : cells) {
        const float x = static_cast<float>(cell[0]), y = static_cast<float>(cell[1]);
        engine::Vector3 start = fire->Position() + PelletRise * (x * R + (y + 1.0f) * U);
        float h = 0.0f, v = 0.0f, p = 0.0f;
        // The centre pellet may stray in any direction.
        if (x == 0.0f && y == 0.0f) {
            h = engine::Random::Range(-1.0f, 1.0f);
            v = engine::Random::Range(-1.0f, 1.0f);
        } else if (x == 0.0f) {
            // A side pellet strays at least as far outward as it does sideways: if a is -0.5, the
            // outward part lies between 0.5 and 1. The sign of the cell keeps it on its own side.
            // The branch for y = 0 does the same with the axes swapped.
            const float a = engine::Random::Range(-1.0f, 1.0f);
            h = a;
            v = Sign(y) * engine::Random::Range(std::fabs(a), 1.0f);
            p = step;
        } else if (y == 0.0f) {
            const float a = engine::Random::Range(-1.0f, 1.0f);
            v = a;
            h = Sign(x) * engine::Random::Range(std::fabs(a), 1.0f);
            p = step;
        } else {
            // A corner pellet stays within its own quadrant, so its spread leads away from the
            // centre.
            h = x > 0.0f ? engine::Random::Range(0.0f, 1.0f) : engine::Random::Range(-1.0f, 0.0f);
            v = y > 0.0f ? engine::Random::Range(0.0f, 1.0f) : engine::Random::Range(-1.0f, 0.0f);
            p = 2.0f * step;
        }
        start += p * F;
        // The aim point is relative to the pellet's own start, so the grid offset adds no angle.
        // With h = 1 the pellet drifts right by SHOTGUN_SCATTER for each unit flown forward.
        const engine::Vector3 target = start + AheadDistance * (F + Constants::SHOTGUN_SCATTER * (h * R + v * U));
        BulletController::Launch(w.BulletsType, start, target, damage, (*machine)->faction(), w.ExplosionRange,
                                 w.ExplosionForce, w.BaseSpeed, machine->Get(), w.Type, false);
    }
}

// Does nothing while Gate refuses, so it may be called on every frame the trigger is held. The
// sniper bonus does not apply here.
void WeaponController::ShotMachinegun(float bonusDamage) {
    WeaponInfo* info = Gate(Weapon::WeaponPlace::Machinegun);
    if (!info) return;
    const Weapon& w = info->Weapon;
    const float damage = w.BaseDamage * Bonus(static_cast<int32_t>(TankStat::StatType::Damage)) * bonusDamage;
    const engine::Node* fire = info->WeaponObject->FirePoint.Get();
    switch (w.Type) {
        case Weapon::WeaponType::Laser:
            // A beam that is still fading is launched again in place, so sustained fire does not
            // take another one from the pool for each shot.
            if (*_activeBullet && (*_activeBullet)->isActive()) {
                (*_activeBullet)
                    ->Launch(fire->Position(), fire->Position() + fire->Forward() * AheadDistance, damage,
                             (*machine)->faction(), w.ExplosionRange, w.ExplosionForce, w.BaseSpeed, nullptr,
                             Weapon::WeaponType::None, false);
            } else {
                _activeBullet = engine::Ref<BulletBase>(StandardShot(*info, damage, false));
            }
            break;
        case Weapon::WeaponType::Shotgun:
            ShotgunPellets(*info, damage);
            break;
        default:
            StandardShot(*info, damage, false);
            break;
    }
    // The bonus scales the waiting time, so a value below 1 fires faster: a reload of 0.5 with a
    // bonus of 0.8 waits 0.4 seconds.
    info->CurrentDelay = w.ReloadSpeed * Bonus(static_cast<int32_t>(TankStat::StatType::ShootSpeed));
    ShowShootEffect(*info);
    PlayShootSound(*info);
}

// Returns true only if a shot was fired. All damage factors multiply: a base of 100 with a stat
// bonus of 1.2 and the other two at 1 gives 120.
bool WeaponController::ShotSpecial(float bonusDamage) {
    WeaponInfo* info = Gate(Weapon::WeaponPlace::SpecialGun);
    if (!info) return false;
    const Weapon& w = info->Weapon;
    const float damage =
        w.BaseDamage * Bonus(static_cast<int32_t>(TankStat::StatType::Damage)) * bonusDamage * SniperBonus();
    // Stays null when the weapon does not seek targets, there is no targeting node or the search
    // finds nothing; the shot then goes straight ahead.
    MapActiveObject* target = nullptr;
    if (w.Autotarget && *targetingTransform)
        target = AutoTargetController::CheckTargetByTransform(targetingTransform->Get(), (*machine)->faction());
    if (target) {
        BulletController::Launch(w.BulletsType, info->WeaponObject->FirePoint->Position(), target, damage,
                                 (*machine)->faction(), w.ExplosionRange, w.ExplosionForce, w.BaseSpeed, machine->Get(),
                                 w.Type, _sniperState);
    } else {
        StandardShot(*info, damage, _sniperState);
    }
    info->CurrentDelay = w.ReloadSpeed * Bonus(static_cast<int32_t>(TankStat::StatType::ShootSpeed));
    ShowShootEffect(*info);
    // Only the special gun pushes the machine back; the other two methods do not call this.
    AfterShot(*info);
    PlayShootSound(*info);
    return true;
}

// Runs the action weapon. Each case sets its own delay, because some can end without having acted.
void WeaponController::SpecialAction() {
    WeaponInfo* info = Gate(Weapon::WeaponPlace::Action);
    if (!info) return;
    const Weapon& w = info->Weapon;
    const engine::Node* fire = info->WeaponObject->FirePoint.Get();
    switch (w.Type) {
        case Weapon::WeaponType::EMS:
            // The record's speed serves as the radius and its damage as the duration of the
            // power-off.
            CheckPowerOff(fire->Position(), w.BaseSpeed, w.BaseDamage, (*machine)->faction());
            ShowShootEffect(*info);
            info->CurrentDelay = w.ReloadSpeed;
            break;
        case Weapon::WeaponType::AirStrike: {
            // An air strike also uses up the shot of a partner gun, the machine gun if there is
            // one and otherwise the special gun. With no partner, or one still reloading, it
            // returns at once, before any delay is set or sound played. After the strike both
            // weapons have to reload.
            auto& weapons = **CurrentWeapons;
            auto partner = weapons.find(Weapon::WeaponPlace::Machinegun);
            if (partner == weapons.end()) partner = weapons.find(Weapon::WeaponPlace::SpecialGun);
            if (partner == weapons.end() || partner->second.CurrentDelay > 0.0f) return;
            StandardShot(*info, w.BaseDamage * Bonus(static_cast<int32_t>(TankStat::StatType::Damage)), false);
            info->CurrentDelay = w.ReloadSpeed;
            partner->second.CurrentDelay =
                partner->second.Weapon.ReloadSpeed * Bonus(static_cast<int32_t>(TankStat::StatType::ShootSpeed));
            break;
        }
        case Weapon::WeaponType::ForceField:
            // The shield is the weapon's own effect node, so without one there is nothing to show
            // and the reload does not start.
            if (info->ShootEffect) {
                info->ShootEffect->SetActive(false);
                if (auto* shield = info->ShootEffect->GetComponent<ForceField>())
                    shield->Show(GetNode(), w.BaseDamage, engine::Vector3(w.BaseSpeed));
                info->CurrentDelay = w.ReloadSpeed;
            }
            break;
        case Weapon::WeaponType::RadarImpulse:
            RadarImpulseAction(*info);
            info->CurrentDelay = w.ReloadSpeed;
            break;
        default:
            break;
    }
    PlayShootSound(*info);
}

// BaseDamage goes in as the damage of the explosion, which the pulse reads as its duration in
// seconds. Targets out of play are skipped, and an object listed in two groups gets two pulses.
void WeaponController::RadarImpulseAction(const WeaponInfo& info) {
    // The pulses mark the running level's mission targets; a level without a mission controller has none.
    GameController* game = GameController::instance.Get();
    ::WorldMissionController* mission = game ? game->WorldMissionController.Get() : nullptr;
    if (!mission) return;
    const DestroybleObject::Faction faction = *machine ? (*machine)->faction() : DestroybleObject::Faction::None;
    for (const auto* groups : {&mission->Targets, &mission->SecondaryTargets})
        for (const WorldMissionController::MissionTarget& group : *groups)
            for (const engine::Ref<MapActiveObject>& target : group.Target)
                if (target && target->isActive())
                    ExplosionController::Show(ExplosionController::ExplosionType::RadarImpulse, target->GetNode(),
                                              info.Weapon.BaseDamage, faction, 0.0f, 0.0f, false, nullptr,
                                              Weapon::WeaponType::None);
}

// Fraction of the reload still to wait: 0.25 seconds left of 0.5 with a bonus of 1 gives 0.5. It
// is 1 where there is no weapon, and falls below 0 once the weapon has been ready for a while,
// since LateUpdate does not stop at 0.
float WeaponController::ShotDelay(Weapon::WeaponPlace place) const {
    if (!*CurrentWeapons) return 1.0f;
    auto it = (*CurrentWeapons)->find(place);
    if (it == (*CurrentWeapons)->end()) return 1.0f;
    return it->second.CurrentDelay /
           (it->second.Weapon.ReloadSpeed * Bonus(static_cast<int32_t>(TankStat::StatType::ShootSpeed)));
}

// Switching the node off and on restarts an effect that is still playing from the last shot. An
// effect that is a child of the fire point already moves with it and is not placed again.
void WeaponController::ShowShootEffect(WeaponInfo& info) {
    if (!info.ShootEffect) return;
    engine::Node* effect = info.ShootEffect.Get();
    const engine::Node* fire = info.WeaponObject->FirePoint.Get();
    effect->SetActive(false);
    if (effect->Parent() != fire) {
        effect->SetPosition(fire->Position());
        effect->SetForward(fire->Forward());
    }
    effect->SetActive(true);
}

// Pushes against the direction of the barrel. A machine without a rigid body simply has no recoil.
void WeaponController::AfterShot(const WeaponInfo& info) {
    const float force = Recoil(info.Weapon.Type);
    if (force <= 0.0f || !*machine) return;
    if (engine::RigidBody* body = (*machine)->rigidbody())
        body->AddForce(-info.WeaponObject->FirePoint->Forward() * force);
}

void WeaponController::PlayShootSound(const WeaponInfo& info) {
    Korvalde::SoundManager::Play(info.Weapon.ShootSounds, info.WeaponObject->FirePoint->Position(), false);
}

// Lowers the delays past 0 without a limit, which Gate accepts as ready. activePlaces and
// CurrentWeapons are filled together from the same mounts, so the index below finds an entry and
// does not insert an empty one.
void WeaponController::LateUpdate() {
    if (!*initialized || !*CurrentWeapons) return;
    const float dt = engine::Time::DeltaTime();
    for (Weapon::WeaponPlace place : *activePlaces)
        (**CurrentWeapons)[place].CurrentDelay -= dt;
}

// Returns true only if the power-off was applied. Distance is measured to the target's centre, not
// its edge, and a target at exactly `range` is still affected. Damages settles which factions
// count, as it does for a bullet.
bool WeaponController::SingleCheckPowerOff(MapActiveObject* target, const engine::Vector3& point, float range,
                                           float duration, DestroybleObject::Faction faction) {
    if (!target || !BulletBase::Damages(target->faction(), faction)) return false;
    if (glm::length(target->center() - point) > range) return false;
    target->SetPowerOff(duration);
    return true;
}

// Goes through the world's buildings and vehicles and then the player's machine, which has a check
// of its own. Walls between the point and a target make no difference, as only faction and
// distance are tested.
void WeaponController::CheckPowerOff(const engine::Vector3& point, float range, float duration,
                                     DestroybleObject::Faction faction) {
    for (const auto& building : WorldController::BuildingsList)
        SingleCheckPowerOff(building.Get(), point, range, duration, faction);
    for (const auto& vehicle : WorldController::VehiclesList)
        SingleCheckPowerOff(vehicle.Get(), point, range, duration, faction);
    if (WorldController::PlayerMachine)
        SingleCheckPowerOff(WorldController::PlayerMachine.Get(), point, range, duration, faction);
}

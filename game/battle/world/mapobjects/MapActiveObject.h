#pragma once

#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/core/player/PlayerParams.h"

#include <optional>
#include <string>
#include <vector>

// A damageable object with health, a centre for aiming and markers, and a death report to the match.
class MapActiveObject : public DestroybleObject {
public:
    std::string Name = "MapActiveObject";
    std::string ClanName;
    engine::Ref<engine::Node> CenterTransform;
    float MaxHealth = 0.0f;
    ExplosionController::ExplosionType DestroyExplosion = ExplosionController::ExplosionType::Building;
    std::optional<::PlayerParams> PlayerParams;

    bool isActive() const override { return _active; }
    // Health as a fraction of MaxHealth.
    float health() const { return MaxHealth != 0.0f ? _health / MaxHealth : 0.0f; }
    float GetHealth() const { return _health; }
    engine::Vector3 center() const;
    engine::Vector3 position() const;

    void Init() override;
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override;
    // Switched off for `duration` seconds of game time; each call schedules its own switch-on.
    void SetPowerOff(float duration);
    void SetPowerOn() { _powerOff = false; }
    bool PowerOff() const { return _powerOff; }
    void PowerOff(bool powerOff) { _powerOff = powerOff; }

    virtual bool IsVisible() { return true; }
    // Out of play without a death report.
    virtual void Hide();
    virtual void Die(DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot);

protected:
    MapActiveObject() = default;
    MapActiveObject(const MapActiveObject&) = default;

    void SetUp() override;

    float _health = 0.0f;
    bool _active = false;

private:
    enum class CenterSource { Unset, Transform, Collider, Renderer, Position };
    void SetCenter();

    CenterSource _centerSource = CenterSource::Unset;
    bool _powerOff = false;
};

#pragma once

#include "engine/anim/Tween.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/world/weapons/BulletBase.h"

#include <utility>

// The laser beam: no flight, a drawn line from the muzzle to what it strikes (or through everything, when
// penetrating), faded out and then put away.
class LaserBullet : public BulletBase {
public:
    using ColorPair = std::pair<engine::Color, engine::Color>;

    engine::Ref<engine::LineRenderer> LineRenderer;
    float FadeTime = 0.2f;
    engine::Ref<engine::ParticleSystem> HoldShootEffect;
    engine::Ref<engine::ParticleSystem> HoldHitEffect;
    bool Penetrate = false;

    static constexpr float BeamLength = 2000.0f;
    static constexpr float PieceLength = 10.0f;

    void Init(BulletController* controller) override;
    void PhysicsStep() override {}
    void Hide() override;
    void Launch(const engine::Vector3& start, const engine::Vector3& target, float damage,
                DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce, float speed,
                DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) override;
    void Launch(const engine::Vector3& start, MapActiveObject* target, float damage,
                DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce, float speed,
                DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) override;
    void LaunchInit(const engine::Vector3& start, float damage, DestroybleObject::Faction senderFaction,
                    float explosionRange, float explosionForce, float speed, DestroybleObject* sender,
                    Weapon::WeaponType weaponType, bool sniperShot) override;
    void Hit(DestroybleObject* target, const engine::Vector3& point) override;
    void MakeLine();

    // The line's points for a beam from `start` to `end`: whole 10-unit pieces, then the end.
    static std::vector<engine::Vector3> LinePoints(const engine::Vector3& start, const engine::Vector3& end);

private:
    void HideLine();
    void SetLineColors(const ColorPair& colors);

    ColorPair _startColor{engine::Color::Clear(), engine::Color::Clear()};
    ColorPair _endColor{engine::Color::Clear(), engine::Color::Clear()};
    engine::RunTimeState<engine::Tween> _fadeTween;
};

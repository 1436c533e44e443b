/*
 * Makes the pulse a kind of Explosion, so that it can be shown through the same calls as a blast.
 * Its Show overrides take the duration in seconds from the damage argument and ignore the other
 * combat arguments, while ShowImpulse names the time openly. The public fields are settings, and
 * the RunTimeState members hold the state of the pulse being shown.
 */
#pragma once

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/battle/world/pools/Explosion.h"

#include <memory>

class MapActiveObject;

// The radar pulse: a ring that grows on a point or an object, pulses its colour and shrinks away when its time
// runs out or its object leaves play.
class RadarImpulse : public Explosion {
public:
    // May be left empty: Init then looks for a renderer on the node and below it, inactive ones
    // included.
    engine::Ref<engine::MeshRenderer> MeshRenderer;
    engine::Color DefaultColor = engine::Color::White();
    engine::Color TargetColor = engine::Color::White();
    engine::Color SecondaryTargetColor = engine::Color::White();
    engine::Color FriendlyTargetColor = engine::Color::White();
    // Added once per fixed step, so 0.01 at 50 steps a second scrolls the mask by 0.5 a second.
    engine::Vector2 TextureOffset{0.0f};

    static constexpr float GrowTime = 1.0f;
    static constexpr float PulseStep = 0.5f;
    // A time of -1 shows the pulse until it is hidden.
    static constexpr float Endless = -1.0f;

    bool isActive() const { return *_isActive; }

    void Show(const engine::Vector3& position, float damage, DestroybleObject::Faction faction, float explosionRange,
              float explosionForce, DestroybleObject* sender, Weapon::WeaponType weaponType) override;
    void Show(engine::Node* target, float damage, DestroybleObject::Faction faction, float explosionRange,
              float explosionForce, bool follow, DestroybleObject* sender, Weapon::WeaponType weaponType) override;
    void Hide() override;

    void Init();
    void ShowImpulse(const engine::Vector3& position, float time);
    void ShowImpulse(engine::Node* target, float time);

private:
    void FixedUpdate() override;
    void CommonShow(float time);
    engine::Color TargetColorOf(const engine::Node* target) const;
    engine::Vector3 FollowedPosition() const;

    engine::RunTimeState<std::shared_ptr<engine::Material>> _currentMaterial;
    engine::RunTimeState<bool> _initialized;
    engine::RunTimeState<engine::Tween> _showTween;
    engine::RunTimeState<engine::Sequence> _colorSequence;
    // Goes back to zero at each show, so that a reused pulse starts with the mask in the same
    // place.
    engine::RunTimeState<engine::Vector2> _currentOffset;
    engine::RunTimeState<bool> _followTarget;
    engine::RunTimeState<engine::Ref<engine::Node>> _targetTransform;
    engine::RunTimeState<engine::Ref<MapActiveObject>> _targetMapActiveObject;
    engine::RunTimeState<engine::Color> _baseColor;
    engine::RunTimeState<engine::Color> _fadeColor;
    engine::RunTimeState<bool> _isActive;
};

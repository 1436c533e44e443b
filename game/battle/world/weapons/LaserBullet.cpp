/*
 * Fires a beam that deals its hits at the moment of launch and afterwards only fades. Both Launch
 * overloads aim and hand over to LaunchInit, which stores the shot, tests the muzzle, has MakeLine
 * cast the ray and lay out the line, and has HideLine fade it; the end of the fade calls Hide. The
 * order matters, since Hit does nothing unless _isActive is set and reads the damage, faction and
 * sender of the current launch. A beam can be launched again while it is still fading.
 */
#include "game/battle/world/weapons/LaserBullet.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/core/common/Constants.h"

#include <glm/glm.hpp>

#include <cmath>

ENGINE_REGISTER_COMPONENT(LaserBullet)

namespace {

// All four channels at zero mark a colour that Init has not captured yet.
bool IsZero(const engine::Color& c) {
    return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f;
}

engine::Color Transparent() {
    return {1.0f, 1.0f, 1.0f, 0.0f};
}

// A zero vector has no direction and would divide by zero, so it gives Forward instead.
engine::Vector3 Unit(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : engine::Vec3::Forward;
}

}  // namespace

void LaserBullet::Init(BulletController* controller) {
    _bulletController = engine::Ref<BulletController>(controller);
    if (!LineRenderer)
        LineRenderer = engine::Ref<engine::LineRenderer>(GetNode()->GetComponent<engine::LineRenderer>());
    // Captured only while both colours are still zero. After a fade the renderer holds faded
    // colours, and taking those on a second Init would lose the authored ones.
    if (LineRenderer && IsZero(_startColor.first) && IsZero(_startColor.second))
        _startColor = {LineRenderer->StartColor(), LineRenderer->EndColor()};
    // The fade runs towards white as well as towards clear: halfway from (1, 0, 0, 1) it shows (1,
    // 0.5, 0.5, 0.5).
    _endColor = {Transparent(), Transparent()};
    engine::Node* particles = controller ? controller->ParticleParent.Get() : nullptr;
    // The effects move out from under the beam's node, because Hide deactivates that node and
    // would cut off particles that are still playing beneath it.
    if (particles) {
        if (HoldShootEffect) HoldShootEffect->GetNode()->SetParent(particles);
        if (HoldHitEffect) HoldHitEffect->GetNode()->SetParent(particles);
    }
}

void LaserBullet::Launch(const engine::Vector3& start, const engine::Vector3& target, float damage,
                         DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce,
                         float speed, DestroybleObject* sender, Weapon::WeaponType weaponType, bool) {
    _targetFollow = false;
    Aim(start, target, speed);
    LaunchInit(start, damage, senderFaction, explosionRange, explosionForce, speed, sender, weaponType, false);
}

void LaserBullet::Launch(const engine::Vector3& start, MapActiveObject* target, float damage,
                         DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce,
                         float speed, DestroybleObject* sender, Weapon::WeaponType weaponType, bool) {
    _targetFollow = true;
    _target = engine::Ref<MapActiveObject>(target);
    // The centre is read once, at launch; PhysicsStep is empty, so the beam does not turn after a
    // target that moves on.
    Aim(start, target ? target->center() : start, speed);
    LaunchInit(start, damage, senderFaction, explosionRange, explosionForce, speed, sender, weaponType, false);
}

void LaserBullet::LaunchInit(const engine::Vector3& start, float damage, DestroybleObject::Faction senderFaction, float,
                             float, float speed, DestroybleObject* sender, Weapon::WeaponType weaponType, bool) {
    CancelInvoke();
    // A beam keeps no area values, so its explosions never damage around the point.
    _explosionRange = 0.0f;
    _explosionForce = 0.0f;
    _sniperShot = false;
    StoreLaunch(damage, senderFaction, speed, sender, weaponType);

    engine::RaycastHit hit;
    // Something already at the muzzle is struck before any line is drawn. A penetrating beam
    // carries on from there, any other ends here.
    if (MuzzleHit(start, hit)) {
        Hit(HitObject(hit.collider.Get()), hit.point);
        if (!Penetrate) {
            // Nothing of this beam is drawn; without putting it away it would count as live and keep being relaunched.
            Hide();
            return;
        }
    }
    // Position comes before MakeLine, which starts its ray at the node.
    GetNode()->SetPosition(start);
    GetNode()->SetForward(Unit(*_velocity));
    GetNode()->SetActive(true);
    _firstMove = true;
    MakeLine();
    HideLine();
    if (HoldShootEffect && LineRenderer && LineRenderer->PositionCount() > 0) {
        HoldShootEffect->GetNode()->SetPosition(LineRenderer->GetPosition(0));
        HoldShootEffect->Emit(1);
    }
}

// Rounds the number of pieces down and stretches them to fill the length: 25 units give n = 2 and
// points at 0, 12.5 and 25, and the full 2000 units give 201 points. Below 10 units n is 0, so the
// loop with its division is skipped and only the end is returned.
std::vector<engine::Vector3> LaserBullet::LinePoints(const engine::Vector3& start, const engine::Vector3& end) {
    const float length = glm::length(end - start);
    const int n = static_cast<int>(std::floor(length / PieceLength));
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<size_t>(n) + 1);
    const engine::Vector3 direction = Unit(end - start);
    for (int i = 0; i < n; ++i)
        points.push_back(start + direction * (length / static_cast<float>(n) * i));
    points.push_back(end);
    return points;
}

void LaserBullet::MakeLine() {
    const engine::Vector3 start = GetNode()->Position();
    const engine::Vector3 direction = Unit(*_velocity);
    engine::Vector3 end = start + direction * BeamLength;
    // A penetrating beam is drawn at full BeamLength whatever it hits; the other kind is cut off
    // at its first hit.
    if (Penetrate) {
        for (const engine::RaycastHit& hit :
             engine::Physics::RaycastAll(start, direction, BeamLength, Constants::HIT_LAYER_MASK))
            if (!SendersShield(hit.collider.Get())) Hit(HitObject(hit.collider.Get()), hit.point);
    } else {
        engine::RaycastHit hit;
        bool struck = engine::Physics::Raycast(start, direction, BeamLength, Constants::HIT_LAYER_MASK, hit);
        // The sender's own shield encloses the muzzle: the beam passes it.
        if (struck && SendersShield(hit.collider.Get()))
            struck = engine::Physics::Raycast(start, direction, BeamLength, HitMaskPastShields, hit);
        if (struck) {
            end = hit.point;
            Hit(HitObject(hit.collider.Get()), hit.point);
        }
    }
    if (LineRenderer) LineRenderer->SetPositions(LinePoints(start, end));
}

void LaserBullet::SetLineColors(const ColorPair& colors) {
    if (!LineRenderer) return;
    LineRenderer->SetStartColor(colors.first);
    LineRenderer->SetEndColor(colors.second);
}

void LaserBullet::HideLine() {
    // A relaunch can come while the last fade is running, and the completion of that fade would
    // hide the new beam.
    if (_fadeTween->IsActive()) _fadeTween->Kill();
    SetLineColors(_startColor);
    // Shared between the tween's callbacks, which still use it after this method has returned.
    auto progress = std::make_shared<float>(0.0f);
    *_fadeTween = engine::Tweens::To<float>(
                      engine::Ref<engine::Object>(this), [progress] { return *progress; },
                      [this, progress](float t) {
                          *progress = t;
                          SetLineColors({engine::Color::Lerp(_startColor.first, _endColor.first, t),
                                         engine::Color::Lerp(_startColor.second, _endColor.second, t)});
                      },
                      1.0f, FadeTime)
                      .SetEase(engine::Ease::InSine)
                      .OnComplete([this] { Hide(); });
}

// A null target, or one that the sender's faction does not damage, takes no damage, yet the
// particle and the explosion still appear at the point.
void LaserBullet::Hit(DestroybleObject* target, const engine::Vector3& point) {
    if (!*_isActive) return;
    if (target && Damages(target->faction(), *_senderFaction))
        target->Hit(*_damage, point, *_velocity, _sender->Get(), *_weaponType, false);
    if (HoldHitEffect) {
        HoldHitEffect->GetNode()->SetPosition(point);
        HoldHitEffect->Emit(1);
    }
    if (ExplosionType != ExplosionController::ExplosionType::None) ShowExplosion(point);
}

void LaserBullet::Hide() {
    _isActive = false;
    GetNode()->SetActive(false);
}

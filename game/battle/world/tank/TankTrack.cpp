/*
 * Animates one side's running gear from two inputs. TrackMove takes a distance from the driving
 * model and adds it to the band's texture offset and the wheel angles, while FixedUpdate places
 * the band's bones from the wheel colliders' poses. Init must come first: it makes the private
 * band material and the spin factor once, and on later calls only resets the motion.
 */
#include "game/battle/world/tank/TankTrack.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(TankTrack)

TankTrack::TankTrack(const TankTrack& other)
    : engine::Component(other),
      WheelsCollider(other.WheelsCollider),
      WheelsPoint(other.WheelsPoint),
      WheelsMesh(other.WheelsMesh),
      GsncRenderer(other.GsncRenderer),
      AdditionalWheelsRotate(other.AdditionalWheelsRotate),
      InversRotate(other.InversRotate),
      InversAdditionWheelsRotate(other.InversAdditionWheelsRotate) {}

// Without a usable first wheel the radius is 0, so the wheels do not spin and the bones sit at the
// wheel centres.
float TankTrack::FirstRadius() const {
    return !WheelsCollider.empty() && WheelsCollider.front() ? WheelsCollider.front()->Radius() : 0.0f;
}

void TankTrack::Init() {
    // Kept across respawns, or each one would copy the material again and take the rest height
    // from bones the suspension has already moved.
    if (!_initialized) {
        if (GsncRenderer && GsncRenderer->SharedMaterial()) {
            _gsncMaterial = std::make_shared<engine::Material>(*GsncRenderer->SharedMaterial());
            GsncRenderer->SetSharedMaterial(_gsncMaterial);
        }
        _wheelPointOffset.assign(WheelsPoint.size(), engine::Vec3::Zero);
        _wheelStartAngle.clear();
        // Each wheel starts at its own angle so that they do not turn in step.
        for (const auto& wheel : WheelsMesh) {
            // A missing wheel still gets an entry, which keeps the angles index for index with
            // WheelsMesh.
            engine::Vector3 angles = wheel ? wheel->LocalEulerAngles() : engine::Vec3::Zero;
            angles.x = engine::Random::Range(0.0f, 360.0f);
            _wheelStartAngle.push_back(angles);
        }
        // Degrees of spin per unit of track movement: a radius of 0.5 gives about -62.8, so an
        // amount of 0.1 turns the wheels by -6.28 degrees.
        _wheelAngleKoef = -FirstRadius() * 40.0f * engine::Mathf::PI;
        if (!WheelsPoint.empty() && WheelsPoint.front()) {
            const engine::Node& bone = *WheelsPoint.front();
            const float scale = bone.Parent() ? bone.Parent()->LocalScale().y : 1.0f;
            // The lowest bone height lies 0.35 below the start, divided by the parent's scale
            // because it is compared in local units: at scale 2 it is 0.175.
            _wheelMinY = bone.LocalPosition().y - 0.35f / scale;
        }
        _initialized = true;
    }
    _trackOffset = engine::Vector2(0.0f);
    _wheelAngle = engine::Vec3::Zero;
    if (!AdditionalWheelsRotate.empty() && AdditionalWheelsRotate.front())
        _additonWheelAngle = AdditionalWheelsRotate.front()->LocalEulerAngles();
    _wheelPositionDelta = FirstRadius();
    // A zero move writes the reset offset and angles out at once.
    TrackMove(0.0f);
}

void TankTrack::TrackMove(float amount) {
    _trackOffset.y += amount;
    if (_gsncMaterial) _gsncMaterial->SetMainTextureOffset(_trackOffset);
    float spin = _wheelAngleKoef * amount;
    if (InversRotate) spin = -spin;
    _wheelAngle.x += spin;
    // This flag acts on the spin already reversed by InversRotate, so with both set the additional
    // wheels turn the original way.
    _additonWheelAngle.x += InversAdditionWheelsRotate ? -spin : spin;
    for (size_t i = 0; i < WheelsMesh.size() && i < _wheelStartAngle.size(); ++i)
        if (WheelsMesh[i]) WheelsMesh[i]->SetLocalEulerAngles(_wheelAngle + _wheelStartAngle[i]);
    for (const auto& wheel : AdditionalWheelsRotate)
        if (wheel) wheel->SetLocalEulerAngles(_additonWheelAngle);
}

void TankTrack::FixedUpdate() {
    if (!_initialized) return;
    for (size_t i = 0; i < WheelsPoint.size() && i < WheelsCollider.size(); ++i) {
        if (!WheelsPoint[i] || !WheelsCollider[i]) continue;
        engine::Vector3 position;
        engine::Quaternion rotation;
        WheelsCollider[i]->GetWorldPose(position, rotation);
        engine::Node& bone = *WheelsPoint[i];
        // The pose is the wheel's centre; one radius down along the collider's own up axis is
        // where the band runs.
        bone.SetPosition(position - WheelsCollider[i]->GetNode()->Up() * _wheelPositionDelta);
        engine::Vector3 local = bone.LocalPosition();
        if (local.y < _wheelMinY) {
            local.y = _wheelMinY;
            bone.SetLocalPosition(local);
        }
    }
}

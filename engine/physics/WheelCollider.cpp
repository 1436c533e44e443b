/*
 * Holds a wheel's settings and reports the state in run_, which is only read here. Each setter
 * leaves the old value in place when AcceptFinite refuses the new one. None calls ShapeChanged, as
 * the wheel's Shape() is always the default one and depends on no setting.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/FiniteCheck.h"
#include "engine/core/Node.h"

namespace engine {

void WheelCollider::SetCenter(const Vector3& c) {
    if (!AcceptFinite(GetNode(), "WheelCollider.SetCenter", c)) return;
    center_ = c;
}

void WheelCollider::SetRadius(float r) {
    if (!AcceptFinite(GetNode(), "WheelCollider.SetRadius", r)) return;
    radius_ = r;
}

void WheelCollider::SetSuspensionDistance(float d) {
    if (!AcceptFinite(GetNode(), "WheelCollider.SetSuspensionDistance", d)) return;
    suspensionDistance_ = d;
}

void WheelCollider::SetSuspensionSpring(const WheelSpring& s) {
    // The three numbers are checked together, so a spring is taken whole or not at all.
    if (!AcceptFinite(GetNode(), "WheelCollider.SetSuspensionSpring", s.spring, s.damper, s.targetPosition)) return;
    spring_ = s;
}

void WheelCollider::SetForwardFriction(float mu) {
    if (!AcceptFinite(GetNode(), "WheelCollider.SetForwardFriction", mu)) return;
    forwardFriction_ = mu;
}

void WheelCollider::SetSidewaysFriction(float mu) {
    if (!AcceptFinite(GetNode(), "WheelCollider.SetSidewaysFriction", mu)) return;
    sidewaysFriction_ = mu;
}

void WheelCollider::SetMotorTorque(float newtonMetres) {
    if (!AcceptFinite(GetNode(), "WheelCollider.SetMotorTorque", newtonMetres)) return;
    motorTorque_ = newtonMetres;
}

void WheelCollider::SetBrakeTorque(float newtonMetres) {
    if (!AcceptFinite(GetNode(), "WheelCollider.SetBrakeTorque", newtonMetres)) return;
    brakeTorque_ = newtonMetres;
}

void WheelCollider::SetSteerAngle(float degrees) {
    if (!AcceptFinite(GetNode(), "WheelCollider.SetSteerAngle", degrees)) return;
    steerAngle_ = degrees;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // Without ground contact the caller's hit is left untouched.
    if (!run_->grounded) return false;
    hit = run_->hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Node& node = *GetNode();
    // travel is subtracted after the centre is transformed, so the node's scale does not stretch
    // it.
    position = node.TransformPoint(center_) - node.Up() * run_->travel;
    // Read from right to left: roll about the axle, then steer about the node's up, then the
    // node's rotation. Swapping the first two would tilt the steering axis as the wheel rolls.
    rotation = node.Rotation() * Quat::AngleAxis(steerAngle_, Vec3::Up) * Quat::AngleAxis(run_->rollAngle, Vec3::Right);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::WheelCollider)

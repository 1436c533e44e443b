/*
 * Holds a simulated body's settings and motion, and gathers what code asks of it until the next
 * fixed step. Changes of mass, gravity, kinematic state, frozen axes or centre of mass are stored
 * in fields first and then passed to the world, provided the body is registered. Forces, velocity
 * changes and moves instead collect in `pending_`, while setting a pose moves the node and its
 * solid at once. Setters given a non-finite number return before changing anything. A non-null
 * `proxy_` marks the body as registered, and reads that depend on its solid flush the world first.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/FiniteCheck.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <limits>

namespace engine {

RigidBody::RigidBody(const RigidBody&) = default;

// A body the runtime tore down without its disable (the world going with the runtime) leaves the same way.
RigidBody::~RigidBody() {
    EngineDisable();
}

void RigidBody::EngineEnable() {
    PhysicsWorld::Get().Add(*this);
}

void RigidBody::EngineDisable() {
    // Find, not Get: leaving must not make a new world while the runtime is being torn down.
    if (*proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Remove(*this);
}

// Settings go to the Bullet body in place, and only when they change: a game that sets the same value every step
// must not keep a resting body awake.
void RigidBody::SettingsChanged() {
    if (*proxy_)
        if (auto* world = PhysicsWorld::Find()) world->SettingsChanged(*this);
}

// Unlike SettingsChanged, this has the solid rebuilt, since its shapes are placed about the centre
// of mass.
void RigidBody::ShapeChanged() {
    if (*proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Changed(*this);
}

void RigidBody::SetMass(float kilograms) {
    if (!AcceptFinite(GetNode(), "RigidBody.SetMass", kilograms)) return;
    if (mass_ == kilograms) return;
    mass_ = kilograms;
    SettingsChanged();
}

// Drag is read by every step; nothing to tell the world.
void RigidBody::SetDrag(float drag) {
    if (!AcceptFinite(GetNode(), "RigidBody.SetDrag", drag)) return;
    drag_ = drag;
}

void RigidBody::SetAngularDrag(float drag) {
    if (!AcceptFinite(GetNode(), "RigidBody.SetAngularDrag", drag)) return;
    angularDrag_ = drag;
}

void RigidBody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    SettingsChanged();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    SettingsChanged();
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    SettingsChanged();
}

Vector3 RigidBody::CenterOfMass() const {
    if (centerOfMassSet_ || !*proxy_) return centerOfMass_;
    // Colliders added or changed since the last step may still move the centre, so they are built
    // before it is read.
    PhysicsWorld::Get().Flush();
    Vector3 scale = GetNode()->LossyScale();
    Vector3 local = (*proxy_)->comLocal;
    // `comLocal` has the node's scale applied; dividing it out gives local space. With 3 on an
    // axis scaled by 2, the result is 1.5. A flattened axis gives 0 instead of dividing by zero.
    for (int i = 0; i < 3; ++i)
        local[i] = scale[i] != 0.0f ? local[i] / scale[i] : 0.0f;
    return local;
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
    if (!AcceptFinite(GetNode(), "RigidBody.SetCenterOfMass", local)) return;
    // The flag is tested too: setting (0, 0, 0) for the first time equals the stored value but
    // must still replace the computed centre.
    if (centerOfMassSet_ && centerOfMass_ == local) return;
    centerOfMassSet_ = true;
    centerOfMass_ = local;
    ShapeChanged();
}

void RigidBody::ResetCenterOfMass() {
    if (!centerOfMassSet_) return;
    centerOfMassSet_ = false;
    centerOfMass_ = Vec3::Zero;
    ShapeChanged();
}

Vector3 RigidBody::WorldCenterOfMass() const {
    const Node& node = *GetNode();
    // Unregistered, the centre is in local space and needs the node's full transform. Below,
    // `comLocal` is already scaled, so only rotation and position are applied.
    if (!*proxy_) return node.TransformPoint(centerOfMass_);
    PhysicsWorld::Get().Flush();
    return node.Position() + node.Rotation() * (*proxy_)->comLocal;
}

void RigidBody::SetVelocity(const Vector3& v) {
    if (!AcceptFinite(GetNode(), "RigidBody.SetVelocity", v)) return;
    velocity_ = v;
    pending_->velocityDirty = true;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
    if (!AcceptFinite(GetNode(), "RigidBody.SetAngularVelocity", w)) return;
    angularVelocity_ = w;
    pending_->velocityDirty = true;
}

// Adds the turn's share, w x r. Turning at (0, 2, 0) rad/s, a point (3, 0, 0) from the centre
// gains (0, 0, -6) m/s.
Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    return velocity_ + glm::cross(angularVelocity_, worldPoint - WorldCenterOfMass());
}

Vector3 RigidBody::Position() const {
    return GetNode()->Position();
}

void RigidBody::SetPosition(const Vector3& p) {
    if (!AcceptFinite(GetNode(), "RigidBody.SetPosition", p)) return;
    GetNode()->SetPosition(p);
    // The node must move first, because SyncBody takes the pose from it.
    if (*proxy_) PhysicsWorld::Get().SyncBody(*this);
}

Quaternion RigidBody::Rotation() const {
    return GetNode()->Rotation();
}

void RigidBody::SetRotation(const Quaternion& q) {
    if (!AcceptFinite(GetNode(), "RigidBody.SetRotation", q)) return;
    GetNode()->SetRotation(q);
    if (*proxy_) PhysicsWorld::Get().SyncBody(*this);
}

// The node stays put until the step; a second call before then replaces the first target.
void RigidBody::MovePosition(const Vector3& p) {
    if (!AcceptFinite(GetNode(), "RigidBody.MovePosition", p)) return;
    pending_->movePositionSet = true;
    pending_->movePosition = p;
}

void RigidBody::MoveRotation(const Quaternion& q) {
    if (!AcceptFinite(GetNode(), "RigidBody.MoveRotation", q)) return;
    pending_->moveRotationSet = true;
    pending_->moveRotation = glm::normalize(q);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (!AcceptFinite(GetNode(), "RigidBody.AddForce", force)) return;
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pending_->force += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: a later SetMass does not rescale what is
            // already gathered.
            pending_->force += force * mass_;
            break;
        case ForceMode::Impulse:
            // 10 newton-seconds on 4 kg adds 2.5 m/s; a mass of zero or less adds nothing.
            pending_->deltaVelocity += mass_ > 0.0f ? force / mass_ : Vec3::Zero;
            break;
        case ForceMode::VelocityChange:
            pending_->deltaVelocity += force;
            break;
    }
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!AcceptFinite(GetNode(), "RigidBody.AddForceAtPosition", force, worldPoint)) return;
    if (isKinematic_) return;
    AddForce(force, mode);
    AddTorqueOf(force, worldPoint - WorldCenterOfMass(), mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, const Vector3& centerOfMass) {
    if (!AcceptFinite(GetNode(), "RigidBody.AddForceAtPosition", force, worldPoint)) return;
    if (isKinematic_) return;
    AddForce(force, ForceMode::Force);
    AddTorqueOf(force, worldPoint - centerOfMass, ForceMode::Force);
}

// Mass-independent modes are multiplied by the mass, so what is gathered is a true torque or
// angular impulse. A VelocityChange of (0, 3, 0) at arm (1, 0, 0) on 2 kg adds (0, 0, 6).
void RigidBody::AddTorqueOf(const Vector3& force, const Vector3& arm, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_->torque += glm::cross(arm, force);
            break;
        case ForceMode::Acceleration:
            pending_->torque += glm::cross(arm, force * mass_);
            break;
        case ForceMode::Impulse:
            pending_->angularImpulse += glm::cross(arm, force);
            break;
        case ForceMode::VelocityChange:
            pending_->angularImpulse += glm::cross(arm, force * mass_);
            break;
    }
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!AcceptFinite(GetNode(), "RigidBody.AddTorque", torque)) return;
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pending_->torque += torque;
            break;
        case ForceMode::Acceleration:
            // Becomes a change of angular velocity directly, without the body's inertia: 5 rad/s²
            // over a 0.02 s step adds 0.1 rad/s.
            pending_->deltaAngularVelocity += torque * Time::FixedDeltaTime();
            break;
        case ForceMode::Impulse:
            pending_->angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_->deltaAngularVelocity += torque;
            break;
    }
}

void RigidBody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!AcceptFinite(GetNode(), "RigidBody.AddExplosionForce", force, position, radius, upwardsModifier)) return;
    if (isKinematic_) return;
    // Comes before the loop over solids because, for a registered body, it flushes the world and
    // so brings that list up to date.
    Vector3 centerOfMass = WorldCenterOfMass();
    Vector3 nearest = centerOfMass;
    double distance = std::numeric_limits<double>::infinity();
    glm::dvec3 c(position);
    if (*proxy_)
        for (const ColliderProxy* s : (*proxy_)->solids) {
            glm::dvec3 q = ShapeGeometry::ClosestPoint(s->placed, c);
            double d = glm::length(q - c);
            if (d < distance) distance = d, nearest = Vector3(q);
        }
    // Still infinite means no solid was measured, so the centre of mass stands in for the surface.
    if (std::isinf(distance)) distance = glm::length(glm::dvec3(centerOfMass) - c);
    if (radius > 0.0f && distance > radius) return;
    // Falls off linearly: force 100 with radius 10 at distance 4 gives 60, and 0 at the edge. A
    // radius of zero or less skips the falloff.
    float magnitude = radius > 0.0f ? force * (1.0f - static_cast<float>(distance) / radius) : force;
    // Only the direction uses the lowered centre; the distance above was measured from the real
    // one. With a modifier of 1, a point one metre to the side is pushed 45 degrees upwards.
    Vector3 from = position - Vec3::Up * upwardsModifier;
    // A centre inside the body has no nearest surface point to push at: it pushes the centre of mass.
    Vector3 at = distance <= 1e-6 ? centerOfMass : nearest;
    Vector3 direction = Vec3::Normalized(at - from);
    if (direction == Vec3::Zero || magnitude == 0.0f) return;
    // Pushing at the surface point also turns the body, unless the line of push passes through its
    // centre of mass.
    AddForceAtPosition(direction * magnitude, at, mode);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::RigidBody)

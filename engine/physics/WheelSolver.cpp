/*
 * Turns raycast wheels into forces on the body that carries them. FeelerOf builds a wheel's ray,
 * Probe casts it and stores contact and suspension travel in the wheel's run_ state, and Solve
 * reads that state and appends forces to the caller's list without applying them. Probe has to run
 * for every wheel of a body before the first Solve, because Solve needs the number of grounded
 * wheels. Wheels without ground go through Coast, which only advances spin.
 */
#include "engine/physics/WheelSolver.h"

#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vector3 SteeredForward(const WheelCollider& wheel, const Node& node) {
    return Quat::AngleAxis(wheel.SteerAngle(), node.Up()) * node.Forward();
}

// The mass the body shows at the contact point along dir, which must be a unit vector. With
// inverseMass 0.001 and an arm parallel to dir the cross product vanishes and the result is 1000;
// an arm at an angle lets the body turn and lowers it. A body with no inverse mass or inertia
// gives 0, and so no stopping force.
float EffectiveMass(const WheelBodyState& body, const Vector3& arm, const Vector3& dir) {
    Vector3 rd = glm::cross(arm, dir);
    float inv = body.inverseMass + glm::dot(rd, body.inverseInertiaWorld * rd);
    return inv > 0.0f ? 1.0f / inv : 0.0f;
}

}  // namespace

WheelSolver::Feeler WheelSolver::FeelerOf(const WheelCollider& wheel) {
    const Node& node = *wheel.GetNode();
    return {node.TransformPoint(wheel.center_), -node.Up(), wheel.suspensionDistance_ + wheel.radius_};
}

void WheelSolver::Probe(WheelCollider& wheel, const Feeler& feeler, const GroundRay& ray) {
    Node& node = *wheel.GetNode();
    RaycastHit hit;
    wheel.run_->grounded = feeler.reach > 0.0f && ray(feeler.origin, feeler.direction, feeler.reach, hit);
    if (!wheel.run_->grounded) {
        wheel.run_->hit = WheelHit{};
        // Without ground the suspension hangs fully extended, which Solve would read as zero
        // compression.
        wheel.run_->travel = wheel.suspensionDistance_;
        return;
    }
    // Travel is what remains of the hit distance below the wheel's radius. With radius 0.3 and
    // suspension 0.2, a hit at 0.4 gives 0.1, and a hit at 0.25 clamps to 0, fully compressed.
    wheel.run_->travel = std::clamp(hit.distance - wheel.radius_, 0.0f, wheel.suspensionDistance_);
    WheelHit& h = wheel.run_->hit;
    h.collider = hit.collider;
    h.point = hit.point;
    h.normal = hit.normal;
    Vector3 forward = Vec3::Normalized(Vec3::ProjectOnPlane(SteeredForward(wheel, node), hit.normal));
    // When the wheel points straight along the normal its projection vanishes; the node's up is
    // then perpendicular to the normal and can serve as the rolling direction.
    if (forward == Vec3::Zero) forward = Vec3::Normalized(Vec3::ProjectOnPlane(node.Up(), hit.normal));
    h.forwardDir = forward;
    h.sidewaysDir = glm::cross(hit.normal, forward);
    h.force = 0.0f;
}

RigidBody* GroundOwners::Of(const Collider& ground) {
    // A null body is remembered too, so static ground is not looked up again.
    for (const auto& [collider, body] : known_)
        if (collider == &ground) return body;
    RigidBody* body = ground.AttachedRigidbody();
    known_.emplace_back(&ground, body);
    return body;
}

void WheelSolver::Solve(WheelCollider& wheel, const WheelBodyState& body, int groundedWheels, float dt,
                        GroundOwners& owners, std::vector<WheelForce>& out) {
    // Also keeps zero out of the divisions by dt and groundedWheels below.
    if (!wheel.run_->grounded || dt <= 0.0f || groundedWheels <= 0) {
        Coast(wheel, dt);
        return;
    }
    Node& node = *wheel.GetNode();
    WheelHit& h = wheel.run_->hit;
    Vector3 up = node.Up();
    Vector3 arm = h.point - body.centerOfMass;

    RigidBody* groundBody = h.collider ? owners.Of(*h.collider) : nullptr;
    Vector3 groundVelocity = groundBody ? groundBody->GetPointVelocity(h.point) : Vec3::Zero;
    // Measured against the ground's own motion, so a wheel at rest on a moving platform does not
    // count as sliding.
    Vector3 pointVelocity = body.velocity + glm::cross(body.angularVelocity, arm) - groundVelocity;
    // The sliding to cancel is the one the step would end with: gravity and gathered forces included.
    Vector3 predicted = pointVelocity + body.pendingAcceleration * dt;

    const WheelSpring& spring = wheel.spring_;
    float compression = wheel.suspensionDistance_ - wheel.run_->travel;
    float compressionSpeed = -glm::dot(pointVelocity, up);
    float load = spring.spring * (compression - spring.targetPosition * wheel.suspensionDistance_) +
                 spring.damper * compressionSpeed;
    // The spring only pushes: a quickly extending suspension must not pull the body down.
    load = std::max(0.0f, load);

    float share = 1.0f / static_cast<float>(groundedWheels);
    float rollSpeed = glm::dot(predicted, h.forwardDir);
    float slideSpeed = glm::dot(predicted, h.sidewaysDir);
    // The force that cancels this wheel's share of the slide in one step. Sliding at 2 with
    // effective mass 1000, four grounded wheels and dt 0.02 gives -2 * 1000 * 0.25 / 0.02 =
    // -25000.
    float lateral = -slideSpeed * EffectiveMass(body, arm, h.sidewaysDir) * share / dt;
    float radius = std::max(wheel.radius_, 1e-3f);
    float drive = wheel.motorTorque_ / radius;
    float brakeLimit = std::fabs(wheel.brakeTorque_) / radius;
    float stop = -rollSpeed * EffectiveMass(body, arm, h.forwardDir) * share / dt;
    // The brake works towards a standstill and no further. With drive 100 and stop -500, a limit
    // of 200 gives -100, while a limit of 1000 gives exactly -500.
    float longitudinal = drive + std::clamp(stop - drive, -brakeLimit, brakeLimit);

    float forwardLimit = wheel.forwardFriction_ * load, sideLimit = wheel.sidewaysFriction_ * load;
    if (forwardLimit <= 0.0f || sideLimit <= 0.0f) {
        longitudinal = forwardLimit <= 0.0f ? 0.0f : longitudinal;
        lateral = sideLimit <= 0.0f ? 0.0f : lateral;
    }
    float fx = forwardLimit > 0.0f ? longitudinal / forwardLimit : 0.0f;
    float fy = sideLimit > 0.0f ? lateral / sideLimit : 0.0f;
    // Both directions draw on one grip ellipse. With fx 1.2 and fy 1.6 the usage is 4, so both
    // forces are halved and their ratio stays.
    float usage = fx * fx + fy * fy;
    if (usage > 1.0f) {
        float scale = 1.0f / std::sqrt(usage);
        longitudinal *= scale;
        lateral *= scale;
    }

    h.force = load;
    Vector3 total = up * load + h.forwardDir * longitudinal + h.sidewaysDir * lateral;
    out.push_back(WheelForce{nullptr, total, h.point});
    // The ground gets the opposite force at the same point, unless it is kinematic.
    if (groundBody && !groundBody->IsKinematic()) out.push_back(WheelForce{groundBody, -total, h.point});

    float spin = glm::dot(pointVelocity, h.forwardDir) / radius;  // radians per second
    wheel.run_->rpm = spin * 60.0f / (2.0f * Mathf::PI);
    wheel.run_->rollAngle = std::fmod(wheel.run_->rollAngle + spin * dt * Mathf::Rad2Deg, 360.0f);
}

void WheelSolver::Coast(WheelCollider& wheel, float dt) {
    // Any brake stops an unloaded wheel at once; otherwise it keeps the rpm of its last grounded
    // step.
    if (wheel.brakeTorque_ > 0.0f) wheel.run_->rpm = 0.0f;
    // One rpm is 6 degrees per second, so 100 rpm over 0.02 seconds adds 12 degrees. The angle
    // keeps its sign when rolling backwards.
    wheel.run_->rollAngle = std::fmod(wheel.run_->rollAngle + wheel.run_->rpm * 6.0f * dt, 360.0f);
}

}  // namespace engine

// The physics world's fixed step: poses in, wheels, gathered forces, simulation, poses out, reports.

#include "engine/core/Node.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelSolver.h"

#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

using namespace bullet;

namespace {

void Replace(ColliderProxy& p) {
    Node& node = *p.collider->GetNode();
    p.placed = WorldShape::Place(p.shape, node.Position(), node.Rotation(), node.LossyScale());
    p.nodeMatrix = node.LocalToWorldMatrix();
}

glm::mat3 FromBt(const btMatrix3x3& b) {
    glm::mat3 m;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[col][row] = b[row][col];
    return m;
}

ColliderProxy* Resolve(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[index];
        return b->solids.size() == 1 ? b->solids.front() : nullptr;
    }
    return static_cast<ColliderProxy*>(o->getUserPointer());
}

Vector3 StepVelocityAt(const ColliderProxy& p, const Vector3& point) {
    const BodyProxy* b = p.owner;
    if (!b) return Vec3::Zero;
    return b->stepVelocity + glm::cross(b->stepAngularVelocity, point - b->stepCenter);
}

}  // namespace

Matrix4 PhysicsWorld::Impl::RelativeTo(const Node& node, const Node& ancestor) {
    Matrix4 m(1.0f);
    for (const Node* n = &node; n && n != &ancestor; n = n->Parent())
        m = glm::translate(Matrix4(1.0f), n->LocalPosition()) * glm::mat4_cast(n->LocalRotation()) *
            glm::scale(Matrix4(1.0f), n->LocalScale()) * m;
    return m;
}

void PhysicsWorld::Impl::SyncPoses() {
    for (auto& up : colliders) {
        ColliderProxy& p = *up;
        if (p.dirty) continue;
        Node& node = *p.collider->GetNode();
        if (node.Layer() != p.layer) {
            p.dirty = true;
            structureDirty = true;
            continue;
        }
        if (p.owner || p.wheel || p.shape.kind == ColliderShape::Kind::None) continue;
        if (node.LocalToWorldMatrix() == p.nodeMatrix) continue;
        if (node.LossyScale() != p.scale) {
            p.dirty = true;
            structureDirty = true;
            continue;
        }
        PlaceObject(p);
        // Moving under a body makes it part of that body.
        if (OwnerOf(p) != p.owner) ownersDirty = structureDirty = true;
    }
    Flush();

    for (auto& up : bodies)
        SyncBody(*up);
    Flush();
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& b) {
    if (!b.rigid) return;
    RigidBody& rb = *b.body;
    Node& node = *rb.GetNode();
    bool moveOrdered = rb.pending_->movePositionSet || rb.pending_->moveRotationSet;
    if (moveOrdered) {
        Vector3 p = rb.pending_->movePositionSet ? rb.pending_->movePosition : node.Position();
        Quaternion q = rb.pending_->moveRotationSet ? rb.pending_->moveRotation : node.Rotation();
        rb.pending_->movePositionSet = rb.pending_->moveRotationSet = false;
        node.SetPositionAndRotation(p, q);
    }
    const Matrix4& m = node.LocalToWorldMatrix();
    bool moved = m != b.nodeMatrix;
    if (moved) {
        // Nothing resting on the body where it was is left asleep there.
        WakeAround(b.rigid);
        Quaternion q = node.Rotation();
        btTransform com(ToBt(q), ToBt(node.Position() + q * b.comLocal));
        b.rigid->setWorldTransform(com);
        // A kinematic body ordered to move sweeps there: Bullet gives it the velocity of the move. Anything
        // else set by code jumps.
        if (!(b.kinematic && moveOrdered)) b.rigid->setInterpolationWorldTransform(com);
        b.rigid->activate();
        b.nodeMatrix = m;
    }
    bool compoundChanged = false;
    for (ColliderProxy* s : b.solids) {
        Node& sn = *s->collider->GetNode();
        if (&sn != &node) {
            Matrix4 rel = RelativeTo(sn, node);
            if (rel != s->bodyRelative) {
                if (sn.LossyScale() != s->scale) {
                    s->dirty = true;
                    structureDirty = true;
                    continue;
                }
                s->bodyRelative = rel;
                Replace(*s);
                b.compound->updateChildTransform(s->childIndex,
                                                 b.rigid->getWorldTransform().inverse() * FrameOf(s->placed), true);
                compoundChanged = true;
                continue;
            }
        }
        if (moved) Replace(*s);
    }
    if (moved || compoundChanged) world->updateSingleAabb(b.rigid);
    for (ColliderProxy* t : b.triggers)
        if (!t->dirty) PlaceObject(*t);
}

// The wheels of a body feel close together: one walk of the broadphase for the box around all their rays finds
// every collider any of them could meet (the exact test of each ray decides, so the result is the ray's own).
// Each wheel then tries only those whose broadphase box meets its own ray's box.
void PhysicsWorld::Impl::GatherWheelGround(const BodyProxy& b) {
    glm::dvec3 lo(std::numeric_limits<double>::infinity()), hi(-std::numeric_limits<double>::infinity());
    wheelRays.clear();
    for (const ColliderProxy* w : b.wheels) {
        const WheelSolver::Feeler feeler = WheelSolver::FeelerOf(*w->wheel);
        const glm::dvec3 from(feeler.origin), to(from + glm::dvec3(feeler.direction) * double(feeler.reach));
        // As wide as the single ray's own search, which pads by its length and size for rounding, and a little more.
        const glm::dvec3 pad = glm::dvec3(1e-3) + 1e-4 * (1.0 + glm::abs(from) + glm::abs(to));
        const glm::dvec3 rayLo = glm::min(from, to) - pad, rayHi = glm::max(from, to) + pad;
        wheelRays.push_back(WheelGroundRay{feeler, Vector3(rayLo), Vector3(rayHi)});
        lo = glm::min(lo, rayLo);
        hi = glm::max(hi, rayHi);
    }
    wheelGround.clear();
    wheelGroundBoxes.clear();
    BoxCandidates(Vector3(lo), Vector3(hi), [this](ColliderProxy& p) {
        const btCollisionObject* o = p.owner ? p.owner->rigid : p.object;
        const btDbvtVolume& v = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf->volume;
        wheelGround.push_back(&p);
        wheelGroundBoxes.emplace_back(FromBt(v.Mins()), FromBt(v.Maxs()));
    });
}

void PhysicsWorld::Impl::GatherWheelRayGround(const WheelGroundRay& ray) {
    wheelRayGround.clear();
    for (size_t i = 0; i < wheelGround.size(); ++i) {
        const auto& [mn, mx] = wheelGroundBoxes[i];
        if (mn.x <= ray.hi.x && mx.x >= ray.lo.x && mn.y <= ray.hi.y && mx.y >= ray.lo.y && mn.z <= ray.hi.z &&
            mx.z >= ray.lo.z)
            wheelRayGround.push_back(wheelGround[i]);
    }
}

void PhysicsWorld::Impl::RunWheels(float dt) {
    std::vector<WheelForce>& forces = wheelForces;
    groundOwners.Clear();
    for (auto& up : bodies) {
        BodyProxy& b = *up;
        if (b.wheels.empty() || !b.rigid) continue;
        RigidBody& rb = *b.body;
        int grounded = 0;
        bool driven = false;
        GatherWheelGround(b);
        for (size_t i = 0; i < b.wheels.size(); ++i) {
            ColliderProxy* w = b.wheels[i];
            GatherWheelRayGround(wheelRays[i]);
            QueryFilter f;
            f.layerMask = static_cast<int32_t>(collides[w->layer]);
            f.triggers = QueryTriggerInteraction::Ignore;
            f.ignoreBody = &rb;
            WheelSolver::Probe(*w->wheel, wheelRays[i].feeler,
                               [&](const Vector3& o, const Vector3& d, float max, RaycastHit& hit) {
                                   return Raycast(o, d, max, f, hit, &wheelRayGround);
                               });
            grounded += w->wheel->IsGrounded() ? 1 : 0;
            driven = driven || w->wheel->MotorTorque() != 0.0f;
        }
        if (driven && !b.kinematic) b.rigid->activate();
        if (b.kinematic || !b.rigid->isActive()) {
            for (ColliderProxy* w : b.wheels)
                WheelSolver::Coast(*w->wheel, dt);
            continue;
        }
        WheelBodyState state;
        state.centerOfMass = FromBt(b.rigid->getCenterOfMassPosition());
        state.velocity = FromBt(b.rigid->getLinearVelocity());
        state.angularVelocity = FromBt(b.rigid->getAngularVelocity());
        state.inverseMass = b.rigid->getInvMass();
        state.inverseInertiaWorld = FromBt(b.rigid->getInvInertiaTensorWorld());
        state.pendingAcceleration = (rb.UseGravity() ? gravity : Vec3::Zero) + rb.pending_->force * state.inverseMass +
                                    rb.pending_->deltaVelocity / dt;
        forces.clear();
        for (ColliderProxy* w : b.wheels)
            WheelSolver::Solve(*w->wheel, state, grounded, dt, groundOwners, forces);
        // Nothing moves the body while its wheels push it: its centre of mass holds for all their forces.
        const Vector3 center = forces.empty() ? Vec3::Zero : rb.WorldCenterOfMass();
        for (const WheelForce& f : forces) {
            if (f.body)
                f.body->AddForceAtPosition(f.force, f.point);
            else
                rb.AddForceAtPosition(f.force, f.point, center);
        }
    }
}

void PhysicsWorld::Impl::ApplyGathered(float dt) {
    for (auto& up : bodies) {
        BodyProxy& b = *up;
        if (!b.rigid) continue;
        RigidBody& rb = *b.body;
        btRigidBody& r = *b.rigid;
        if (!b.kinematic) {
            bool pushed = rb.pending_->force != Vec3::Zero || rb.pending_->torque != Vec3::Zero ||
                          rb.pending_->deltaVelocity != Vec3::Zero || rb.pending_->deltaAngularVelocity != Vec3::Zero ||
                          rb.pending_->angularImpulse != Vec3::Zero;
            if (rb.pending_->velocityDirty) {
                r.setLinearVelocity(ToBt(rb.velocity_));
                r.setAngularVelocity(ToBt(rb.angularVelocity_) * r.getAngularFactor());
                pushed = true;
            }
            if (pushed) r.activate();
            if (r.isActive()) {
                btVector3 factor = r.getAngularFactor();
                btVector3 lin = r.getLinearVelocity() + ToBt(rb.pending_->deltaVelocity);
                btVector3 ang =
                    r.getAngularVelocity() + (ToBt(rb.pending_->deltaAngularVelocity) +
                                              r.getInvInertiaTensorWorld() * ToBt(rb.pending_->angularImpulse)) *
                                                 factor;
                lin *= btScalar(1.0f / (1.0f + rb.Drag() * dt));
                ang *= btScalar(1.0f / (1.0f + rb.AngularDrag() * dt));
                r.setLinearVelocity(lin);
                r.setAngularVelocity(ang);
                r.applyCentralForce(ToBt(rb.pending_->force));
                r.applyTorque(ToBt(rb.pending_->torque));
            }
        }
        rb.pending_->velocityDirty = false;
        rb.pending_->force = rb.pending_->torque = rb.pending_->deltaVelocity = rb.pending_->deltaAngularVelocity =
            rb.pending_->angularImpulse = Vec3::Zero;
        b.stepVelocity = FromBt(r.getLinearVelocity());
        b.stepAngularVelocity = FromBt(r.getAngularVelocity());
        b.stepCenter = FromBt(r.getCenterOfMassPosition());
        b.stepActive = r.isActive();
    }
}

void PhysicsWorld::Impl::WriteBack() {
    // Outer bodies first: a body nested under another is then placed after its parent has moved, at its own pose.
    std::vector<std::pair<int, BodyProxy*>>& order = writeOrder;
    order.clear();
    for (auto& up : bodies) {
        BodyProxy& b = *up;
        if (!b.rigid) continue;
        RigidBody& rb = *b.body;
        btRigidBody& r = *b.rigid;
        rb.velocity_ = FromBt(r.getLinearVelocity());
        rb.angularVelocity_ = FromBt(r.getAngularVelocity());
        b.awake = b.stepActive || r.isActive();
        // A body that slept through the step has not moved; one woken by a contact during it has.
        if (b.kinematic || !b.awake) continue;
        int depth = 0;
        for (const Node* n = rb.GetNode()->Parent(); n; n = n->Parent())
            ++depth;
        order.emplace_back(depth, &b);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, bp] : order) {
        BodyProxy& b = *bp;
        btRigidBody& r = *b.rigid;
        Node& node = *b.body->GetNode();
        Quaternion q = FromBt(r.getWorldTransform().getRotation());
        node.SetPositionAndRotation(FromBt(r.getWorldTransform().getOrigin()) - q * b.comLocal, q);
        b.nodeMatrix = node.LocalToWorldMatrix();
        // Queries until the next step look the body up where it now is.
        world->updateSingleAabb(b.rigid);
        for (ColliderProxy* s : b.solids)
            Replace(*s);
        for (ColliderProxy* t : b.triggers)
            if (!t->dirty) PlaceObject(*t);
    }
}

bool PhysicsWorld::Impl::Listens(ColliderProxy& p) {
    if (p.listensAtStep == steps) return p.listens;
    // Components come and go with no word to the world: the answer is kept for one step.
    auto hears = [](const Node* node) {
        for (const auto& c : node->Components())
            if (c->Type().hearsContacts) return true;
        return false;
    };
    const Node* node = p.collider->GetNode();
    const Node* bodyNode = p.owner && p.owner->body ? p.owner->body->GetNode() : nullptr;
    p.listens = hears(node) || (bodyNode && bodyNode != node && hears(bodyNode));
    p.listensAtStep = steps;
    return p.listens;
}

void PhysicsWorld::Impl::GatherReports() {
    // A side is awake when it belongs to a body that was awake in the step. A pair with no side awake has not
    // changed and is not looked at (its reports keep their state); nor is a pair nobody listens to.
    auto awake = [](const btCollisionObject* o) {
        const BodyProxy* b = o->getUserIndex() == kBodyObject
                                 ? static_cast<const BodyProxy*>(o->getUserPointer())
                                 : static_cast<const ColliderProxy*>(o->getUserPointer())->owner;
        return b && b->awake;
    };
    // Points of one pair mostly come one after another: a pair is looked up among those just added, and the
    // rare pair met again in another manifold is merged after the sort.
    std::vector<TouchingPair>& found = touchingFound;
    found.clear();
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!awake(o0) && !awake(o1)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* c0 = Resolve(o0, pt.m_index0);
            ColliderProxy* c1 = Resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!Listens(*c0) && !Listens(*c1)) continue;
            bool trigger = c0->trigger || c1->trigger;
            float distance = pt.getDistance();
            if (distance > (trigger ? 0.0f : kTouchDistance)) continue;
            bool swapped = c1->order < c0->order;
            ColliderProxy* a = swapped ? c1 : c0;
            ColliderProxy* b = swapped ? c0 : c1;
            Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            if (found.empty() || found.back().orderA != a->order || found.back().orderB != b->order)
                found.emplace_back();
            TouchingPair& t = found.back();
            if (!t.a) {
                t.a = a->collider;
                t.b = b->collider;
                t.proxyA = a;
                t.proxyB = b;
                t.orderA = a->order;
                t.orderB = b->order;
                t.trigger = trigger;
                t.relativeVelocity = StepVelocityAt(*b, point) - StepVelocityAt(*a, point);
            }
            if (trigger) continue;
            // Bullet's normal points from body 1 toward body 0; the impulses push body 0 along it.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            Vector3 onBody0 = normal * pt.m_appliedImpulse +
                              FromBt(pt.m_lateralFrictionDir1) * pt.m_appliedImpulseLateral1 +
                              FromBt(pt.m_lateralFrictionDir2) * pt.m_appliedImpulseLateral2;
            t.impulse += swapped ? onBody0 : -onBody0;
            t.points.push_back(ContactSample{point, swapped ? -normal : normal, distance});
        }
    }
    // In pair order, each pair once, its first meeting giving the relative velocity, as one table keyed by the
    // pair would.
    std::stable_sort(found.begin(), found.end(), [](const TouchingPair& x, const TouchingPair& y) {
        return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
    });
    std::vector<TouchingPair> touching;
    touching.reserve(found.size());
    for (TouchingPair& pair : found) {
        if (!touching.empty() && touching.back().orderA == pair.orderA && touching.back().orderB == pair.orderB) {
            TouchingPair& into = touching.back();
            into.impulse += pair.impulse;
            into.points.insert(into.points.end(), pair.points.begin(), pair.points.end());
            continue;
        }
        touching.push_back(std::move(pair));
    }
    reports.EndStep(std::move(touching));
}

void PhysicsWorld::Impl::DeliverReports() {
    struct Delivering {
        bool& flag;
        ~Delivering() { flag = false; }
    };
    {
        delivering = true;
        Delivering guard{delivering};
        reports.Deliver();
    }
    auto changes = std::move(deferred);
    deferred.clear();
    for (auto& change : changes)
        change();
}

}  // namespace engine

// The Bullet body of each RigidBody: its compound solid, centre of mass and inertia, and the settings (mass,
// gravity, frozen axes, kinematic state) set on it in place.

#include "engine/core/Node.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

namespace engine {

using namespace bullet;

void PhysicsWorld::Impl::DetachBody(BodyProxy& b) {
    b.dirty = true;
    structureDirty = true;
    if (!b.rigid) return;
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) {
            DetachJoint(*j);
            j->dirty = true;
        }
    if (RigidBody* rb = b.body; rb && !rb->pending_->velocityDirty) {
        rb->velocity_ = FromBt(b.rigid->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b.rigid->getAngularVelocity());
    }
    // What rested on the body may now fall.
    WakeAround(b.rigid);
    world->removeRigidBody(b.rigid);
    delete b.rigid;
    delete b.compound;
    b.rigid = nullptr;
    b.compound = nullptr;
    for (ColliderProxy* s : b.solids)
        s->childIndex = -1;
}

void PhysicsWorld::Impl::BuildBody(BodyProxy& b) {
    DetachBody(b);
    b.dirty = false;
    RigidBody& rb = *b.body;
    Node& node = *rb.GetNode();
    auto byOrder = [](const ColliderProxy* x, const ColliderProxy* y) { return x->order < y->order; };
    std::sort(b.solids.begin(), b.solids.end(), byOrder);
    std::sort(b.triggers.begin(), b.triggers.end(), byOrder);
    std::sort(b.wheels.begin(), b.wheels.end(), byOrder);
    b.kinematic = rb.IsKinematic();

    Vector3 position = node.Position();
    Quaternion rotation = node.Rotation();
    Quaternion inverse = glm::inverse(rotation);
    b.nodeMatrix = node.LocalToWorldMatrix();

    double totalVolume = 0.0;
    glm::dvec3 weighted(0.0);
    std::vector<double> volumes;
    for (ColliderProxy* s : b.solids) {
        // The node may have been moved by code since the solid was placed.
        Node& sn = *s->collider->GetNode();
        s->placed = PlaceOn(s->shape, sn);
        s->nodeMatrix = sn.LocalToWorldMatrix();
        double v = ShapeGeometry::Volume(s->placed);
        Vector3 centre = s->shape.kind == ColliderShape::Kind::Mesh ? ShapeGeometry::Aabb(s->placed).center
                                                                    : Vector3(s->placed.position);
        weighted += glm::dvec3(inverse * (centre - position)) * v;
        totalVolume += v;
        volumes.push_back(v);
    }
    if (rb.centerOfMassSet_)
        b.comLocal = node.LossyScale() * rb.centerOfMass_;
    else
        b.comLocal = totalVolume > 0.0 ? Vector3(weighted / totalVolume) : Vector3(0.0f);
    btTransform comFrame(ToBt(rotation), ToBt(position + rotation * b.comLocal));
    btTransform toCom = comFrame.inverse();

    // Every body carries a compound, even of one solid: how Bullet separates two overlapping bodies depends on
    // the order its pair algorithms take their shapes in, and that order differs between a bare shape and a
    // compound. A body's motion must not hang on whether its collider sits on its own node or on a child.
    b.compound = new btCompoundShape(false, static_cast<int>(b.solids.size()));
    // The inertia of one kilogram: inertia grows with the mass alone, so a new mass is set in place.
    glm::dmat3 inertia(0.0);
    b.layerBits = 0;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderProxy* s = b.solids[i];
        btTransform child = toCom * FrameOf(s->placed);
        b.compound->addChildShape(child, s->solid);
        s->childIndex = static_cast<int>(i);
        s->bodyRelative = RelativeTo(*s->collider->GetNode(), node);
        b.layerBits |= 1u << s->layer;
        double share = totalVolume > 0.0 ? volumes[i] / totalVolume : 1.0 / static_cast<double>(b.solids.size());
        btVector3 local;
        s->solid->calculateLocalInertia(static_cast<btScalar>(share), local);
        btMatrix3x3 basis = child.getBasis();
        glm::dmat3 r;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                r[col][row] = basis[row][col];
        glm::dmat3 own =
            r * glm::dmat3(glm::dvec3(local.x(), 0, 0), glm::dvec3(0, local.y(), 0), glm::dvec3(0, 0, local.z())) *
            glm::transpose(r);
        glm::dvec3 d(child.getOrigin().x(), child.getOrigin().y(), child.getOrigin().z());
        glm::dmat3 shift = glm::dmat3(glm::dot(d, d)) - glm::outerProduct(d, d);
        inertia += own + shift * share;
    }
    // Our bodies keep a diagonal inertia in their own frame; products of inertia are dropped.
    constexpr double kFloor = 1e-4;
    b.unitInertia = Vector3(static_cast<float>(std::max(inertia[0][0], kFloor)),
                            static_cast<float>(std::max(inertia[1][1], kFloor)),
                            static_cast<float>(std::max(inertia[2][2], kFloor)));
    if (b.solids.empty()) b.unitInertia = Vector3(0.1f);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.compound, btVector3(0, 0, 0));
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    Collider* first = b.solids.empty() ? nullptr : b.solids.front()->collider;
    info.m_friction = first ? first->Friction() : 0.6f;
    info.m_restitution = first ? first->Bounciness() : 0.0f;
    b.rigid = new btRigidBody(info);
    b.rigid->setWorldTransform(comFrame);
    b.rigid->setInterpolationWorldTransform(comFrame);
    b.rigid->setUserPointer(&b);
    b.rigid->setUserIndex(kBodyObject);
    b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    SetMotionKind(*b.rigid, b.kinematic);
    SetMass(b);
    if (!b.kinematic) {
        b.rigid->setLinearVelocity(ToBt(rb.velocity_));
        b.rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    world->addRigidBody(b.rigid);
    SetGravity(b);
    rb.pending_->velocityDirty = false;
}

void PhysicsWorld::Impl::ApplySettings(BodyProxy& b) {
    // A body not built yet takes its settings when it is.
    if (!b.rigid || !b.body) return;
    btRigidBody& r = *b.rigid;
    bool kinematic = b.body->IsKinematic();
    if (kinematic != b.kinematic) {
        // A mesh under a moving body collides as its hull and a still one as itself: its solid is made anew.
        bool meshes = false;
        for (ColliderProxy* s : b.solids)
            if (s->shape.kind == ColliderShape::Kind::Mesh) {
                s->dirty = meshes = true;
                structureDirty = true;
            }
        if (meshes) return;
        // Bullet keeps moving and still bodies in separate lists and filters pairs as they form: the body goes
        // out and back in with its new motion (its shape and pose stay).
        WakeAround(&r);
        world->removeRigidBody(&r);
        b.kinematic = kinematic;
        SetMotionKind(r, kinematic);
        SetMass(b);
        world->addRigidBody(&r);
    } else {
        SetMass(b);
    }
    SetGravity(b);
    if (!kinematic) {
        r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
        r.activate();
    }
}

void PhysicsWorld::Impl::SetMotionKind(btRigidBody& r, bool kinematic) {
    int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.setActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setCollisionFlags(flags);
        r.forceActivationState(ACTIVE_TAG);
    }
}

void PhysicsWorld::Impl::SetMass(BodyProxy& b) {
    btRigidBody& r = *b.rigid;
    if (b.kinematic) {
        r.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        float mass = std::max(b.body->Mass(), 1e-6f);
        r.setMassProps(mass, ToBt(b.unitInertia * mass));
        RigidBodyConstraints c = b.body->Constraints();
        r.setAngularFactor(btVector3(HasFlag(c, RigidBodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                     HasFlag(c, RigidBodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                     HasFlag(c, RigidBodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    }
    r.updateInertiaTensor();
}

void PhysicsWorld::Impl::SetGravity(BodyProxy& b) {
    b.rigid->setGravity(b.body->UseGravity() && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
}

}  // namespace engine

// Physics scenes run twice side by side in each iteration: through our engine, and built directly on Bullet with the
// same bodies, shapes, fixed step, solver, sleeping rules and static rigid bodies where ours are static (the "raw"
// twin, wheels by Bullet's own raycast vehicle, which meets only rigid bodies). No component listens to reports.
// Each run checks that both sides did the same work (contact points, wheels on the ground, bodies asleep at the end)
// and fails when they differ.
//   Pile:   1,200 boxes in stacks on a slab, asleep, with 10 balls rolling into them; 10 s.
//   Wheels: 20 wheeled tanks (10 wheels each) driving in circles on a flat slab; 20 s.
//   Tanks:  the same tanks with a 300 m ray each per step on a 500 x 500 m rolling map among 200 boxes; 60 s.
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vector3;

// Each scene is plain data in a SceneSpec, which BuildEngineScene turns into nodes and components
// and RawWorld into Bullet objects. Both twins steer their tanks through the same Drive function,
// so a change to shapes, masses, wheels or forces has to be made in both builds. BM_PhysicsTwins
// runs the engine scene, destroys its runtime, and only then builds the raw world, because
// RawWorld replaces Bullet's process-wide friction and restitution callbacks while it lives. It
// sums the CPU time of the timed steps over the iterations and compares the work counts both sides
// report at the end of the last one.
constexpr float kStep = 0.02f;
constexpr float kMapHalf = 250.0f;
constexpr float kWheelRadius = 0.45f;
constexpr float kSuspension = 0.4f;
// In newtons per metre and newton-seconds per metre for each wheel. The engine takes them as they
// are, while AddTank divides them by the tank's mass.
constexpr float kSpring = 60000.0f, kDamper = 6000.0f;
constexpr float kTankMass = 2000.0f;

// ---- the scenes, as plain data both builds read ----

struct BoxSpec {
    Vector3 position;
    float yaw = 0.0f;  // degrees
    // Full edge lengths; Bullet wants half extents, so RawWorld halves them.
    Vector3 size{1, 1, 1};
    float mass = 0.0f;  // 0: static
};
struct BallSpec {
    Vector3 position;
    Vector3 velocity;
};
struct TankSpec {
    Vector3 position;
    float phase = 0.0f;
};
struct SceneSpec {
    bool rollingGround = false;  // else a flat 500 x 1 x 500 slab, top at y = 0
    std::vector<BoxSpec> boxes;
    std::vector<BallSpec> balls;  // radius 0.5, 5 kg
    std::vector<TankSpec> tanks;
    bool tankRays = false;
    // Tank driving sees these steps too: the raw side counts its clock on from them.
    int settleSteps = 0;  // run before timing
    int steps = 0;
};

// A gently rolling ground of 100 x 100 cells, facing up.
std::shared_ptr<const engine::Mesh> RollingGround() {
    // Built once and kept for the life of the process. RawWorld relies on that, since Bullet reads
    // the vertices and indices in place instead of copying them.
    static std::shared_ptr<engine::Mesh> mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        const int cells = 100;
        // 500 m over 100 cells gives 5 m per cell, and 101 x 101 vertices, since each row and
        // column needs a closing one.
        const float step = 2.0f * kMapHalf / cells;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) {
                float px = -kMapHalf + x * step, pz = -kMapHalf + z * step;
                m->vertices.push_back({px, 0.8f * std::sin(px * 0.05f) * std::cos(pz * 0.04f), pz});
            }
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                // Vertices lie row by row along x, so the first cell has a = 0, b = 1, c = 101, d
                // = 102. The order a, c, d goes first along +z and then along +x, which makes the
                // normal point up; a, d, b does the same. Swapping two indices would turn a
                // triangle face down.
                int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
                m->indices.insert(m->indices.end(), {a, c, d, a, d, b});
            }
        return m;
    }();
    return mesh;
}

// Tanks start from x = -150 to 135 in three staggered lines at z = 0, 20 and 40, so two on the
// same line are 45 m apart. The phase shifts each tank's steering rhythm, so that they do not all
// change their turn at once.
std::vector<TankSpec> TankRow() {
    std::vector<TankSpec> tanks;
    for (int i = 0; i < 20; ++i)
        tanks.push_back({{-150.0f + 15.0f * i, 2.5f, 20.0f * (i % 3)}, static_cast<float>(i)});
    return tanks;
}

// The box centres of a stack sit at y = 0.5, 1.5 and 2.5, so the boxes touch without overlapping
// and have nothing to fall.
SceneSpec Pile() {
    SceneSpec s;
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z)
            for (int y = 0; y < 3; ++y)
                s.boxes.push_back({{-30.0f + 3.0f * x, 0.5f + 1.0f * y, -30.0f + 3.0f * z}, 0.0f, {1, 1, 1}, 1.0f});
    for (int i = 0; i < 10; ++i)
        s.balls.push_back({{-31.5f + 6.0f * i, 0.5f, -40.0f}, {0, 0, 6.0f}});
    // 150 steps are 3 s, longer than the two seconds of rest Bullet asks for by default before a
    // body may sleep.
    s.settleSteps = 150;
    s.steps = 500;
    return s;
}

// Nothing settles beforehand here, so the tanks' drop from y = 2.5 onto their suspension is part
// of the timed run.
SceneSpec WheelsOnly() {
    SceneSpec s;
    s.tanks = TankRow();
    s.steps = 1000;
    return s;
}

SceneSpec Tanks() {
    SceneSpec s;
    s.rollingGround = true;
    s.tanks = TankRow();
    s.tankRays = true;
    // A fixed seed gives the same boxes in each run. Each call of next() moves the sequence on, so
    // one more or one fewer shifts all boxes after it.
    uint32_t seed = 12345u;
    auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32, which the generator counts on. The upper 24 bits
        // fit a float exactly, so dividing them by 2^24 gives a value from 0 up to but not
        // including 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 200; ++i) {
        // A box that lands in the tanks' band (z from -50 to 90) moves 150 m along z, to between
        // 100 and 240, which is still inside the 250 m half map.
        Vector3 at((next() * 2 - 1) * kMapHalf, 2.0f, (next() * 2 - 1) * kMapHalf);
        // Keep the tanks' circles clear.
        if (at.x > -200.0f && at.x < 200.0f && at.z > -50.0f && at.z < 90.0f) at.z += 150.0f;
        float yaw = next() * 360.0f;
        s.boxes.push_back({at, yaw, {2 + next() * 6, 4, 2 + next() * 6}, 0.0f});
    }
    s.steps = 3000;
    return s;
}

// What a tank's driver asks for at a time: a push along the hull (per kilogram), a turn of the hull for this step
// (radians, positive to the right), and the wheels' motor torque. Tanks circle at about 10 m/s, some 30 m across,
// so they stay on the map.
struct Command {
    float push;
    float turn;
    float motor;
};
// With fewer than four wheels down there is neither push nor turn, so an airborne tank cannot be
// steered. The push fades with speed: 8 m/s² at rest, 4 at 5 m/s, none from 10 m/s on. The turn is
// 0.02 * 0.35 = 0.007 rad per step, or 0.0042 in the slower half of the rhythm; it changes its
// rate but not its side, which keeps the tank circling. At 10 m/s and 0.35 rad/s the radius is
// about 29 m.
Command Drive(float t, float phase, float speed, int groundedWheels) {
    float g = groundedWheels >= 4 ? 1.0f : 0.0f;
    float direction = std::sin((t + phase) * 0.7f) > 0.0f ? 1.0f : 0.6f;
    return {8.0f * g * std::max(0.0f, 1.0f - speed / 10.0f), kStep * g * 0.35f * direction, 1.0f};
}

// Shared by the rays of both twins, so that they filter alike.
constexpr int kRayMask = 18433;

// ---- through the engine ----

struct Driver : engine::Component {
    float phase = 0.0f;
    bool ray = false;
    engine::RigidBody* body = nullptr;
    std::vector<engine::WheelCollider*> wheels;

    void FixedUpdate() override {
        Node* n = GetNode();
        int grounded = 0;
        for (auto* w : wheels)
            grounded += w->IsGrounded() ? 1 : 0;
        Command c = Drive(engine::Time::FixedTime(), phase, glm::length(body->Velocity()), grounded);
        for (auto* w : wheels)
            w->SetMotorTorque(c.motor);
        // The push is per kilogram, so it is multiplied by the mass to give newtons. The force
        // goes along the heading before this step's turn, as on the raw side.
        body->AddForce(n->Forward() * c.push * body->Mass());
        // AngleAxis takes degrees while Drive answers in radians. Multiplying from the left turns
        // the hull about its current up axis as seen in the world.
        body->MoveRotation(engine::Quat::AngleAxis(glm::degrees(c.turn), n->Up()) * n->Rotation());
        if (ray) {
            // The hit is not used; the ray is there for its cost.
            engine::RaycastHit hit;
            engine::Physics::Raycast(n->Position() + Vector3(0, 1, 0), n->Forward(), 300.0f, kRayMask, hit);
        }
    }
};

// Needs a live Runtime to hold the nodes. Ground, boxes, balls and tanks are created in the same
// order as in RawWorld's constructor.
void BuildEngineScene(const SceneSpec& s) {
    Node* ground = Node::Create("Ground");
    if (s.rollingGround) {
        ground->AddComponent<engine::MeshCollider>(RollingGround());
    } else {
        // The slab is 1 m thick, so its centre lies half a metre down to put the top at y = 0.
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>(Vector3(2 * kMapHalf, 1, 2 * kMapHalf));
    }
    for (const BoxSpec& b : s.boxes) {
        Node* box = Node::Create("Box");
        box->SetPosition(b.position);
        box->SetRotation(engine::Quat::Euler(0, b.yaw, 0));
        box->AddComponent<engine::BoxCollider>(b.size);
        // A box without mass gets a collider and no body, which makes it static.
        if (b.mass > 0.0f) box->AddComponent<engine::RigidBody>()->SetMass(b.mass);
    }
    for (const BallSpec& b : s.balls) {
        Node* ball = Node::Create("Ball");
        ball->SetPosition(b.position);
        ball->AddComponent<engine::SphereCollider>(0.5f);
        auto* body = ball->AddComponent<engine::RigidBody>();
        body->SetMass(5.0f);
        body->SetVelocity(b.velocity);
    }
    for (const TankSpec& t : s.tanks) {
        Node* tank = Node::Create("Tank");
        tank->SetPosition(t.position);
        tank->AddComponent<engine::BoxCollider>(Vector3(3.2f, 1.0f, 6.0f));
        // The turret is a child with a collider but no body of its own; its counterpart is the
        // second child of the raw hull's compound shape.
        Node* turret = Node::Create("Turret", tank);
        turret->SetLocalPosition({0, 0.9f, -0.3f});
        turret->AddComponent<engine::BoxCollider>(Vector3(2.0f, 0.8f, 2.4f));
        auto* body = tank->AddComponent<engine::RigidBody>();
        body->SetMass(kTankMass);
        // A Bullet body turns about its own origin, so the raw hull has its centre of mass there.
        // Setting it here keeps the turret from raising it on this side.
        body->SetCenterOfMass(Vector3(0.0f));
        auto* driver = tank->AddComponent<Driver>();
        driver->phase = t.phase;
        driver->ray = s.tankRays;
        driver->body = body;
        // Five wheels a side, 1.2 m apart from z = -2.4 to 2.4, left side first. AddTank repeats
        // these mounting points.
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 5; ++k) {
                Node* w = Node::Create("Wheel", tank);
                w->SetLocalPosition({side ? 1.4f : -1.4f, -0.3f, -2.4f + 1.2f * k});
                auto* wheel = w->AddComponent<engine::WheelCollider>();
                wheel->SetRadius(kWheelRadius);
                wheel->SetSuspensionDistance(kSuspension);
                wheel->SetSuspensionSpring({kSpring, kDamper, 0.5f});
                driver->wheels.push_back(wheel);
            }
    }
}

// Tanks that left the map by the end of a run: none, or the benchmark measures driving into the void.
int64_t EngineTanksOffTheMap() {
    int64_t off = 0;
    // Tanks are known by the node name BuildEngineScene gives them; under another name they would
    // not be counted and the check would pass unnoticed.
    for (auto* body : engine::FindObjectsOfType<engine::RigidBody>())
        if (body->GetNode()->Name() == "Tank") {
            Vector3 p = body->Position();
            if (std::fabs(p.x) > kMapHalf || std::fabs(p.z) > kMapHalf || p.y < -5.0f) ++off;
        }
    return off;
}

// ---- directly on Bullet ----

btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

btQuaternion Yaw(float degrees) {
    return btQuaternion(btVector3(0, 1, 0), glm::radians(degrees));
}

// The same world the engine builds: one Bullet world, our friction rule, our sleeping thresholds and drag.
class RawWorld {
public:
    // Installs the mean rules for as long as this object lives and remembers the earlier ones for
    // the destructor. The callbacks are global to Bullet, so no other simulation should be stepped
    // meanwhile.
    explicit RawWorld(const SceneSpec& s)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        savedFriction_ = gCalculateCombinedFrictionCallback;
        savedRestitution_ = gCalculateCombinedRestitutionCallback;
        gCalculateCombinedFrictionCallback = &MeanFriction;
        gCalculateCombinedRestitutionCallback = &MeanRestitution;
        world_.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes bounding boxes for active bodies only, so sleeping and static ones
        // cost nothing here. A static body must therefore have its place before it is added.
        world_.setForceUpdateAllAabbs(false);
        if (s.rollingGround) {
            auto mesh = RollingGround();
            // Bullet keeps these pointers and reads through them later; the const_casts only
            // satisfy its signature. The strides tell it to step over three ints per triangle and
            // one Vector3 per vertex, whose first three floats it takes as the position.
            triangles_ = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh->indices.size() / 3), const_cast<int*>(mesh->indices.data()), 3 * sizeof(int),
                static_cast<int>(mesh->vertices.size()),
                const_cast<btScalar*>(reinterpret_cast<const btScalar*>(mesh->vertices.data())), sizeof(Vector3));
            AddStatic(Own(new btBvhTriangleMeshShape(triangles_.get(), true)), btTransform::getIdentity());
        } else {
            AddStatic(Own(new btBoxShape(btVector3(kMapHalf, 0.5f, kMapHalf))),
                      btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        }
        for (const BoxSpec& b : s.boxes) {
            btVector3 half(b.size.x / 2, b.size.y / 2, b.size.z / 2);
            auto* shape = Own(new btBoxShape(half));
            // The collision margin is at most a fifth of the smallest half extent, so that thin
            // boxes are not mostly margin. A 1 m box has 0.2 * 0.5 = 0.1 and keeps 0.04; one 0.2 m
            // thick would get 0.02.
            shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
            btTransform at(Yaw(b.yaw), btVector3(b.position.x, b.position.y, b.position.z));
            if (b.mass > 0.0f)
                AddBody(shape, at, b.mass);
            else
                AddStatic(shape, at);
        }
        for (const BallSpec& b : s.balls) {
            btRigidBody* ball =
                AddBody(Own(new btSphereShape(0.5f)), btTransform(btQuaternion::getIdentity(), ToBt(b.position)), 5.0f);
            ball->setLinearVelocity(ToBt(b.velocity));
        }
        // All vehicles share this raycaster and AddTank hands out its pointer, so it has to exist
        // before the first tank.
        raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
        for (const TankSpec& t : s.tanks)
            AddTank(t);
        rays_ = s.tankRays;
    }

    // The world holds plain pointers to vehicles and bodies and deletes neither. Both must leave
    // it here, because shapes_ and tanks_ are declared after world_ and so are destroyed before
    // it.
    ~RawWorld() {
        for (auto& tank : tanks_)
            world_.removeAction(tank.vehicle.get());
        // Going from the end keeps the remaining indices valid while objects are taken out.
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = world_.getCollisionObjectArray()[i];
            world_.removeCollisionObject(o);
            delete o;
        }
        gCalculateCombinedFrictionCallback = savedFriction_;
        gCalculateCombinedRestitutionCallback = savedRestitution_;
    }

    // One fixed step: all tanks are steered first, then the world advances. The wheel contacts
    // read here are those of the previous step, so in the very first one no wheel is down and
    // Drive gives no push.
    void Step(float time) {
        for (Tank& tank : tanks_) {
            btRigidBody& body = *tank.chassis;
            int grounded = 0;
            for (int i = 0; i < tank.vehicle->getNumWheels(); ++i)
                grounded += tank.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
            Command c = Drive(time, tank.phase, body.getLinearVelocity().length(), grounded);
            // Bullet takes a force at the rim, so the torque is divided by the radius: 1 / 0.45 is
            // about 2.2 N per wheel.
            for (int i = 0; i < tank.vehicle->getNumWheels(); ++i)
                tank.vehicle->applyEngineForce(c.motor / kWheelRadius, i);
            btTransform pose = body.getWorldTransform();
            btVector3 forward = pose.getBasis() * btVector3(0, 0, 1);
            body.applyCentralForce(forward * c.push * kTankMass);
            body.activate();
            btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
            // The same turn as the engine's MoveRotation, written straight into the pose; only the
            // rotation changes, not the position or the velocity.
            pose.setRotation(btQuaternion(up, c.turn) * pose.getRotation());
            body.setWorldTransform(pose);
            if (rays_) {
                btVector3 from = pose.getOrigin() + btVector3(0, 1, 0);
                btCollisionWorld::ClosestRayResultCallback hit(from, from + forward * 300.0f);
                hit.m_collisionFilterMask = kRayMask;
                world_.rayTest(from, from + forward * 300.0f, hit);
            }
        }
        // With zero substeps allowed, Bullet advances exactly once by the given time, without
        // gathering leftover time or interpolating.
        world_.stepSimulation(kStep, 0);
    }

    // A snapshot of the state after the last step, not a sum over the run.
    engine::PhysicsWorld::Work CurrentWork() const {
        engine::PhysicsWorld::Work w;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            // Bullet keeps contact points for a while after the surfaces part, so only those at
            // most 1 cm apart count.
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= 0.01f) ++w.contactPoints;
        }
        for (int i = 0; i < world_.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = world_.getCollisionObjectArray()[i];
            // Static bodies are asleep from the start; counting them would drown the number of
            // bodies that really came to rest.
            if (o->isStaticOrKinematicObject()) continue;
            (o->isActive() ? w.bodiesAwake : w.bodiesAsleep) += 1;
        }
        for (const Tank& t : tanks_)
            for (int i = 0; i < t.vehicle->getNumWheels(); ++i)
                w.wheelsTouching += t.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        return w;
    }

    // The limits must stay equal to those in EngineTanksOffTheMap, since the benchmark adds up
    // both counts.
    int64_t TanksOffTheMap() const {
        int64_t off = 0;
        for (const Tank& t : tanks_) {
            btVector3 p = t.chassis->getWorldTransform().getOrigin();
            if (std::fabs(p.x()) > kMapHalf || std::fabs(p.z()) > kMapHalf || p.y() < -5.0f) ++off;
        }
        return off;
    }

private:
    // The vehicle is owned here, while the chassis belongs to the world's object list and is
    // deleted by the destructor.
    struct Tank {
        btRigidBody* chassis = nullptr;
        std::unique_ptr<btRaycastVehicle> vehicle;
        float phase = 0.0f;
    };

    static btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

    // Bullet bodies and compound shapes do not own their shapes, so each one is kept in shapes_
    // until the world goes. Returns the pointer with its own type, for chaining.
    template <class S>
    S* Own(S* shape) {
        shapes_.emplace_back(shape);
        return shape;
    }

    // A static rigid body, asleep as ours are: the vehicle's rays meet it, static pairs never form, and a sleeping
    // body resting on it is not tested against it.
    void AddStatic(btCollisionShape* shape, const btTransform& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape, btVector3(0, 0, 0));
        info.m_friction = 0.6f;
        auto* o = new btRigidBody(info);
        // Adding the body computes its bounding box from this pose, so the pose has to come first;
        // a sleeping body gets no later refresh.
        o->setWorldTransform(at);
        o->setActivationState(ISLAND_SLEEPING);
        world_.addRigidBody(o);
    }

    // Expects a mass above zero, since Bullet treats zero as static. There is no motion state, so
    // the pose is set by hand before the body enters the world.
    btRigidBody* AddBody(btCollisionShape* shape, const btTransform& at, float mass) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        // Well below Bullet's defaults of 0.8 and 1.0, so a body must be almost still before it
        // may sleep.
        info.m_linearSleepingThreshold = 0.05f;
        info.m_angularSleepingThreshold = 0.05f;
        info.m_friction = 0.6f;
        info.m_angularDamping = 0.05f;
        auto* body = new btRigidBody(info);
        body->setWorldTransform(at);
        world_.addRigidBody(body);
        return body;
    }

    void AddTank(const TankSpec& t) {
        // No bounding-box tree for the children, and room for two: hull and turret, with half the
        // extents of the engine's colliders.
        auto* hull = Own(new btCompoundShape(false, 2));
        hull->addChildShape(btTransform::getIdentity(), Own(new btBoxShape(btVector3(1.6f, 0.5f, 3.0f))));
        hull->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, -0.3f)),
                            Own(new btBoxShape(btVector3(1.0f, 0.4f, 1.2f))));
        Tank tank;
        tank.phase = t.phase;
        tank.chassis = AddBody(hull, btTransform(btQuaternion::getIdentity(), ToBt(t.position)), kTankMass);
        // A tank never falls asleep, so it always counts among the bodies awake.
        tank.chassis->setActivationState(DISABLE_DEACTIVATION);
        btRaycastVehicle::btVehicleTuning tuning;
        // btRaycastVehicle multiplies its suspension forces by the chassis mass, so the constants
        // are given per kilogram: 60000 / 2000 = 30 and 6000 / 2000 = 3.
        tuning.m_suspensionStiffness = kSpring / kTankMass;
        tuning.m_suspensionDamping = kDamper / kTankMass;
        tuning.m_suspensionCompression = kDamper / kTankMass;
        // This one setting is in centimetres: 0.4 m becomes 40.
        tuning.m_maxSuspensionTravelCm = kSuspension * 100.0f;
        tuning.m_frictionSlip = 1.0f;
        tank.vehicle = std::make_unique<btRaycastVehicle>(tuning, tank.chassis, raycaster_.get());
        // Axis numbers for right, up and forward: x, y and z.
        tank.vehicle->setCoordinateSystem(0, 1, 2);
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 5; ++k)
                tank.vehicle->addWheel(btVector3(side ? 1.4f : -1.4f, -0.3f, -2.4f + 1.2f * k), btVector3(0, -1, 0),
                                       btVector3(-1, 0, 0), kSuspension, kWheelRadius, tuning, false);
        // The world keeps the vehicle's address and updates it within each step. The vehicle lives
        // on the heap, so the address survives the move into tanks_ and any growth of that vector.
        world_.addAction(tank.vehicle.get());
        tanks_.push_back(std::move(tank));
    }

    // The order matters: dispatcher_ and world_ are built from pointers to the members above them
    // and must be destroyed before those.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
    std::vector<Tank> tanks_;
    bool rays_ = false;
    CalculateCombinedCallback savedFriction_ = nullptr;
    CalculateCombinedCallback savedRestitution_ = nullptr;
};

// CPU time of the calling thread only, so waiting and work done on other threads do not show up.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Whether two counts tell of the same work: equal within a few percent, the two simulations not being bit twins.
bool Alike(int64_t a, int64_t b, int64_t slack) {
    // The 5 percent is an integer division of the larger count. With a slack of 8, 1000 and 960
    // pass (40 <= 8 + 50), while 0 and 9 fail, as 9 / 20 is 0.
    return std::llabs(a - b) <= slack + std::max(std::llabs(a), std::llabs(b)) / 20;
}

void BM_PhysicsTwins(benchmark::State& state, SceneSpec (*scene)()) {
    const SceneSpec s = scene();
    // Ours in all (the runtime's frames), in its physics steps, and in the Bullet step inside them.
    double ours = 0.0, raw = 0.0, oursStep = 0.0, oursBullet = 0.0;
    // Overwritten in each iteration, so the check and the counters speak of the last one, while
    // the times add up over all of them.
    engine::PhysicsWorld::Work oursWork, rawWork;
    int64_t off = 0, rawOff = 0;
    for (auto _ : state) {
        {
            // The inner scope ends the runtime before RawWorld swaps Bullet's callbacks.
            auto runtime = std::make_unique<engine::Runtime>();
            BuildEngineScene(s);
            runtime->RunFrames(s.settleSteps, kStep);
            // The engine's times include the settling steps, so only the difference across the
            // timed frames is taken.
            const auto timesBefore = engine::PhysicsWorld::Get().Times();
            double begin = ThreadSeconds();
            runtime->RunFrames(s.steps, kStep);
            ours += ThreadSeconds() - begin;
            const auto timesAfter = engine::PhysicsWorld::Get().Times();
            oursBullet += timesAfter.bulletSeconds - timesBefore.bulletSeconds;
            oursStep += timesAfter.stepSeconds - timesBefore.stepSeconds;
            oursWork = engine::PhysicsWorld::Get().CurrentWork();
            off = EngineTanksOffTheMap();
        }
        {
            auto world = std::make_unique<RawWorld>(s);
            for (int i = 0; i < s.settleSteps; ++i)
                world->Step(static_cast<float>(i) * kStep);
            // The clock goes on from the settling: after 150 steps the first timed one is at 3 s.
            // Starting again at zero would shift the tanks' steering rhythm against the engine's.
            double begin = ThreadSeconds();
            for (int i = 0; i < s.steps; ++i)
                world->Step(static_cast<float>(s.settleSteps + i) * kStep);
            raw += ThreadSeconds() - begin;
            rawWork = world->CurrentWork();
            rawOff = world->TanksOffTheMap();
        }
    }
    const auto n = static_cast<double>(state.iterations());
    // Averages per iteration, for the timed steps alone. The benchmark's own time column also
    // holds building, settling and both twins.
    state.counters["ours ms"] = 1e3 * ours / n;
    state.counters["raw ms"] = 1e3 * raw / n;
    state.counters["ours step ms"] = 1e3 * oursStep / n;
    state.counters["ours Bullet ms"] = 1e3 * oursBullet / n;
    state.counters["ours/raw"] = raw > 0.0 ? ours / raw : 0.0;
    state.counters["contacts"] = static_cast<double>(oursWork.contactPoints);
    state.counters["raw contacts"] = static_cast<double>(rawWork.contactPoints);
    state.counters["asleep"] = static_cast<double>(oursWork.bodiesAsleep);
    state.counters["raw asleep"] = static_cast<double>(rawWork.bodiesAsleep);
    if (!s.tanks.empty()) {
        state.counters["wheels down"] = static_cast<double>(oursWork.wheelsTouching);
        state.counters["raw wheels down"] = static_cast<double>(rawWork.wheelsTouching);
        state.counters["tanks off the map"] = static_cast<double>(off + rawOff);
    }
    // The slack covers small counts, where 5 percent rounds to nothing. Tanks off the map get no
    // tolerance on either side. In the message our figure comes first, the raw one second.
    if (!Alike(oursWork.contactPoints, rawWork.contactPoints, 8) ||
        !Alike(oursWork.bodiesAsleep, rawWork.bodiesAsleep, 2) ||
        !Alike(oursWork.wheelsTouching, rawWork.wheelsTouching, 4) || off + rawOff > 0)
        state.SkipWithError(("the twins did not do the same work: contacts " + std::to_string(oursWork.contactPoints) +
                             " / " + std::to_string(rawWork.contactPoints) + ", asleep " +
                             std::to_string(oursWork.bodiesAsleep) + " / " + std::to_string(rawWork.bodiesAsleep) +
                             ", wheels down " + std::to_string(oursWork.wheelsTouching) + " / " +
                             std::to_string(rawWork.wheelsTouching) + ", tanks off " + std::to_string(off) + " / " +
                             std::to_string(rawOff))
                                .c_str());
}

// The iteration counts are fixed because one iteration already simulates the whole scene twice.
BENCHMARK_CAPTURE(BM_PhysicsTwins, Pile, &Pile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_PhysicsTwins, Wheels, &WheelsOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_PhysicsTwins, Tanks, &Tanks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

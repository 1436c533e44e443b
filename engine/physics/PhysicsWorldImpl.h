#pragma once

// The physics world's own records, shared by its source files. Bullet types are only named here: their headers are
// included by the sources alone.

#include "engine/physics/ContactReports.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/WheelSolver.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btBvhTriangleMeshShape;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTriangleIndexVertexArray;
class btTypedConstraint;

namespace engine {

class WheelCollider;
struct BodyProxy;

// Contact points closer than this count as touching (Bullet keeps points a little apart in its manifolds).
constexpr float kTouchDistance = 0.01f;

// What a Bullet collision object's user index says it stands for: its user pointer is then a ColliderProxy or a
// BodyProxy.
enum ObjectKind { kColliderObject = 1, kBodyObject = 2 };

struct ColliderProxy {
    Collider* collider = nullptr;
    WheelCollider* wheel = nullptr;  // wheels have no solid and sit in their own list
    PhysicsWorld::Impl* world = nullptr;
    uint64_t order = 0;
    ColliderShape shape;
    WorldShape placed;           // as the world last synced it
    Matrix4 nodeMatrix{1.0f};    // the node's world matrix at the last sync
    Matrix4 bodyRelative{1.0f};  // the node relative to its body's node, for colliders of a body
    Vector3 scale{1, 1, 1};      // the node's lossy scale the solid was built for
    int layer = 0;
    bool trigger = false;
    bool dirty = true;  // shape, trigger flag or owner to be rebuilt
    BodyProxy* owner = nullptr;
    btCollisionShape* solid = nullptr;    // owned; none for a shape of kind None
    btCollisionObject* object = nullptr;  // owned; static solids and every trigger
    int childIndex = -1;                  // in the owner's compound
    const Mesh* cachedMesh = nullptr;     // a reference held in the world's mesh cache
    // Whether a component on its node or its body's node handles reports, as of step `listensAtStep`.
    uint64_t listensAtStep = 0;
    bool listens = false;
};

struct BodyProxy {
    RigidBody* body = nullptr;
    uint64_t order = 0;
    btRigidBody* rigid = nullptr;         // owned
    btCompoundShape* compound = nullptr;  // owned; children are the solids' shapes
    std::vector<ColliderProxy*> solids;   // in compound child order
    std::vector<ColliderProxy*> triggers;
    std::vector<ColliderProxy*> wheels;
    Vector3 comLocal{0, 0, 0};  // centre of mass in the node's frame (scale applied, rotation not)
    Matrix4 nodeMatrix{1.0f};   // the node's world matrix as the world last placed or read it
    uint32_t layerBits = 0;     // layers of its solids
    bool dirty = true;
    bool kinematic = false;
    // Motion at the start of the last step, for the relative velocity of its contacts.
    Vector3 stepVelocity{0, 0, 0};
    Vector3 stepAngularVelocity{0, 0, 0};
    Vector3 stepCenter{0, 0, 0};
    bool stepActive = false;       // awake when the last step began
    bool awake = false;            // awake at the start or the end of the last step
    Vector3 unitInertia{0, 0, 0};  // the diagonal inertia of one kilogram spread as the mass is
};

// A wheel's ground ray for one step, and the box around it the broadphase is searched with.
struct WheelGroundRay {
    WheelSolver::Feeler feeler;
    Vector3 lo{0, 0, 0}, hi{0, 0, 0};
};

struct JointProxy {
    FixedJoint* joint = nullptr;
    uint64_t order = 0;
    btTypedConstraint* constraint = nullptr;  // owned
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;
    bool dirty = true;
};

struct MeshCacheEntry {
    std::shared_ptr<const Mesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    int users = 0;
};

struct PhysicsWorld::Impl {
    explicit Impl(Runtime& rt);
    ~Impl();

    Runtime* runtime;
    Subscription hook;
    // Bullet's world and its parts: none until the first collider, body or joint is added.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;  // in the order they were enabled
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;
    std::map<const Mesh*, MeshCacheEntry> meshes;
    uint64_t nextOrder = 1;
    bool structureDirty = true;
    bool ownersDirty = true;
    std::array<uint32_t, 32> collides{};  // bit j of row i: layers i and j collide
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    ContactReports reports;
    uint64_t steps = 0;
    double stepSeconds = 0.0;    // wall time in Step
    double bulletSeconds = 0.0;  // of which in Bullet's own step
    // While reports are delivered, registrations and rebuilds wait here, so that no handler pulls a pair from
    // under the delivery.
    bool delivering = false;
    std::vector<std::function<void()>> deferred;
    std::vector<const void*> queryStack;      // nodes of Bullet's broadphase trees still to visit
    std::vector<ColliderProxy*> wheelGround;  // what a body's wheel rays may meet, gathered once per body and step
    // Beside each of wheelGround, its box in the broadphase; and each wheel's feeler and padded ray box.
    std::vector<std::pair<Vector3, Vector3>> wheelGroundBoxes;
    std::vector<WheelGroundRay> wheelRays;
    std::vector<ColliderProxy*> wheelRayGround;  // of wheelGround, what one wheel's ray may meet
    bool queryStackBusy = false;
    // Lists the step fills anew each time, kept so that a step allocates nothing once the world has settled in.
    std::vector<WheelForce> wheelForces;
    GroundOwners groundOwners;
    std::vector<std::pair<int, BodyProxy*>> writeOrder;
    std::vector<TouchingPair> touchingFound;

    // ---- structure (PhysicsWorld.cpp) ----
    // Makes Bullet's world if it is not there yet.
    void EnsureWorld();
    void Flush();
    void RemoveCollider(ColliderProxy* p);
    void RemoveBody(BodyProxy* p);
    void RemoveJoint(JointProxy* p);
    // Wakes every body whose box meets the object's as it stands in the broadphase.
    void WakeAround(btCollisionObject* o);
    void BuildCollider(ColliderProxy& p);
    void DestroyCollider(ColliderProxy& p);
    void DetachJoint(JointProxy& j);
    void BuildJoint(JointProxy& j);
    void ReAddAll();
    static WorldShape PlaceOn(const ColliderShape& shape, const Node& node);
    void PlaceObject(ColliderProxy& p);
    BodyProxy* OwnerOf(const ColliderProxy& p) const;
    BodyProxy* ProxyOf(const RigidBody* body) const;
    bool Collide(uint32_t layersA, uint32_t layersB) const;

    // ---- bodies and their settings (PhysicsBodies.cpp) ----
    void DetachBody(BodyProxy& b);
    void BuildBody(BodyProxy& b);
    // Mass, inertia, gravity, frozen axes and kinematic state of the built body, set in place.
    void ApplySettings(BodyProxy& b);
    static void SetMotionKind(btRigidBody& r, bool kinematic);
    void SetMass(BodyProxy& b);
    void SetGravity(BodyProxy& b);

    // ---- shapes (PhysicsShapes.cpp) ----
    btCollisionShape* MakeShape(ColliderProxy& p, bool dynamicOwner);
    void ReleaseShape(ColliderProxy& p);
    btBvhTriangleMeshShape* MeshShape(const std::shared_ptr<const Mesh>& mesh);

    // ---- per step (PhysicsStep.cpp) ----
    // A node's pose relative to an ancestor, from the local transforms alone, so that it stays bit-identical
    // while nothing between them moves.
    static Matrix4 RelativeTo(const Node& node, const Node& ancestor);
    void SyncPoses();
    void SyncBody(BodyProxy& b);
    void GatherWheelGround(const BodyProxy& b);
    void GatherWheelRayGround(const WheelGroundRay& ray);
    void RunWheels(float dt);
    void ApplyGathered(float dt);
    void WriteBack();
    void GatherReports();
    bool Listens(ColliderProxy& p);
    // Delivers the queued reports, then applies what their handlers changed.
    void DeliverReports();

    // ---- queries (PhysicsQueries.cpp); they read the world as it stands, without flushing ----
    // With `among`, only those colliders are tried: a set known to hold every broadphase candidate of the ray.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& f,
                 RaycastHit& hit, const std::vector<ColliderProxy*>* among = nullptr);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       const QueryFilter& f);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    const QueryFilter& f, RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, const QueryFilter& f);
    bool Passes(const ColliderProxy& p, const QueryFilter& f) const;
    // Every collider whose broadphase box the swept box of `radius` along the ray meets, nearer boxes first; with
    // `bound`, a distance along the ray the visits may lower, only those that begin within it.
    // (A template, defined beside the queries that use it, so that a ray's visit of each candidate is a plain call.)
    template <class Visit>
    void RayCandidates(const glm::dvec3& from, const glm::dvec3& to, float radius, Visit& visit,
                       const double* bound = nullptr);
    void BoxCandidates(const Vector3& min, const Vector3& max, const std::function<void(ColliderProxy&)>& visit);
    bool RayCollider(const ColliderProxy& p, const glm::dvec3& origin, const glm::dvec3& dir, double maxDistance,
                     ShapeHit& hit);
    bool SphereCastCollider(const ColliderProxy& p, const glm::dvec3& origin, const glm::dvec3& dir, double radius,
                            double maxDistance, ShapeHit& hit);
    double DistanceTo(const ColliderProxy& p, const glm::dvec3& point, double within);
};

}  // namespace engine

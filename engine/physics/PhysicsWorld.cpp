// The physics service, the registration of colliders, bodies and joints, and the structure built from them.

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/FiniteCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>

namespace engine {

using namespace bullet;

namespace {

// Bullet's own combination multiplies; ours takes the mean of the two sides.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.2 against 0.8 gives 0.5, where Bullet's product would give 0.16.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Every collider's Bullet shape points back at its proxy, so that the children of a body's compound are filtered by
// their own layers.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    // The cast relies on each shape's user pointer being a collider proxy or null. A shape without
    // one has no layer to test, so its pair is let through.
    auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!a || !b) return true;
    return a->world->Collide(1u << a->layer, 1u << b->layer);
}

// What the pair filter needs to know about one Bullet object. A null body means a collider that no
// body owns, and Dynamic is false for that as well as for a kinematic body.
struct Side {
    BodyProxy* body = nullptr;
    uint32_t layers = 0;
    bool trigger = false;
    bool Dynamic() const { return body && !body->kinematic; }
};

// The user index tells which proxy type the user pointer holds, so both must be set before the
// object enters Bullet's world. A body is never a trigger here, since its triggers are objects of
// their own that carry the body as owner.
Side SideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        return {b, b->layerBits, false};
    }
    auto* c = static_cast<ColliderProxy*>(o->getUserPointer());
    return {c->owner, 1u << c->layer, c->trigger};
}

// Bullet's narrowphase hooks are process-wide. Ours read everything from what they are handed (each shape points at
// its collider's proxy, each proxy at its world), so every world shares them whatever the order worlds are made
// in; they stay installed while a world exists and Bullet's own come back after the last one goes.
class BulletHooks {
public:
    static void Acquire() {
        // Only the first user saves the hooks. A second save would record our own functions as
        // Bullet's, and the last Release would then put ours back.
        if (users_++ > 0) return;
        saved_ = {gCompoundChildShapePairCallback, gCompoundCompoundChildShapePairCallback,
                  gCalculateCombinedFrictionCallback, gCalculateCombinedRestitutionCallback};
        gCompoundChildShapePairCallback = &ChildPairAllowed;
        gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
        gCalculateCombinedFrictionCallback = &MeanFriction;
        gCalculateCombinedRestitutionCallback = &MeanRestitution;
    }
    static void Release() {
        // Each Acquire needs exactly one Release. With two worlds the count goes 2, 1, 0, and the
        // hooks are restored only at 0.
        if (--users_ > 0) return;
        gCompoundChildShapePairCallback = saved_.child;
        gCompoundCompoundChildShapePairCallback = saved_.compoundChild;
        gCalculateCombinedFrictionCallback = saved_.friction;
        gCalculateCombinedRestitutionCallback = saved_.restitution;
    }

private:
    struct Saved {
        btShapePairCallback child;
        btShapePairCallback compoundChild;
        CalculateCombinedCallback friction;
        CalculateCombinedCallback restitution;
    };
    static inline int users_ = 0;
    static inline Saved saved_{};
};

// Wakes the bodies the broadphase finds in a box.
class WakeBodies : public btBroadphaseAabbCallback {
public:
    explicit WakeBodies(const btCollisionObject* self) : self_(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Lone colliders have another user index and are passed over. Bullet's activate() without
        // force leaves static and kinematic objects as they are.
        if (o != self_ && o->getUserIndex() == kBodyObject) o->activate();
        return true;
    }

private:
    const btCollisionObject* self_;
};

class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(PhysicsWorld::Impl& impl) : impl_(impl) {}
    // Bullet asks this when two boxes begin to overlap, not on every step, so a later change of
    // layer rules needs the pairs formed again (see ReAddAll). Two colliders without a body both
    // have a null body, so the equality test turns them away too.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a = SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Side b = SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Solids meet when one side moves by forces; a trigger fires when either side is a body. A body never
        // meets its own triggers.
        if (a.body == b.body) return false;
        // A trigger needs a body on either side but not a moving one: a kinematic body's trigger
        // still pairs with a static wall, while two solids of the same kind do not.
        if (a.trigger || b.trigger) {
            if (!a.body && !b.body) return false;
        } else if (!a.Dynamic() && !b.Dynamic()) {
            return false;
        }
        return impl_.Collide(a.layers, b.layers);
    }

private:
    PhysicsWorld::Impl& impl_;
};

}  // namespace

// ---- the service ----

PhysicsWorld& PhysicsWorld::Get() {
    // Needs a current Runtime, which owns the service once it is added. The first call creates the
    // world and later calls find the same one.
    Runtime& rt = Runtime::Current();
    if (auto* w = rt.FindService<PhysicsWorld>()) return *w;
    return rt.AddService(std::make_unique<PhysicsWorld>(rt));
}

// Unlike Get, this never creates the service, and it returns null when there is no current runtime
// or no world in it.
PhysicsWorld* PhysicsWorld::Find() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->FindService<PhysicsWorld>() : nullptr;
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {
    // The callback captures this, so the hook is kept in impl_, next to the state that Step works
    // on.
    impl_->hook = runtime.AddHook(FrameStage::PhysicsStep, [this] { Step(Time::FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {}

PhysicsWorld::Impl::Impl(Runtime& rt) : runtime(&rt) {
    // Made before Bullet's world, because EnsureWorld hands the pair cache a bare pointer to it.
    filter = std::make_unique<LayerFilter>(*this);
    // One row of 32 bits per layer. With every bit set, all layers meet until SetLayersCollide
    // clears some.
    collides.fill(0xFFFFFFFFu);
    BulletHooks::Acquire();
}

// Bullet's world, with its pools of several megabytes, is made when the first collider, body or joint comes: a
// first scene with none (the start-up) does not pay for it, while the layer rules and gravity are kept by us.
void PhysicsWorld::Impl::EnsureWorld() {
    if (world) return;
    // Each object below receives bare pointers to the ones before it, so the order of creation
    // matters and the destructor lets the world go before the rest.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    // Gravity may have been set while there was no world, so the kept value is applied now.
    world->setGravity(ToBt(gravity));
    // Bullet then refreshes only the boxes of active objects. Anything else that is moved needs
    // updateSingleAabb, as in PlaceObject.
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorld::Impl::~Impl() {
    // Constraints refer to rigid bodies and bodies to collider shapes, so they are taken apart in
    // that order. The proxies stay alive until all three loops are done, because DestroyCollider
    // still writes to the owner's proxy.
    for (auto& j : joints) {
        DetachJoint(*j);
        // A null back pointer marks a component withdrawn during a delivery, which may already be
        // freed. For the others the slot is cleared, so that a later Remove finds nothing to do.
        if (j->joint) *j->joint->proxy_ = nullptr;
    }
    for (auto& b : bodies) {
        DetachBody(*b);
        if (b->body) *b->body->proxy_ = nullptr;
    }
    for (auto& c : colliders) {
        DestroyCollider(*c);
        if (c->collider) *c->collider->proxy_ = nullptr;
    }
    joints.clear();
    bodies.clear();
    colliders.clear();
    meshes.clear();
    // The world holds bare pointers to the solver, broadphase, dispatcher and configuration, and
    // uses them while it is destroyed, so it goes first.
    world.reset();
    filter.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
    BulletHooks::Release();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryFilter& filter, RaycastHit& hit) {
    // No world means that nothing was ever registered, so the ray misses and hit is left
    // untouched. The other queries follow the same pattern.
    if (!impl_->world) return false;
    // Builds what was registered or changed since the last step, so that a collider added this
    // frame can already be hit.
    impl_->Flush();
    return impl_->Raycast(origin, direction, maxDistance, filter, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
    if (!impl_->world) return {};
    impl_->Flush();
    return impl_->RaycastAll(origin, direction, maxDistance, filter);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              const QueryFilter& filter, RaycastHit& hit) {
    if (!impl_->world) return false;
    impl_->Flush();
    return impl_->SphereCast(origin, radius, direction, maxDistance, filter, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, const QueryFilter& filter) {
    if (!impl_->world) return {};
    impl_->Flush();
    return impl_->OverlapSphere(position, radius, filter);
}

bool PhysicsWorld::Impl::Collide(uint32_t layersA, uint32_t layersB) const {
    // Visits the row of each layer set in layersA and stops when no bits are left. For layersA
    // 0b101 it tests rows 0 and 2 against layersB. An empty mask on either side gives false.
    for (int i = 0; i < 32 && layersA; ++i, layersA >>= 1)
        if ((layersA & 1u) && (collides[i] & layersB)) return true;
    return false;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("A layer must be in 0..31");
        return;
    }
    // The table is kept symmetric: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5 change
    // together. Comparing row a alone is therefore enough to see whether anything changed, and an
    // unchanged rule skips the costly re-adding.
    uint32_t before = impl_->collides[a];
    if (collide) {
        impl_->collides[a] |= 1u << b;
        impl_->collides[b] |= 1u << a;
    } else {
        impl_->collides[a] &= ~(1u << b);
        impl_->collides[b] &= ~(1u << a);
    }
    if (before == impl_->collides[a]) return;
    // Re-adding would destroy contact pairs in the middle of a delivery, so it waits in the queue.
    // The table itself has already changed by then.
    if (impl_->delivering)
        impl_->deferred.push_back([m = impl_.get()] { m->ReAddAll(); });
    else
        impl_->ReAddAll();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->collides[a] >> b) & 1u;
}

Vector3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!AcceptFinite(nullptr, "PhysicsWorld.SetGravity", g)) return;
    impl_->gravity = g;
    if (impl_->world) impl_->world->setGravity(ToBt(g));
    // Bullet's own setGravity passes over sleeping bodies, so each dynamic body is given its
    // gravity here and woken. Otherwise a body at rest would ignore the new direction until
    // something touched it.
    for (auto& b : impl_->bodies)
        if (b->rigid && b->body && !b->kinematic) {
            impl_->SetGravity(*b);
            b->rigid->activate();
        }
}

void PhysicsWorld::SyncTransforms() {
    impl_->Flush();
    impl_->SyncPoses();
}

void PhysicsWorld::Flush() {
    impl_->Flush();
}

void PhysicsWorld::SyncBody(RigidBody& body) {
    // The first Flush gives a freshly added body its Bullet objects before it is synced. The
    // second builds whatever the sync itself marked dirty.
    impl_->Flush();
    if (*body.proxy_) impl_->SyncBody(**body.proxy_);
    impl_->Flush();
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    // Without Bullet's world nothing was ever registered: there is nothing to step or report.
    if (dt <= 0.0f || !m.world) return;
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    // The order matters: structure first, so that poses, wheels and gathered forces act on bodies
    // that exist, and all of these before Bullet moves anything.
    m.Flush();
    m.SyncPoses();
    m.RunWheels(dt);
    m.ApplyGathered(dt);
    const auto bulletBegin = Clock::now();
    // With 0 substeps Bullet advances by exactly dt in a single step, without splitting or
    // interpolating. The hook already passes a fixed dt.
    m.world->stepSimulation(dt, 0);
    const auto bulletEnd = Clock::now();
    m.WriteBack();
    m.GatherReports();
    ++m.steps;
    // Report handlers are the game's time, not the layer's: the count stops before them.
    const auto end = Clock::now();
    m.bulletSeconds += std::chrono::duration<double>(bulletEnd - bulletBegin).count();
    m.stepSeconds += std::chrono::duration<double>(end - begin).count();
    // Comes last, after the poses are written back and the reports gathered, so handlers run with
    // the step complete.
    m.DeliverReports();
}

PhysicsWorld::StepTimes PhysicsWorld::Times() const {
    // Running totals since the world was made. Bullet's seconds are part of the step's seconds:
    // 100 steps, 0.2 s and 0.15 s mean 2 ms a step, of which 1.5 ms is Bullet.
    return {impl_->steps, impl_->stepSeconds, impl_->bulletSeconds};
}

PhysicsWorld::Work PhysicsWorld::CurrentWork() const {
    Work w;
    const Impl& m = *impl_;
    // The dispatcher is null until EnsureWorld has run, and the loop is then skipped. Bullet also
    // keeps points that are still slightly apart, so only those within kTouchDistance count.
    for (int i = 0; m.dispatcher && i < m.dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = m.dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j)
            if (manifold->getContactPoint(j).getDistance() <= kTouchDistance) ++w.contactPoints;
    }
    for (const auto& b : m.bodies) {
        // Kinematic bodies and bodies not built yet are left out, and so are their wheels.
        if (!b->rigid || b->kinematic) continue;
        (b->rigid->isActive() ? w.bodiesAwake : w.bodiesAsleep) += 1;
        for (const ColliderProxy* wheel : b->wheels)
            w.wheelsTouching += wheel->wheel->IsGrounded() ? 1 : 0;
    }
    return w;
}

RigidBody* PhysicsWorld::FindOwner(const Node* node) {
    // The search starts at the node itself and goes up, so the nearest registered body wins. A
    // body that is not registered is passed over: its colliders go to the next body above, or to
    // none.
    for (const Node* n = node; n; n = n->Parent())
        for (const auto& c : n->Components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && *rb->proxy_) return rb;
    return nullptr;
}

// ---- registration ----

// While reports are delivered, registrations and changes wait for the end of the delivery; a component that is no
// longer active and enabled by then is left out.
template <class T>
bool Deferred(PhysicsWorld::Impl& m, PhysicsWorld& w, T& component, void (PhysicsWorld::*change)(T&)) {
    // True means the change was queued and the caller must return. If the same component is queued
    // twice for Add, the second run finds the proxy in place and does nothing.
    if (!m.delivering) return false;
    m.deferred.push_back([&w, change, ref = Ref<T>(&component)] {
        if (T* c = ref.Get(); c && c->IsActiveAndEnabled()) (w.*change)(*c);
    });
    return true;
}

void PhysicsWorld::Add(Collider& c) {
    if (*c.proxy_) return;
    impl_->EnsureWorld();
    if (Deferred(*impl_, *this, c, &PhysicsWorld::Add)) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->wheel = dynamic_cast<WheelCollider*>(&c);
    p->world = impl_.get();
    // Colliders, bodies and joints draw from one counter, so no two proxies of a world share a
    // number.
    p->order = impl_->nextOrder++;
    p->owner = impl_->OwnerOf(*p);
    *c.proxy_ = p.get();
    impl_->colliders.push_back(std::move(p));
    // No Bullet object is made here. The next Flush builds it, so many additions in a row cost one
    // pass.
    impl_->structureDirty = true;
}

// Removal during a delivery cuts the component loose from its proxy at once (it may be freed before the delivery
// ends) and leaves the Bullet objects in place until the delivery is over.
template <class Proxy, class Owner>
void Withdraw(PhysicsWorld::Impl& m, Proxy*& slot, Owner* Proxy::*back, void (PhysicsWorld::Impl::*remove)(Proxy*)) {
    Proxy* p = slot;
    if (!p) return;
    // Cleared before the removal runs, so the component counts as unregistered at once and a
    // second Remove returns early. The proxy lives on through p until the removal frees it.
    slot = nullptr;
    if (m.delivering) {
        p->*back = nullptr;
        m.deferred.push_back([&m, p, remove] { (m.*remove)(p); });
        return;
    }
    (m.*remove)(p);
}

void PhysicsWorld::Remove(Collider& c) {
    Withdraw(*impl_, *c.proxy_, &ColliderProxy::collider, &Impl::RemoveCollider);
}

void PhysicsWorld::Impl::RemoveCollider(ColliderProxy* p) {
    // Must run while the proxy still knows its owner, since the owner's compound may hold this
    // shape.
    DestroyCollider(*p);
    if (BodyProxy* o = p->owner) {
        std::erase(o->solids, p);
        std::erase(o->triggers, p);
        std::erase(o->wheels, p);
    }
    // Copied out because erase_if frees the proxy, and the reports are told to forget it only
    // afterwards.
    uint64_t order = p->order;
    std::erase_if(colliders, [p](const auto& u) { return u.get() == p; });
    structureDirty = true;
    reports.Forget(order);
}

void PhysicsWorld::Changed(Collider& c) {
    // A component whose Add is still queued has no proxy and needs no mark: the Add will read its
    // state when it runs.
    if (!*c.proxy_ || Deferred(*impl_, *this, c, &PhysicsWorld::Changed)) return;
    (*c.proxy_)->dirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::Add(RigidBody& b) {
    if (*b.proxy_) return;
    impl_->EnsureWorld();
    if (Deferred(*impl_, *this, b, &PhysicsWorld::Add)) return;
    auto p = std::make_unique<BodyProxy>();
    p->body = &b;
    p->order = impl_->nextOrder++;
    *b.proxy_ = p.get();
    impl_->bodies.push_back(std::move(p));
    // A new body can take over colliders on its node and below. If a body is added to a door
    // inside a house that has one, the door's colliders move from the house's body to the door's.
    impl_->ownersDirty = impl_->structureDirty = true;
}

void PhysicsWorld::Remove(RigidBody& b) {
    Withdraw(*impl_, *b.proxy_, &BodyProxy::body, &Impl::RemoveBody);
}

void PhysicsWorld::Impl::RemoveBody(BodyProxy* p) {
    DetachBody(*p);
    // No collider or joint may keep a pointer to the proxy that is about to be freed.
    // DestroyCollider comes before the owner is cleared because it works on the owner's lists. The
    // next Flush then looks up a new owner for each collider.
    for (auto& c : colliders)
        if (c->owner == p) {
            DestroyCollider(*c);
            c->owner = nullptr;
            c->dirty = true;
        }
    for (auto& j : joints)
        if (j->a == p || j->b == p) {
            DetachJoint(*j);
            j->dirty = true;
        }
    std::erase_if(bodies, [p](const auto& u) { return u.get() == p; });
    ownersDirty = structureDirty = true;
}

void PhysicsWorld::Changed(RigidBody& b) {
    if (!*b.proxy_ || Deferred(*impl_, *this, b, &PhysicsWorld::Changed)) return;
    impl_->DetachBody(**b.proxy_);
}

void PhysicsWorld::SettingsChanged(RigidBody& b) {
    if (!*b.proxy_ || Deferred(*impl_, *this, b, &PhysicsWorld::SettingsChanged)) return;
    impl_->ApplySettings(**b.proxy_);
}

void PhysicsWorld::Add(FixedJoint& j) {
    if (*j.proxy_) return;
    impl_->EnsureWorld();
    if (Deferred(*impl_, *this, j, &PhysicsWorld::Add)) return;
    auto p = std::make_unique<JointProxy>();
    p->joint = &j;
    p->order = impl_->nextOrder++;
    *j.proxy_ = p.get();
    impl_->joints.push_back(std::move(p));
    impl_->structureDirty = true;
}

void PhysicsWorld::Remove(FixedJoint& j) {
    Withdraw(*impl_, *j.proxy_, &JointProxy::joint, &Impl::RemoveJoint);
}

// The bodies are woken first, because DetachJoint clears the pointers to them.
void PhysicsWorld::Impl::RemoveJoint(JointProxy* p) {
    // What the joint held up may now fall.
    for (BodyProxy* b : {p->a, p->b})
        if (b && b->rigid) b->rigid->activate();
    DetachJoint(*p);
    std::erase_if(joints, [p](const auto& u) { return u.get() == p; });
}

void PhysicsWorld::Changed(FixedJoint& j) {
    if (!*j.proxy_ || Deferred(*impl_, *this, j, &PhysicsWorld::Changed)) return;
    impl_->DetachJoint(**j.proxy_);
    (*j.proxy_)->dirty = true;
    impl_->structureDirty = true;
}

// ---- structure ----

WorldShape PhysicsWorld::Impl::PlaceOn(const ColliderShape& shape, const Node& node) {
    return WorldShape::Place(shape, node.Position(), node.Rotation(), node.LossyScale());
}

BodyProxy* PhysicsWorld::Impl::ProxyOf(const RigidBody* body) const {
    // Null both for no body and for a body that is not registered. BuildJoint has to tell these
    // two cases apart.
    return body ? *body->proxy_ : nullptr;
}

BodyProxy* PhysicsWorld::Impl::OwnerOf(const ColliderProxy& p) const {
    return ProxyOf(FindOwner(p.collider->GetNode()));
}

void PhysicsWorld::Impl::Flush() {
    // During a delivery the flag stays set, so the work is done by the first Flush after it.
    if (!structureDirty || delivering) return;
    // Cleared before the work, so that a change made while building asks for another pass instead
    // of being lost.
    structureDirty = false;
    if (ownersDirty) {
        ownersDirty = false;
        for (auto& c : colliders) {
            BodyProxy* owner = OwnerOf(*c);
            if (owner == c->owner) continue;
            // Runs while the old owner is still set, so that the shape leaves that body's compound
            // and the body is marked for rebuilding.
            DestroyCollider(*c);
            if (BodyProxy* old = c->owner) {
                std::erase(old->solids, c.get());
                std::erase(old->triggers, c.get());
                std::erase(old->wheels, c.get());
            }
            c->owner = owner;
            c->dirty = true;
        }
    }
    // Colliders come before bodies, since building one marks its owner dirty, and bodies before
    // joints, since a constraint needs finished rigid bodies. Five new colliders on one body thus
    // lead to a single BuildBody.
    for (auto& c : colliders)
        if (c->dirty) {
            DestroyCollider(*c);
            BuildCollider(*c);
        }
    for (auto& b : bodies)
        if (b->dirty) BuildBody(*b);
    // A joint without a constraint is tried again in each pass, as the body it waits for may have
    // been registered since.
    for (auto& j : joints)
        if (j->dirty || !j->constraint) BuildJoint(*j);
}

void PhysicsWorld::Impl::WakeAround(btCollisionObject* o) {
    btBroadphaseProxy* h = o->getBroadphaseHandle();
    // An object that is not in the broadphase has no box to search around.
    if (!h) return;
    // A little beyond the box, so that a body resting exactly on it is found.
    btVector3 pad(0.01f, 0.01f, 0.01f);
    // With the padding, a box whose top is at height 1 reaches to 1.01, so a body whose box starts
    // at 1.005 is found.
    WakeBodies wake(o);
    broadphase->aabbTest(h->m_aabbMin - pad, h->m_aabbMax + pad, wake);
}

void PhysicsWorld::Impl::DestroyCollider(ColliderProxy& p) {
    if (BodyProxy* o = p.owner) {
        // A childIndex of 0 or more means that the shape sits in the body's compound. The body
        // must let go of it before ReleaseShape below.
        if (p.solid && p.childIndex >= 0) DetachBody(*o);
        std::erase(o->solids, &p);
        std::erase(o->triggers, &p);
        std::erase(o->wheels, &p);
        if (p.solid && !p.trigger) o->dirty = true;
    }
    if (p.object) {
        // Has to come before the removal, which takes away the broadphase handle that WakeAround
        // reads. A trigger holds nothing up, so nobody is woken for it.
        if (!p.trigger) WakeAround(p.object);
        world->removeCollisionObject(p.object);
        delete p.object;
        p.object = nullptr;
    }
    ReleaseShape(p);
    p.childIndex = -1;
    // Left dirty, so a collider that is still registered is built again by the next Flush that has
    // work to do.
    p.dirty = true;
}

// There are three outcomes: a wheel only joins its owner's list, a solid with an owner becomes
// part of that body's compound, and a trigger or ownerless solid gets a collision object of its
// own.
void PhysicsWorld::Impl::BuildCollider(ColliderProxy& p) {
    Collider& c = *p.collider;
    Node& node = *c.GetNode();
    p.dirty = false;
    p.layer = node.Layer();
    p.trigger = c.IsTrigger();
    p.shape = c.Shape();
    p.placed = PlaceOn(p.shape, node);
    p.nodeMatrix = node.LocalToWorldMatrix();
    p.scale = node.LossyScale();
    if (p.wheel) {
        if (p.owner) p.owner->wheels.push_back(&p);
        return;
    }
    if (p.shape.kind == ColliderShape::Kind::None) return;
    // Tells MakeShape whether the shape will be moved by forces. A trigger never is, even on a
    // dynamic body.
    bool dynamicOwner = p.owner && !p.owner->body->IsKinematic() && !p.trigger;
    p.solid = MakeShape(p, dynamicOwner);
    if (!p.solid) return;
    if (p.owner && !p.trigger) {
        p.owner->solids.push_back(&p);
        p.owner->dirty = true;
        // The old compound lacks this shape, so the body is taken out here and built again in the
        // body pass of the same Flush.
        DetachBody(*p.owner);
        return;
    }
    // Owned by the proxy through a bare pointer and deleted in DestroyCollider.
    p.object = new btCollisionObject();
    p.object->setCollisionShape(p.solid);
    p.object->setUserPointer(&p);
    p.object->setUserIndex(kColliderObject);
    p.object->setWorldTransform(FrameOf(p.placed));
    p.object->setFriction(c.Friction());
    p.object->setRestitution(c.Bounciness());
    if (p.trigger) {
        // Triggers are moved by us every step and must keep overlapping sleeping bodies.
        p.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.object->setActivationState(DISABLE_DEACTIVATION);
        if (p.owner) p.owner->triggers.push_back(&p);
    } else {
        p.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Bullet skips a pair when neither side is active, so a sleeping static object costs
        // nothing while the bodies resting on it sleep too.
        p.object->setActivationState(ISLAND_SLEEPING);
    }
    // Comes after all the setup, because the pair filter reads the user data and the box comes
    // from the transform. Bullet's default groups do no harm, as our filter replaces their test.
    world->addCollisionObject(p.object);
}

void PhysicsWorld::Impl::PlaceObject(ColliderProxy& p) {
    Node& node = *p.collider->GetNode();
    // Kept up to date even without an object of its own, as for wheels and for solids inside a
    // body's compound.
    p.placed = PlaceOn(p.shape, node);
    p.nodeMatrix = node.LocalToWorldMatrix();
    if (p.object) {
        // A solid moved by code leaves nothing resting on it, or on where it arrives, asleep.
        bool solid = !p.trigger && !p.owner;
        // Wakes around the old box, and after the move around the new one. updateSingleAabb must
        // lie between the two, since WakeAround reads the box stored in the broadphase.
        if (solid) WakeAround(p.object);
        p.object->setWorldTransform(FrameOf(p.placed));
        world->updateSingleAabb(p.object);
        if (solid) WakeAround(p.object);
    }
}

void PhysicsWorld::Impl::DetachJoint(JointProxy& j) {
    if (j.constraint) {
        world->removeConstraint(j.constraint);
        delete j.constraint;
        j.constraint = nullptr;
    }
    // Cleared even when there was no constraint, so RemoveBody matches only joints that are really
    // attached. Calling this twice is harmless.
    j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::BuildJoint(JointProxy& j) {
    DetachJoint(j);
    j.dirty = false;
    FixedJoint& fj = *j.joint;
    BodyProxy* a = nullptr;
    // Only bodies on the joint's own node count, not those of its parents. If several are
    // registered, the last one is used.
    for (RigidBody* rb : fj.GetNode()->GetComponents<RigidBody>())
        if (*rb->proxy_) a = *rb->proxy_;
    RigidBody* connected = fj.ConnectedBody();
    BodyProxy* b = ProxyOf(connected);
    // A named but unregistered or unbuilt body leaves the joint without a constraint, to be tried
    // again later. Naming no body is valid and ties this one to the world.
    if (!a || !a->rigid || (connected && (!b || !b->rigid)) || a == b) return;
    // The joint's frame is body a's origin, so its present pose relative to b is what gets held.
    // With a at x = 5 and b at x = 2, both unrotated, the frame in b lies at x = 3. Without b, the
    // frame is a's world pose.
    btTransform ta = a->rigid->getWorldTransform();
    btTransform identity = btTransform::getIdentity();
    if (b)
        j.constraint =
            new btFixedConstraint(*a->rigid, *b->rigid, identity, b->rigid->getWorldTransform().inverse() * ta);
    else
        j.constraint = new btFixedConstraint(*a->rigid, btTypedConstraint::getFixedBody(), identity, ta);
    j.a = a;
    j.b = b;
    // True switches off collisions between the two linked bodies, which may overlap where they are
    // joined.
    world->addConstraint(j.constraint, true);
    a->rigid->activate();
    if (b) b->rigid->activate();
}

void PhysicsWorld::Impl::ReAddAll() {
    // Pairs are filtered when they form: a new matrix takes effect by forming them anew, and every body is woken
    // so that none rests on a pair that is gone.
    for (auto& c : colliders)
        if (c->object) world->refreshBroadphaseProxy(c->object);
    // Solids inside a compound have no object of their own, so refreshing the body's proxy covers
    // them.
    for (auto& b : bodies)
        if (b->rigid) {
            world->refreshBroadphaseProxy(b->rigid);
            b->rigid->activate();
        }
}

}  // namespace engine

#include "engine/physics/ContactReports.h"

#include "engine/core/Node.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// Calls `f` on every live component of the node, from a snapshot so that handlers may add or remove components.
template <class F>
void ForEachComponent(Node* node, F&& f) {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(node->Components().size());
    for (auto& c : node->Components())
        snapshot.emplace_back(c.get());
    for (auto& ref : snapshot)
        if (Component* c = ref.Get(); c && !c->IsDestroyed()) f(*c);
}

}  // namespace

bool ContactReports::IsTouching(uint64_t orderA, uint64_t orderB) const {
    if (orderA > orderB) std::swap(orderA, orderB);
    return pairs_.count({orderA, orderB}) != 0;
}

void ContactReports::EndStep(std::vector<TouchingPair> touching) {
    std::map<std::pair<uint64_t, uint64_t>, PairState> next;
    std::vector<Report> reports;
    reports.reserve(touching.size());
    for (TouchingPair& t : touching) {
        auto key = std::make_pair(t.orderA, t.orderB);
        auto old = pairs_.find(key);
        bool existed = old != pairs_.end();
        next[key] = PairState{Ref<Collider>(t.a), Ref<Collider>(t.b), t.trigger, existed && old->second.announced};
        if (existed) pairs_.erase(old);
        if (existed && !t.awake) continue;
        reports.push_back(
            Report{existed ? Kind::Stay : Kind::Enter, key, t.trigger, Ref<Collider>(t.a), Ref<Collider>(t.b), t});
    }
    // What is left of the old set has ended.
    std::vector<Report> exits;
    for (auto& [key, state] : pairs_) {
        if (!state.announced) continue;
        TouchingPair none;
        none.trigger = state.trigger;
        exits.push_back(Report{Kind::Exit, key, state.trigger, state.a, state.b, std::move(none)});
    }
    pairs_ = std::move(next);
    for (const Report& r : exits)
        Deliver(r, false);
    for (const Report& r : reports)
        Deliver(r, true);
}

void ContactReports::Forget(uint64_t order) {
    std::vector<Report> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == order || it->first.second == order) {
            if (it->second.announced) {
                TouchingPair none;
                none.trigger = it->second.trigger;
                exits.push_back(Report{Kind::Exit, it->first, it->second.trigger, it->second.a, it->second.b, none});
            }
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Report& r : exits)
        Deliver(r, false);
}

void ContactReports::Deliver(const Report& report, bool pairMustExist) {
    for (bool sideA : {true, false}) {
        if (pairMustExist) {
            auto it = pairs_.find(report.key);
            if (it == pairs_.end()) return;
            it->second.announced = true;
        }
        DeliverToSide(report, sideA);
    }
}

void ContactReports::DeliverToSide(const Report& r, bool sideA) {
    Collider* self = sideA ? r.a.Get() : r.b.Get();
    Collider* other = sideA ? r.b.Get() : r.a.Get();
    if (!self || !other || self->IsDestroyed()) return;
    Node* node = self->GetNode();
    if (!node || !node->ActiveInHierarchy()) return;
    RigidBody* body = self->AttachedRigidbody();
    Node* bodyNode = body && body->GetNode() != node ? body->GetNode() : nullptr;

    if (r.trigger) {
        auto call = [&](Component& c) {
            switch (r.kind) {
                case Kind::Enter:
                    c.OnTriggerEnter(*other);
                    break;
                case Kind::Stay:
                    c.OnTriggerStay(*other);
                    break;
                case Kind::Exit:
                    c.OnTriggerExit(*other);
                    break;
            }
        };
        ForEachComponent(node, call);
        if (bodyNode && r.a && r.b) ForEachComponent(bodyNode, call);
        return;
    }

    Collision collision;
    collision.collider = other;
    collision.node = other->GetNode();
    collision.rigidbody = other->AttachedRigidbody();
    collision.thisCollider = self;
    float sign = sideA ? 1.0f : -1.0f;
    collision.impulse = r.data.impulse * sign;
    collision.relativeVelocity = r.data.relativeVelocity * sign;
    collision.contacts.reserve(r.data.points.size());
    for (const ContactSample& s : r.data.points)
        collision.contacts.push_back(ContactPoint{s.point, s.normal * sign, s.separation, self, other});
    auto call = [&](Component& c) {
        switch (r.kind) {
            case Kind::Enter:
                c.OnCollisionEnter(collision);
                break;
            case Kind::Stay:
                c.OnCollisionStay(collision);
                break;
            case Kind::Exit:
                c.OnCollisionExit(collision);
                break;
        }
    };
    ForEachComponent(node, call);
    if (bodyNode && r.a && r.b) ForEachComponent(bodyNode, call);
}

}  // namespace engine

/*
 * Compares successive sets of touching pairs and tells both sides what began, went on or ended.
 * EndStep merges the new set with pairs_ and queues reports, Forget drops the pairs of a leaving
 * collider, and Deliver empties the queue into the component callbacks. pairs_ must stay sorted by
 * its two registration orders, since both the merge and the binary search in FindPair rely on it.
 * The announced flag links the stages: Deliver sets it, and an exit is queued only for a pair that
 * has it.
 */
#include "engine/physics/ContactReports.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>

namespace engine {

namespace {

// Calls `f` on every live component of the node, from a snapshot so that handlers may add or remove components.
template <class F>
void ForEachComponent(Node* node, F&& f) {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(node->Components().size());
    for (auto& c : node->Components())
        snapshot.emplace_back(c.get());
    // A component destroyed by an earlier handler is skipped, through its Ref or its destroyed
    // flag.
    for (auto& ref : snapshot)
        if (Component* c = ref.Get(); c && !c->IsDestroyed()) f(*c);
}

// A static collider has no owner and so counts as resting, just like one on a sleeping body.
bool Rests(const ColliderProxy* p) {
    return !(p->owner && p->owner->awake);
}

}  // namespace

// One awake side is enough to make the pair's absence from the touching list mean a real end.
bool ContactReports::Resting(const PairState& pair) {
    return Rests(pair.proxyA) && Rests(pair.proxyB);
}

std::vector<std::pair<ContactReports::Key, ContactReports::PairState>>::iterator ContactReports::FindPair(
    const Key& key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const auto& entry, const Key& k) { return entry.first < k; });
    // lower_bound gives the first key not below the wanted one, which may belong to another pair,
    // so equality is checked as well.
    return it != pairs_.end() && it->first == key ? it : pairs_.end();
}

void ContactReports::EndStep(std::vector<TouchingPair> touching) {
    // Both lists are in key order (the touching pairs each once): one walk over both pairs them up.
    std::vector<std::pair<Key, PairState>>& next = nextPairs_;
    next.clear();
    std::vector<Report> reports;
    reports.reserve(touching.size());
    auto old = pairs_.begin();
    // What is left of the old set has ended, but for the pairs that were not looked at.
    auto leftOver = [&](std::pair<Key, PairState>& entry) {
        auto& [key, state] = entry;
        if (Resting(state)) {
            // Kept without a report. Old pairs are visited in key order ahead of the next touching
            // key, so appending keeps the list sorted.
            next.emplace_back(key, std::move(state));
            return;
        }
        // If no enter went out, nobody is owed an exit.
        if (!state.announced) return;
        TouchingPair none;
        none.trigger = state.trigger;
        queue_.push_back(Report{Kind::Exit, key, state.trigger, state.a, state.b, std::move(none)});
    };
    // With old pairs (1,2), (1,3) and touching (1,3), (2,3), all announced and awake, (1,2) queues
    // an exit, (1,3) a stay and (2,3) an enter.
    for (TouchingPair& t : touching) {
        const Key key(t.orderA, t.orderB);
        for (; old != pairs_.end() && old->first < key; ++old)
            leftOver(*old);
        bool existed = old != pairs_.end() && old->first == key;
        // Refs, proxies and trigger flag are taken afresh from this step; only the announced flag
        // carries over from the old entry.
        next.emplace_back(key, PairState{Ref<Collider>(t.a), Ref<Collider>(t.b), t.proxyA, t.proxyB, t.trigger,
                                         existed && old->second.announced});
        if (existed) ++old;
        reports.push_back(
            Report{existed ? Kind::Stay : Kind::Enter, key, t.trigger, Ref<Collider>(t.a), Ref<Collider>(t.b), t});
    }
    for (; old != pairs_.end(); ++old)
        leftOver(*old);
    pairs_.swap(next);
    // Enters and stays waited in their own list so that every exit found by the merge is queued
    // before them.
    for (Report& r : reports)
        queue_.push_back(std::move(r));
}

void ContactReports::Forget(uint64_t order) {
    // Compacts in place: surviving pairs slide down over dropped ones in their old order, so the
    // list stays sorted.
    auto kept = pairs_.begin();
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
        if (it->first.first != order && it->first.second != order) {
            if (kept != it) *kept = std::move(*it);
            ++kept;
            continue;
        }
        const PairState& state = it->second;
        if (state.announced) {
            TouchingPair none;
            none.trigger = state.trigger;
            Report exit{Kind::Exit, it->first, state.trigger, state.a, state.b, std::move(none)};
            // The leaving collider's own side is muted, so only its partner hears this exit.
            exit.hearA = it->first.first != order;
            exit.hearB = it->first.second != order;
            queue_.push_back(std::move(exit));
        }
    }
    pairs_.erase(kept, pairs_.end());
    // Reports of the pair still waiting in the queue go only to the side that stays.
    for (Report& r : queue_) {
        if (r.key.first == order) r.hearA = false;
        if (r.key.second == order) r.hearB = false;
    }
}

void ContactReports::Deliver() {
    // The queue is taken out first because a handler may disable a collider and reach Forget,
    // which appends to queue_; those exits wait for the next delivery.
    std::vector<Report> queue = std::move(queue_);
    queue_.clear();
    for (const Report& r : queue) {
        if (r.kind != Kind::Exit) {
            auto it = FindPair(r.key);
            // The pair was forgotten after this report was queued, perhaps by a handler earlier in
            // this loop, so its enter or stay is dropped.
            if (it == pairs_.end()) continue;
            // Set before the handlers run: if one of them removes a collider of this pair, Forget
            // then sees that an exit is owed.
            it->second.announced = true;
        }
        if (r.hearA) DeliverToSide(r, true);
        if (r.hearB) DeliverToSide(r, false);
    }
}

void ContactReports::DeliverToSide(const Report& r, bool sideA) {
    Collider* self = sideA ? r.a.Get() : r.b.Get();
    Collider* other = sideA ? r.b.Get() : r.a.Get();
    // A side destroyed meanwhile can be neither told nor named; a side switched off hears nothing.
    if (!self || !other || self->IsDestroyed() || !self->IsActiveAndEnabled()) return;
    // Every listener of this side hears the report whole, whatever one of them destroys at once.
    Runtime::CallbackLock lock(Runtime::Current());
    Node* node = self->GetNode();
    RigidBody* body = self->AttachedRigidbody();
    // Left null when the body shares the collider's node, otherwise its components would be called
    // twice.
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
        if (bodyNode) ForEachComponent(bodyNode, call);
        return;
    }

    Collision collision;
    collision.collider = other;
    collision.node = other->GetNode();
    collision.rigidbody = other->AttachedRigidbody();
    collision.thisCollider = self;
    // The data is stored from side a's view. If a lands on b with normal (0,1,0) and impulse
    // (0,-5,0), b receives (0,-1,0) and (0,5,0).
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
    if (bodyNode) ForEachComponent(bodyNode, call);
}

}  // namespace engine

#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

struct ColliderProxy;

// One contact point of a touching pair, as side `a` sees it.
struct ContactSample {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from b toward a
    float separation = 0.0f;
};

// A pair of colliders found touching (or overlapping, for a trigger pair) in a step; `a` was registered first.
struct TouchingPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    const ColliderProxy* proxyA = nullptr;
    const ColliderProxy* proxyB = nullptr;
    uint64_t orderA = 0, orderB = 0;
    bool trigger = false;
    std::vector<ContactSample> points;
    Vector3 impulse{0, 0, 0};           // given by a to b
    Vector3 relativeVelocity{0, 0, 0};  // b's velocity minus a's
};

// Turns the touching pairs of each step into enter, stay and exit reports, queues them, and delivers the queue at
// one point of the step to the components on both colliders' nodes (and on the nodes of the bodies they belong
// to). A collider leaving the world queues the exits of its pairs for the other side, delivered with the next
// step's reports.
class ContactReports {
public:
    // Compares this step's touching pairs with the last step's and queues what changed. A pair missing from
    // `touching` has ended, unless none of its sides belongs to an awake body: such a pair was not examined and
    // goes on touching, without stays.
    void EndStep(std::vector<TouchingPair> touching);
    // A collider leaves the world: the exits owed to the other sides of its pairs are queued.
    void Forget(uint64_t order);
    // Delivers the queue in order: exits owed by colliders that left, then the last step's exits, enters, stays.
    void Deliver();
    void Clear() {
        pairs_.clear();
        queue_.clear();
    }

private:
    enum class Kind { Enter, Stay, Exit };
    struct PairState {
        Ref<Collider> a, b;
        const ColliderProxy* proxyA = nullptr;  // valid while the pair is kept: a leaving collider forgets it
        const ColliderProxy* proxyB = nullptr;
        bool trigger = false;
        bool announced = false;  // its enter went out: an exit is owed
    };
    struct Report {
        Kind kind;
        std::pair<uint64_t, uint64_t> key;
        bool trigger;
        Ref<Collider> a, b;
        TouchingPair data;
        bool hearA = true, hearB = true;  // a side that left the world hears nothing more of the pair
    };

    static bool Resting(const PairState& pair);
    static void DeliverToSide(const Report& report, bool sideA);

    using Key = std::pair<uint64_t, uint64_t>;
    // The pairs in key order; a step merges the next set into a list kept for the purpose, so it allocates little.
    std::vector<std::pair<Key, PairState>> pairs_;
    std::vector<std::pair<Key, PairState>> nextPairs_;
    std::vector<std::pair<Key, PairState>>::iterator FindPair(const Key& key);
    std::vector<Report> queue_;
};

}  // namespace engine

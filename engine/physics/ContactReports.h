#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace engine {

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
    uint64_t orderA = 0, orderB = 0;
    bool trigger = false;
    bool awake = true;  // a stay is reported only while one side's body is awake
    std::vector<ContactSample> points;
    Vector3 impulse{0, 0, 0};           // given by a to b
    Vector3 relativeVelocity{0, 0, 0};  // b's velocity minus a's
};

// Turns the touching pairs of each step into enter, stay and exit reports and delivers them to the components on
// both colliders' nodes (and on the nodes of the bodies they belong to). Handlers may deactivate or destroy
// objects: a report whose pair has ended meanwhile is dropped.
class ContactReports {
public:
    // Replaces the touching set with this step's and delivers the reports it causes.
    void EndStep(std::vector<TouchingPair> touching);
    // A collider leaves the world: exits for its pairs, delivered at once to the sides still active.
    void Forget(uint64_t order);
    void Clear() { pairs_.clear(); }
    bool IsTouching(uint64_t orderA, uint64_t orderB) const;

private:
    enum class Kind { Enter, Stay, Exit };
    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
        bool announced = false;  // its enter went out: an exit is owed
    };
    struct Report {
        Kind kind;
        std::pair<uint64_t, uint64_t> key;
        bool trigger;
        Ref<Collider> a, b;
        TouchingPair data;
    };

    void Deliver(const Report& report, bool pairMustExist);
    static void DeliverToSide(const Report& report, bool sideA);

    std::map<std::pair<uint64_t, uint64_t>, PairState> pairs_;
};

}  // namespace engine

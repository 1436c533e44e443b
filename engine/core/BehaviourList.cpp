#include "engine/core/BehaviourList.h"

#include "engine/core/Component.h"

namespace engine {

void BehaviourList::Add(Component& c) {
    if (c.unusedPhases_ & unusedBit_ || c.slots_[slot_] >= 0) return;
    c.slots_[slot_] = static_cast<int32_t>(items_.size());
    items_.push_back(&c);
}

void BehaviourList::Remove(Component& c) {
    if (c.slots_[slot_] >= 0) Drop(c);
}

void BehaviourList::Drop(Component& c) {
    items_[c.slots_[slot_]] = nullptr;
    c.slots_[slot_] = -1;
    ++holes_;
    Compact();
}

void BehaviourList::Run() {
    const bool outer = !running_;
    running_ = true;
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = items_[i];
        if (!c || !c->started_) continue;
        (c->*call_)();
        // Still in its place, so still alive: only then may the flag be read. The base version sets it.
        if (items_[i] == c && (c->unusedPhases_ & unusedBit_)) Drop(*c);
    }
    if (outer) {
        running_ = false;
        Compact();
    }
}

void BehaviourList::Compact() {
    if (running_ || holes_ == 0) return;
    // Once the list is a quarter holes: removals then cost O(1) on average, and a pass never walks more than a
    // third more slots than it has members.
    if (holes_ * 4 < items_.size()) return;
    size_t out = 0;
    for (Component* c : items_)
        if (c) {
            c->slots_[slot_] = static_cast<int32_t>(out);
            items_[out++] = c;
        }
    items_.resize(out);
    holes_ = 0;
}

}  // namespace engine

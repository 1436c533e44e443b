#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The enabled components of one update phase (FixedUpdate, Update or LateUpdate), in the order they were enabled.
// A component whose type turns out not to override the phase leaves the list at its first call, so idle components
// cost nothing per frame. Members removed during a pass leave a hole that is closed after it.
class BehaviourList {
public:
    using Call = void (Component::*)();
    // `unusedBit` is the component's flag for "this type has no such update"; `slot` indexes its place records.
    BehaviourList(Call call, uint8_t unusedBit, int slot) : call_(call), unusedBit_(unusedBit), slot_(slot) {}

    // Joins unless the component's type is known not to override the phase.
    void Add(Component& c);
    void Remove(Component& c);
    // Calls every started member; members added during the pass wait for the next one.
    void Run();
    size_t Size() const { return items_.size() - holes_; }

private:
    void Drop(Component& c);
    void Compact();

    Call call_;
    uint8_t unusedBit_;
    int slot_;
    std::vector<Component*> items_;
    size_t holes_ = 0;
    bool running_ = false;
};

}  // namespace engine

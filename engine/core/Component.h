#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
// Reports of engine/physics; declared here so that every component can receive them.
struct Collision;
class Collider;

// Behaviour attached to a node. The runtime calls the lifecycle below: Awake when the component first becomes
// active (at once when added to an active node), OnEnable/OnDisable as it becomes active and enabled or stops
// being so, Start once before its first update, the three updates per frame, OnDestroy for a component that woke.
// Components on inactive nodes get no calls.
class Component : public Object {
public:
    ~Component() override;

    Node* GetNode() const { return node_; }
    const TypeInfo& Type() const { return *type_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on a node that is active in hierarchy in a loaded scene.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Runs the routine at once up to its first wait. On an inactive node: logs an error and returns no routine.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    size_t RunningRoutineCount() const;

    // Delayed calls on game time; they keep their schedule while the node is inactive and end only by
    // CancelInvoke or destruction.
    void Invoke(std::string name, std::function<void()> call, float delaySeconds);
    void InvokeRepeating(std::string name, std::function<void()> call, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    template <class T>
    T* GetComponent() const;

protected:
    Component();
    // A copy (made when a node tree is cloned) starts a fresh lifecycle; it keeps only the enabled flag.
    Component(const Component& other);

private:
    friend class BehaviourList;
    friend class Node;
    friend class NodeCloner;
    friend class Runtime;
    friend class RoutineScheduler;

    // Overridable in any access section. Private here so that nothing calls the empty base versions: the runtime
    // learns from that call that a type has no such update and stops calling it.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();

    // The engine's own bookkeeping for its component types (registering a collider with the physics world, a
    // camera with the renderer...). Engine types override these with `final`, so a game subclass cannot bypass
    // them; they run before the user's OnEnable and before the user's OnDisable.
    virtual void EngineEnable() {}
    virtual void EngineDisable() {}
    // Around a change of the node's parent, with the new pose already set when the second runs: a layout type
    // keeps its place in the new parent by its own rule.
    virtual void EngineParentChanging() {}
    virtual void EngineParentChanged(bool /*worldPositionStays*/) {}
    // The one way into and out of the enabled state, used by every caller of the lifecycle.
    void EnterEnabledState();
    void LeaveEnabledState();

    enum Phase : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    Node* node_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool inEnabledState_ = false;  // OnEnable called without a matching OnDisable
    bool started_ = false;
    bool destroyed_ = false;           // OnDestroy ran
    bool tornDown_ = false;            // through the runtime's teardown: disabled, routines and calls ended
    uint8_t unusedPhases_ = 0;         // lifecycle updates this type does not override
    bool registered_ = false;          // in the runtime's behaviour lists
    int32_t slots_[3] = {-1, -1, -1};  // index in each update phase's list: fixed, frame, late
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine

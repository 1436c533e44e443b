/*
 * Drives the game one frame at a time and carries out the destruction of nodes and components.
 * Tick advances the clocks, runs as many fixed steps as the new game time allows, then starts,
 * updates, delayed calls, routines and late updates, and leaves queued destruction and scene loads
 * to the end. Game code may enable, destroy or schedule things from within its callbacks, so lists
 * are swapped out, copied as Refs or walked by index before calling it. Destruction of either kind
 * goes through TearDown, which makes the OnDisable and OnDestroy side finish before memory is
 * released.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Set in the constructor and cleared as the destructor's last statement, so teardown callbacks can
// still reach the runtime.
Runtime* current = nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : rng_(options.seed),
      fixedUpdates_(&Component::FixedUpdate, Component::kFixedUpdate, 0),
      updates_(&Component::Update, Component::kUpdate, 1),
      lateUpdates_(&Component::LateUpdate, Component::kLateUpdate, 2) {
    // Checked before the assignment: a constructor that throws runs no destructor, so the first
    // runtime stays current.
    if (current) throw std::logic_error("Only one engine runtime may exist at a time");
    current = this;
    routines_ = std::make_unique<RoutineScheduler>(time_);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
    // Scenes go first, with their callbacks, while every service still exists. A kept node's OnDestroy may make a
    // node in the active scene: go round until both are empty.
    for (int pass = 0; pass < 4; ++pass) {
        DestroySceneContents(*scenes_->active_);
        DestroySceneContents(*scenes_->kept_);
        if (scenes_->active_->roots_.empty() && scenes_->kept_->roots_.empty()) break;
    }
    // TearDown stops routines, so the scheduler has to outlive the scenes. Services then go in
    // reverse order of being added, so a later one may still use an earlier one as it goes.
    scenes_.reset();
    routines_.reset();
    while (!services_.empty())
        services_.pop_back();
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("No engine runtime exists");
    return *current;
}

Runtime* Runtime::TryCurrent() {
    return current;
}

// ---- frame ----

void Runtime::Tick(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    TimeState& t = time_;
    // The pacer gets the real time this frame would reach, and waits before any clock moves.
    pacer_->WaitFor(t.realtimeSinceStartup + realDelta);
    // Counted before any callback runs: a routine that began waiting in an earlier frame compares
    // as older and becomes ready, while one that waits again during this frame does not.
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    // An average over about the last ten frames, started at the first frame's length.
    const float frame = std::min(realDelta, t.maximumDeltaTime);
    // Each frame moves the average a tenth of the way: from 0.010, a frame of 0.020 gives 0.011.
    t.smoothUnscaledDeltaTime =
        t.frameCount == 1 ? frame : t.smoothUnscaledDeltaTime + (frame - t.smoothUnscaledDeltaTime) * 0.1f;
    t.unscaledTime += realDelta;
    t.realtimeSinceStartup += realDelta;
    // A pending press is visible for this tick alone: backDown is cleared again at the tick's end.
    input_.backDown = input_.backPending;
    input_.backPending = false;
    input_.held = input_.heldPending;

    // The frame is clamped first and scaled second: with a maximum of 0.1 and a scale of 0.5, a
    // real frame of 0.4 moves game time by 0.05, while the unscaled clocks move by the full 0.4.
    // The clamp also bounds how many fixed steps one frame can need.
    float delta = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    double target = t.time + delta;

    if (t.timeScale > 0.0f) {
        // A tiny tolerance keeps float frame lengths from dropping a step that is due.
        while (t.fixedTime + t.fixedDeltaTime <= target + 1e-7) {
            // With fixedTime 0.04, a step of 0.02 and a target of 0.09, steps run to 0.06 and
            // 0.08; the remaining 0.01 carries over to the next frame. time and deltaTime keep the
            // previous frame's values throughout.
            t.inFixedStep = true;
            t.fixedTime += t.fixedDeltaTime;
            ++t.fixedStepCount;
            // Repeated in every step, so that a component enabled during one step gets Start
            // before the next step's FixedUpdate.
            RunPendingStarts();
            fixedUpdates_.Run();
            RunHooks(FramePhase::PhysicsStep);
            routines_->ProcessPhysicsStep();
            t.inFixedStep = false;
        }
    }
    t.time = target;
    t.deltaTime = delta;

    RunHooks(FramePhase::BeforeUpdate);
    // Catches components enabled by the fixed steps or the hooks, and does the work alone in a
    // frame without a step.
    RunPendingStarts();
    updates_.Run();
    RunDelayedCalls();
    routines_->ProcessFrame();
    RunHooks(FramePhase::AfterUpdate);
    lateUpdates_.Run();
    routines_->ProcessEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);

    ProcessDestroys();
    scenes_->AdvanceLoads();
    // A second pass, so that destruction requested while loads advance does not wait for the next
    // frame.
    ProcessDestroys();
    input_.backDown = false;

    // Covers a request made by setting the flag alone; after a direct call to Quit the handlers
    // have already run.
    if (app_.quitRequested && !quitDelivered_) Quit();
}

void Runtime::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames && !app_.quitRequested; ++i)
        Tick(frameSeconds);
}

void Runtime::RunFor(float gameSeconds, float frameSeconds, int maxFrames) {
    double end = time_.time + gameSeconds;
    // The tolerance avoids an extra frame when summed float lengths end just short of the target.
    // At time scale 0 the target is not reached, and maxFrames ends the loop.
    for (int i = 0; i < maxFrames && time_.time + 1e-6 < end && !app_.quitRequested; ++i)
        Tick(frameSeconds);
}

void Runtime::RunForReal(float realSeconds, float frameSeconds) {
    // frameSeconds must be above zero: real time advances by that amount, and only a quit ends the
    // loop otherwise.
    double end = time_.realtimeSinceStartup + realSeconds;
    while (time_.realtimeSinceStartup + 1e-6 < end && !app_.quitRequested)
        Tick(frameSeconds);
}

// ---- behaviours ----

void Runtime::Register(Component* c) {
    if (c->registered_) return;
    c->registered_ = true;
    ++enabledCount_;
    for (BehaviourList* list : {&fixedUpdates_, &updates_, &lateUpdates_})
        list->Add(*c);
    // Disabling and enabling again before Start can queue a component twice; RunPendingStarts
    // skips the second entry because started_ is set by then.
    if (!c->started_) pendingStart_.emplace_back(c);
}

void Runtime::Unregister(Component* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    --enabledCount_;
    for (BehaviourList* list : {&fixedUpdates_, &updates_, &lateUpdates_})
        list->Remove(*c);
}

void Runtime::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // A Start that enables other components appends to the emptied member list, not to the one
    // being walked; those wait for the next call.
    std::vector<Ref<Component>> pending;
    pending.swap(pendingStart_);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->started_) continue;
        if (!c->inEnabledState_) continue;  // started when it is next enabled
        // Set before the call, so a component that disables and enables itself inside Start is not
        // queued again.
        c->started_ = true;
        c->Start();
    }
}

void Runtime::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < kFrameStageCount; ++i)
        if (kStagePhase[i] == phase) stages_[i].Invoke();
}

Subscription Runtime::AddHook(FrameStage stage, std::function<void()> hook) {
    return stages_[static_cast<size_t>(stage)].Add(std::move(hook));
}

Subscription Runtime::HoldToWallClock() {
    pacer_->Begin(time_.realtimeSinceStartup);
    // The weak pointer lets the subscription outlive the runtime; ending it then does nothing.
    return Subscription([weak = std::weak_ptr<WallClockPacer>(pacer_)] {
        if (auto pacer = weak.lock()) pacer->End();
    });
}

Subscription Runtime::WaitForWallClockWith(WallClockPacer::Waiter waiter) {
    pacer_->SetWaiter(std::move(waiter));
    return Subscription([weak = std::weak_ptr<WallClockPacer>(pacer_)] {
        if (auto pacer = weak.lock()) pacer->SetWaiter(nullptr);
    });
}

// ---- delayed calls ----

void Runtime::AddDelayedCall(Component* owner, std::string name, std::function<void()> call, float delay,
                             float repeat) {
    // Due in game time, so the call stands still with the time scale at 0. A negative delay counts
    // as none.
    delayedCalls_.push_back(
        {Ref<Component>(owner), std::move(name), std::move(call), time_.time + std::max(0.0f, delay), repeat});
}

// A null name matches every call of the owner. Entries are only emptied here, because a running
// delayed call may cancel others while RunDelayedCalls walks the vector by index; that method
// erases them afterwards.
void Runtime::CancelDelayedCalls(const Component* owner, const std::string* name) {
    for (auto& d : delayedCalls_)
        if (d.owner.Get() == owner && (!name || d.name == *name)) d.call = nullptr;
}

bool Runtime::HasDelayedCall(const Component* owner, const std::string* name) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& d) {
        return d.call && d.owner.Get() == owner && (!name || d.name == *name);
    });
}

void Runtime::RunDelayedCalls() {
    // Calls added while these run are due no earlier than the next frame.
    size_t n = delayedCalls_.size();
    for (size_t i = 0; i < n; ++i) {
        DelayedCall& d = delayedCalls_[i];
        if (!d.call || !d.owner || d.due > time_.time) continue;
        // A copy, because the call may cancel itself or add calls that reallocate the vector, and
        // either would destroy the function while it runs.
        auto call = d.call;
        // The next time counts from the due time, not from now, so lateness does not add up: due
        // at 1.0 with a repeat of 0.5 and run at 1.1, it is next due at 1.5. An entry runs at most
        // once per frame.
        if (d.repeat > 0.0f)
            d.due += d.repeat;
        else
            d.call = nullptr;
        call();  // may add calls: `d` is not used after this
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& d) { return !d.call || !d.owner; });
}

// ---- application events ----

void Runtime::ForEachLiveComponent(const std::function<void(Component&)>& f) {
    // Collected before anything is called, since a handler may change the trees; a component
    // destroyed by an earlier handler is then skipped through its Ref.
    std::vector<Ref<Component>> all;
    for (Scene* scene : scenes_->LoadedScenes())
        for (auto& root : scene->roots_)
            root->VisitSubtree(false, [&](const Node& n) {
                for (auto& c : n.Components())
                    if (c->awoken_ && c->enabled_) all.emplace_back(c.get());
                return true;
            });
    for (auto& ref : all)
        if (Component* c = ref.Get()) f(*c);
}

void Runtime::SetPaused(bool paused) {
    app_.paused = paused;
    ForEachLiveComponent([paused](Component& c) { c.OnPause(paused); });
    for (auto& s : services_)
        s.service->OnPause(paused);
}

void Runtime::SetFocused(bool focused) {
    app_.focused = focused;
    ForEachLiveComponent([focused](Component& c) { c.OnFocus(focused); });
    for (auto& s : services_)
        s.service->OnFocus(focused);
}

void Runtime::Quit() {
    app_.quitRequested = true;
    if (quitDelivered_) return;
    // Set before delivery, so a handler that calls Quit again returns at once.
    quitDelivered_ = true;
    app_.quitting = true;
    // One handler that throws must not keep the others, the preference store's save among them, from running.
    auto deliver = [](const auto& call) {
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error(std::string("Quit handler failed: ") + e.what());
        } catch (...) {
            Log::Error("Quit handler failed");
        }
    };
    ForEachLiveComponent([&](Component& c) { deliver([&] { c.OnQuit(); }); });
    for (auto& s : services_)
        deliver([&] { s.service->OnQuit(); });
}

// ---- destruction ----

void Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    Runtime::Current().MarkForDestroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    Runtime& rt = Runtime::Current();
    if (rt.InCallback()) {
        // Queues the life record rather than the pointer, because the object may be gone by the
        // time the outermost lock ends; its record then holds no object.
        rt.deferredImmediate_.push_back(object->Life());
        return;
    }
    rt.DestroyNow(object);
}

Runtime::CallbackLock::~CallbackLock() {
    if (--runtime_.callbackDepth_ > 0) return;
    // What the destroyed objects' OnDestroy asks for at once is done at once: the lock is off by now.
    auto deferred = std::move(runtime_.deferredImmediate_);
    runtime_.deferredImmediate_.clear();
    for (auto& life : deferred)
        if (life->object) runtime_.DestroyNow(life->object);
}

void Runtime::MarkForDestroy(Object* object, float delay) {
    if (delay > 0.0f) {
        // destroyMarked_ stays unset here, so an undelayed Destroy can still take the object
        // earlier.
        delayedDestroy_.push_back({object->Life(), time_.time + delay});
        return;
    }
    if (object->destroyMarked_) return;
    object->destroyMarked_ = true;
    pendingDestroy_.push_back(object->Life());
}

void Runtime::ProcessDestroys() {
    for (auto& d : delayedDestroy_)
        if (d.life && d.life->object && d.due <= time_.time) {
            Object* o = d.life->object;
            // Dropping the record lets the erase below remove this entry. The zero delay sends the
            // object to pendingDestroy_, so the vector being walked does not grow.
            d.life.reset();
            MarkForDestroy(o, 0.0f);
        }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.life || !d.life->object; });
    // OnDestroy handlers may destroy more: keep going until nothing is pending.
    while (!pendingDestroy_.empty()) {
        auto pending = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& life : pending)
            if (life->object) DestroyNow(life->object);
    }
}

void Runtime::DestroyNow(Object* object) {
    if (auto* node = dynamic_cast<Node*>(object))
        DestroyNodeNow(node);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
    else
        Log::Warning("Destroy: '" + object->Name() + "' is neither a node nor a component");
}

namespace {
// OnDisable and OnDestroy may add nodes under a dying node or to a dying scene; those get their calls in a later
// pass. A tree that keeps growing in its own OnDestroy is cut off after this many passes.
constexpr int kMaxTeardownPasses = 16;
}  // namespace

// Lists a node's components before those of its children. Skipping torn-down ones means a later
// pass finds just what the callbacks added, and an empty result ends the passes.
void Runtime::CollectLive(Node& node, std::vector<Ref<Component>>& out) {
    for (auto& c : node.Components())
        if (!c->tornDown_) out.emplace_back(c.get());
    for (auto& child : node.children_)
        CollectLive(*child, out);
}

// The one teardown: every component leaves the enabled state first, then each ends its routines and delayed calls
// and hears OnDestroy (if it woke).
void Runtime::TearDown(const std::vector<Ref<Component>>& components) {
    for (auto& ref : components)
        if (Component* c = ref.Get()) {
            // Both flags are set before any callback of this component, so a nested destruction of
            // its node does not collect it again.
            c->destroyMarked_ = true;
            c->tornDown_ = true;
            if (c->inEnabledState_) c->LeaveEnabledState();
        }
    for (auto& ref : components)
        if (Component* c = ref.Get()) {
            c->StopAllRoutines();
            CancelDelayedCalls(c, nullptr);
            // A component that never woke hears no OnDestroy. destroyed_ is set first, so a nested
            // teardown cannot deliver it twice.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
        }
}

void Runtime::DestroyNodeNow(Node* node) {
    // Callbacks may free the node themselves, so it is checked after each pass and before
    // detaching.
    Ref<Node> alive(node);
    node->destroyMarked_ = true;
    for (int pass = 0; pass < kMaxTeardownPasses && alive; ++pass) {
        std::vector<Ref<Component>> components;
        CollectLive(*node, components);
        if (components.empty()) break;
        TearDown(components);
    }
    if (!alive) return;
    std::unique_ptr<Node> owned;
    node->DetachFromOwner(owned);
    // Templates and detached nodes have no owner list; they are owned elsewhere and freed there.
}

void Runtime::DestroyComponentNow(Component* c) {
    Ref<Component> alive(c);
    // The callbacks run while the component is still in its node's list; it is looked up only
    // afterwards, as they may have changed that list or freed the component.
    TearDown({alive});
    if (!alive) return;
    Node* node = c->node_;
    if (!node) return;
    auto& list = node->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Runtime::DestroySceneContents(Scene& scene) {
    for (int pass = 0; pass < kMaxTeardownPasses && !scene.roots_.empty(); ++pass) {
        // Destroying a root changes roots_, so the pass walks a copy, and a root already freed by
        // another's callback is skipped.
        std::vector<Ref<Node>> roots;
        for (auto& r : scene.roots_)
            roots.emplace_back(r.get());
        for (auto& r : roots)
            if (r) DestroyNodeNow(r.Get());
        // Carries out what the callbacks queued with Destroy before the loop looks at the roots
        // again.
        ProcessDestroys();
    }
    if (!scene.roots_.empty())
        Log::Error("Scene '" + scene.Name() + "' kept making nodes while it was torn down; the rest goes silently");
}

}  // namespace engine

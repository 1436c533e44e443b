#pragma once

#include "engine/core/Application.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/CallbackList.h"
#include "engine/core/FrameStage.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "engine/core/WallClockPacer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Node;
class Object;
class RoutineScheduler;
class Scene;
class SceneManager;

// A module of the engine owned by the runtime (resources, preferences, HTTP, physics...), told about application
// events.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    // After the old scene is gone and before the new one is built.
    virtual void OnSceneUnloaded() {}
};

struct RuntimeOptions {
    uint32_t seed = 5489u;
};

// Owns the frame loop and every engine module. One runtime exists at a time; the static facades (Time, Random,
// Input, SceneManager, ...) read the current one.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    // One frame: fixed steps, Start, Update, delayed calls, routines, LateUpdate, end of frame, destroys, scene
    // switch.
    void Tick(float realDeltaSeconds);
    void RunFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Runs frames until this much game time has passed (at most `maxFrames` frames, for a frozen clock).
    void RunFor(float gameSeconds, float frameSeconds = 1.0f / 60.0f, int maxFrames = 1000000);
    void RunForReal(float realSeconds, float frameSeconds = 1.0f / 60.0f);

    // Application events, delivered to every woken, active component and every service.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // Delivers OnQuit (once) and ends the loop.
    void Quit();
    bool QuitRequested() const { return app_.quitRequested; }

    TimeState& TimeData() { return time_; }
    InputState& InputData() { return input_; }
    ApplicationState& App() { return app_; }
    RandomGenerator& Rng() { return rng_; }
    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return *routines_; }

    // The stage's work, run at the stage's place in every frame until the subscription goes. A stage may hold
    // several hooks; they run in the order they were added.
    [[nodiscard]] Subscription AddHook(FrameStage stage, std::function<void()> hook);
    // While any hold lives (work on the wall clock is in flight, such as a network transfer), frames wait so that
    // the game's clocks never run ahead of the real time spent since the first hold began.
    [[nodiscard]] Subscription HoldToWallClock();
    // How a held frame waits, until the subscription goes: the holders' owner lets its work move on (and let go of
    // its holds) while the frame waits, so that work which has ended holds the clock no further.
    [[nodiscard]] Subscription WaitForWallClockWith(WallClockPacer::Waiter waiter);

    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_.push_back({std::type_index(typeid(T)), std::move(service)});
        return ref;
    }
    template <class T>
    T* FindService() const {
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
        return nullptr;
    }

    // Template trees (owned by the resources) that whole-type searches include when asked to.
    void AddTemplateRoot(Node* root) { templateRoots_.push_back(root); }
    void RemoveTemplateRoot(Node* root) { std::erase(templateRoots_, root); }
    const std::vector<Node*>& TemplateRoots() const { return templateRoots_; }

    // While the engine is inside game code it called back (a contact or trigger report, a step of a routine),
    // immediate destruction waits until the outermost such callback has returned, as a physics world locks itself
    // while it reports: the caller may still hold the collision, the node or the routine's frame that would go.
    class CallbackLock {
    public:
        explicit CallbackLock(Runtime& runtime) : runtime_(runtime) { ++runtime_.callbackDepth_; }
        ~CallbackLock();
        CallbackLock(const CallbackLock&) = delete;
        CallbackLock& operator=(const CallbackLock&) = delete;

    private:
        Runtime& runtime_;
    };
    bool InCallback() const { return callbackDepth_ > 0; }

    // Counts for tests and benchmarks.
    size_t BehaviourCount() const { return enabledCount_; }
    size_t PendingDestroyCount() const { return pendingDestroy_.size(); }

private:
    friend class Component;
    friend class Node;
    friend class SceneManager;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);

    struct DelayedCall {
        Ref<Component> owner;
        std::string name;
        std::function<void()> call;
        double due;
        float repeat;  // < 0: once
    };
    struct DelayedDestroy {
        std::shared_ptr<detail::ObjectLife> life;
        double due;
    };
    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<EngineService> service;
    };

    // Behaviour list: enabled components on active nodes, in the order they were enabled.
    void Register(Component* c);
    void Unregister(Component* c);
    void RunPendingStarts();
    void RunHooks(FramePhase phase);
    void RunDelayedCalls();

    void MarkForDestroy(Object* object, float delay);
    void ProcessDestroys();
    void DestroyNow(Object* object);
    // The subtree's components that have not been through TearDown.
    static void CollectLive(Node& node, std::vector<Ref<Component>>& out);
    void TearDown(const std::vector<Ref<Component>>& components);
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* c);
    // Destroys every root of the scene with its callbacks, and whatever those callbacks add to the scene.
    void DestroySceneContents(Scene& scene);
    void ForEachLiveComponent(const std::function<void(Component&)>& f);

    void AddDelayedCall(Component* owner, std::string name, std::function<void()> call, float delay, float repeat);
    void CancelDelayedCalls(const Component* owner, const std::string* name);
    bool HasDelayedCall(const Component* owner, const std::string* name) const;

    TimeState time_;
    InputState input_;
    ApplicationState app_;
    RandomGenerator rng_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;

    // Enabled components on active nodes, one list per update phase.
    BehaviourList fixedUpdates_;
    BehaviourList updates_;
    BehaviourList lateUpdates_;
    size_t enabledCount_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<std::shared_ptr<detail::ObjectLife>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    int callbackDepth_ = 0;
    // Immediate destructions asked for inside a callback, done when it returns.
    std::vector<std::shared_ptr<detail::ObjectLife>> deferredImmediate_;
    std::array<CallbackList<>, kFrameStageCount> stages_;
    std::shared_ptr<WallClockPacer> pacer_ = std::make_shared<WallClockPacer>();
    std::vector<ServiceEntry> services_;
    std::vector<Node*> templateRoots_;
    bool quitDelivered_ = false;
};

}  // namespace engine

#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class Runtime;

// A scene load in progress. Progress climbs while the scene loads and reads 0.9 when the load is done and the
// scene is about to activate; it reads 1 and IsDone once the new scene has woken.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    const std::string& SceneName() const { return sceneName_; }
    // While false the load stops at 0.9 and the scene does not activate.
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0.0f;
    int framesLoading_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
};

// What a scene load hands back; empty when the scene name is unknown. co_await waits until the scene has loaded.
class SceneLoad {
public:
    SceneLoad() = default;
    explicit SceneLoad(std::shared_ptr<AsyncOperation> op) : op_(std::move(op)) {}
    explicit operator bool() const { return op_ != nullptr; }
    AsyncOperation* operator->() const { return op_.get(); }
    const std::shared_ptr<AsyncOperation>& Operation() const { return op_; }
    WaitAwaiter operator co_await() const {
        auto op = op_;
        return WaitUntil([op] { return !op || op->IsDone(); });
    }

private:
    std::shared_ptr<AsyncOperation> op_;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scenes by name, built by registered builder functions. A load replaces every open scene except the nodes kept
// across loads.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // Starts a load that completes over the next frames; an unknown name logs an error and returns nothing.
    static SceneLoad LoadSceneAsync(std::string_view name);
    // Loads at the end of this frame.
    static bool LoadScene(std::string_view name);
    static Scene& ActiveScene();
    static const std::string& ActiveSceneName();

    using LoadedListener = std::function<void(Scene&)>;
    // Raised after every load, once the new scene has woken and before its components start; heard until the
    // subscription goes, or until `owner` is destroyed.
    [[nodiscard]] Subscription AddSceneLoadedListener(LoadedListener listener);
    void AddSceneLoadedListener(const Object& owner, LoadedListener listener);

    // The scene that holds the nodes kept across loads.
    Scene& KeptScene() { return *kept_; }
    std::vector<Scene*> LoadedScenes() const;

    static SceneManager& Get();

private:
    friend class Runtime;
    friend class Node;
    SceneLoad StartLoad(std::string_view name, bool immediate);
    // Called by the runtime at the end of each frame.
    void AdvanceLoads();
    void SwitchTo(const std::string& name);

    Runtime& runtime_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    CallbackList<Scene&> listeners_;
};

}  // namespace engine

/*
 * Replaces the active scene with one built by a registered function. StartLoad queues a load and
 * AdvanceLoads moves the oldest one on by a step per call, until SwitchTo clears the old scene,
 * builds the new one, wakes its roots and tells the listeners. The queue and the caller's
 * SceneLoad share one AsyncOperation, through which the caller reads progress and can hold back
 * activation.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <vector>

namespace engine {

namespace {
// End-of-frame passes a load takes: loading, loaded (0.9, about to activate), activation.
constexpr int kLoadingFrames = 2;
}  // namespace

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime), active_(std::make_unique<Scene>("")), kept_(std::make_unique<Scene>("KeptAcrossLoads")) {
    active_->live_ = true;
    kept_->live_ = true;
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
    return Runtime::Current().Scenes();
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

SceneLoad SceneManager::LoadSceneAsync(std::string_view name) {
    return Get().StartLoad(name, false);
}

bool SceneManager::LoadScene(std::string_view name) {
    return static_cast<bool>(Get().StartLoad(name, true));
}

Scene& SceneManager::ActiveScene() {
    return *Get().active_;
}

const std::string& SceneManager::ActiveSceneName() {
    return Get().active_->Name();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    return {active_.get(), kept_.get()};
}

SceneLoad SceneManager::StartLoad(std::string_view name, bool immediate) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name is registered");
        return {};
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    // Starting at the limit skips the counting steps, so the load can activate on the first call
    // that reaches it.
    if (immediate) op->framesLoading_ = kLoadingFrames;
    pending_.push_back(op);
    return SceneLoad(op);
}

void SceneManager::AdvanceLoads() {
    if (pending_.empty()) return;
    auto op = pending_.front();
    // With a limit of 2, an asynchronous load reads 0.45 after its first call and 0.9 after its
    // second, and activates in the third at the earliest.
    if (op->framesLoading_ < kLoadingFrames) {
        ++op->framesLoading_;
        op->progress_ = op->framesLoading_ >= kLoadingFrames ? 0.9f : 0.45f;
        return;
    }
    op->progress_ = 0.9f;
    // A load held back here stays at the front, so those queued behind it wait too.
    if (!op->allowActivation_) return;
    // Dequeued before the switch, since builders, wakes and listeners run inside it and may queue
    // loads of their own.
    pending_.erase(pending_.begin());
    SwitchTo(op->sceneName_);
    op->progress_ = 1.0f;
    op->done_ = true;
}

void SceneManager::SwitchTo(const std::string& name) {
    runtime_.DestroySceneContents(*active_);
    for (auto& s : runtime_.services_)
        s.service->OnSceneUnloaded();

    active_ = std::make_unique<Scene>(name);
    // ActiveScene already returns the new scene while the builder runs, but its nodes don't wake
    // until it is live.
    builders_.at(name)(*active_);
    active_->live_ = true;
    // A root's wake may keep it across loads (or destroy it), which takes it out of the list: the roots are woken
    // from a list taken before, so the one after it is not skipped.
    std::vector<Ref<Node>> roots;
    roots.reserve(active_->roots_.size());
    for (const auto& root : active_->roots_)
        roots.emplace_back(root.get());
    // The Ref reads empty for a root that an earlier wake destroyed.
    for (const Ref<Node>& root : roots)
        if (root) root->RefreshActivity();

    listeners_.Invoke(*active_);
}

Subscription SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    return listeners_.Add(std::move(listener));
}

void SceneManager::AddSceneLoadedListener(const Object& owner, LoadedListener listener) {
    listeners_.Add(owner, std::move(listener));
}

}  // namespace engine

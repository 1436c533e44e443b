/*
 * Checks loading and switching scenes: progress, the order of waking, the loaded event and
 * starting, and which nodes survive. Scenes are registered as builder functions that run when a
 * load activates them, and a requested load needs frames to complete, so the tests alternate
 * requests with Frames. Components report their callbacks through static pointers to the fixture's
 * vector, which have to be cleared before that vector goes.
 */
#include "EngineFixture.h"

#include "engine/core/Find.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace engine;

namespace {

// The builders create these components, so the target list is a static that the fixture sets and
// clears; while it is null, calls go unrecorded.
struct Marker : Component {
    static inline std::vector<std::string>* calls = nullptr;
    static void Note(const std::string& s) {
        if (calls) calls->push_back(s);
    }
    void Awake() override { Note(GetNode()->Name() + ".Awake"); }
    void Start() override { Note(GetNode()->Name() + ".Start"); }
    void OnDestroy() override { Note(GetNode()->Name() + ".OnDestroy"); }
};

class SceneTest : public testsupport::EngineTest {
protected:
    SceneTest() {
        Marker::calls = &calls;
        // Each builder captures its own copy of the name, since it runs at load time, long after
        // this loop variable is gone. Scene "One" gets OneRoot with OneChild below it.
        for (std::string name : {"One", "Two"})
            Rt().Scenes().RegisterScene(name, [name](Scene& s) {
                Node* root = s.CreateNode(name + "Root");
                root->AddComponent<Marker>();
                Node::Create(name + "Child", root)->AddComponent<Marker>();
            });
    }
    // Cleared here because the base class is torn down after the vector is destroyed, and a late
    // OnDestroy would otherwise write to it.
    ~SceneTest() override { Marker::calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(SceneTest, AsyncLoadReportsProgressThenSwitchesAndRaisesLoaded) {
    std::vector<std::string> loaded;
    // The subscription has to be held for the whole test; letting go of it would end the listener.
    auto listening = Rt().Scenes().AddSceneLoadedListener([&](Scene& s) {
        loaded.push_back(s.Name());
        calls.push_back("loaded");
    });
    SceneLoad op = SceneManager::LoadSceneAsync("One");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    while (!op->IsDone()) {
        // Sampled before each frame, so the last value stored is the one from just before the
        // activating frame.
        progress.push_back(op->Progress());
        Frames(1);
    }
    ASSERT_GE(progress.size(), 2u);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "0.9 just before the scene activates";
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
    EXPECT_EQ(loaded, (std::vector<std::string>{"One"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"OneRoot.Awake", "OneChild.Awake", "loaded"}))
        << "the whole scene wakes before the loaded event, and starts after it";
    Frames(1);
    // Start runs root first and then child, so the child's is the last entry.
    EXPECT_EQ(calls.back(), "OneChild.Start");
}

TEST_F(SceneTest, KeptNodesSurviveALoadAndOthersAreDestroyed) {
    SceneManager::LoadScene("One");
    Frames(1);
    Node* keptChild = FindNode("OneRoot/OneChild");
    ASSERT_NE(keptChild, nullptr);
    KeepAcrossLoads(keptChild);  // keeps its whole root
    // Created outside any builder while "One" is active, so it belongs to that scene and goes with
    // it.
    Node* temp = Node::Create("Temp");
    Ref<Node> kept(keptChild), gone(temp);
    calls.clear();
    SceneManager::LoadScene("Two");
    Frames(1);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(kept->IsKeptAcrossLoads());
    EXPECT_FALSE(gone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_NE(FindNode("TwoRoot"), nullptr);
    EXPECT_NE(FindNode("OneRoot"), nullptr);
    // A kept tree moves over as it is, without being destroyed and rebuilt.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OneRoot.OnDestroy"), 0);
}

// A navigation object that keeps itself across loads as it wakes, as a scene's first screen controller does.
struct KeepsItself : Component {
    void Awake() override { KeepAcrossLoads(GetNode()); }
};

TEST_F(SceneTest, ARootThatKeepsItselfAcrossLoadsAsItWakesLeavesTheNextRootAwake) {
    Rt().Scenes().RegisterScene("Kept", [](Scene& s) {
        // The root that keeps itself comes first, with two more after it, so a waking pass that
        // lost its place when the roots change would skip "Canvas".
        s.CreateNode("Navigation")->AddComponent<KeepsItself>();
        s.CreateNode("Canvas")->AddComponent<Marker>();
        s.CreateNode("Last")->AddComponent<Marker>();
    });
    ASSERT_TRUE(SceneManager::LoadScene("Kept"));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Canvas.Awake", "Last.Awake"}));
    ASSERT_NE(FindNode("Canvas"), nullptr);
    EXPECT_TRUE(FindNode("Canvas")->ActiveInHierarchy());
    EXPECT_TRUE(FindNode("Navigation")->IsKeptAcrossLoads());
}

TEST_F(SceneTest, UnknownSceneFailsAtOnceWithAnError) {
    SceneLoad op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_FALSE(op);
    EXPECT_TRUE(log.ContainsSubstring("Nowhere"));
    Frames(3);
    // A failed request leaves the active scene as it was, here with an empty name because none has
    // been loaded.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
}

TEST_F(SceneTest, HeldActivationStaysAtNinetyPercent) {
    SceneLoad op = SceneManager::LoadSceneAsync("Two");
    // Must be set before a frame runs, or the load could activate first. Releasing it later lets
    // the load finish within one frame.
    op->SetAllowSceneActivation(false);
    Frames(10);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
}

struct Loader : Component {
    std::vector<std::string>* out = nullptr;
    // A member coroutine that reads its own component's fields after the wait, so the component
    // has to live through the switch, and out must be set before it starts.
    Routine LoadTwo() {
        co_await SceneManager::LoadSceneAsync("Two");
        out->push_back("resumed in " + SceneManager::ActiveSceneName());
    }
};

TEST_F(SceneTest, RoutinesOnKeptNodesCanAwaitALoad) {
    Node* n = Node::Create("loader");
    // Without this the loader would be destroyed with the old scene, and its routine would stop
    // before resuming.
    KeepAcrossLoads(n);
    auto* l = n->AddComponent<Loader>();
    std::vector<std::string> out;
    l->out = &out;
    l->StartRoutine(l->LoadTwo());
    Frames(6);
    EXPECT_EQ(out, (std::vector<std::string>{"resumed in Two"}));
}

TEST_F(SceneTest, BackKeyIsAOneFrameEdge) {
    struct Watcher : Component {
        int downs = 0;
        // Adds 1 for each frame that reports the key as newly pressed. Three frames after a single
        // press must total 1.
        void Update() override { downs += Input::GetKeyDown(KeyCode::Escape); }
    };
    auto* w = Node::Create("w")->AddComponent<Watcher>();
    Frames(1);
    Input::PressKey(KeyCode::Escape);
    Frames(3);
    EXPECT_EQ(w->downs, 1);
}

}  // namespace

namespace {

// Says what it hears; its OnDestroy may make more nodes, as game code does (effects, pickups left behind).
struct Mourner : Component {
    static inline std::vector<std::string>* calls = nullptr;
    std::function<void(Mourner&)> onDestroy;
    void Note(const std::string& what) {
        if (calls) calls->push_back(GetNode()->Name() + "." + what);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        // Takes the callback out of the field before calling it, so it runs at most once, and from
        // a local that does not depend on the component's storage.
        if (auto f = std::exchange(onDestroy, nullptr)) f(*this);
    }
};

TEST_F(SceneTest, NodesMadeInOnDestroyDuringASwitchGoWithTheOldSceneWithTheirCalls) {
    Mourner::calls = &calls;
    Rt().Scenes().RegisterScene("Old", [](Scene& s) {
        // During its own destruction the old node makes one new root and one child of itself, the
        // two places where a late node could escape the cleanup.
        s.CreateNode("old")->AddComponent<Mourner>()->onDestroy = [](Mourner& self) {
            Node::Create("root made in OnDestroy")->AddComponent<Mourner>();
            Node::Create("child made in OnDestroy", self.GetNode())->AddComponent<Mourner>();
        };
    });
    SceneManager::LoadScene("Old");
    Frames(1);
    // Drops what was logged while the old scene loaded, so the checks below see just the switch.
    calls.clear();
    SceneManager::LoadScene("One");
    Frames(1);
    Mourner::calls = nullptr;
    for (const char* name : {"root made in OnDestroy", "child made in OnDestroy"})
        for (const char* what : {".OnDisable", ".OnDestroy"})
            EXPECT_NE(std::find(calls.begin(), calls.end(), name + std::string(what)), calls.end()) << name << what;
    // The one root left is OneRoot; a node made during the cleanup and left behind would raise the
    // count.
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 1u) << "nothing of the old scene leaks into the new one";
}

TEST_F(SceneTest, ALoadedListenerEndsWithItsSubscriptionOrItsOwner) {
    int bySubscription = 0, byOwner = 0;
    Subscription listening = Rt().Scenes().AddSceneLoadedListener([&](Scene&) { ++bySubscription; });
    Node* owner = Node::Create("owner");
    // Keeps the owner through the first load, so that its listener ends through the explicit
    // Destroy and not through a scene switch.
    KeepAcrossLoads(owner);
    Rt().Scenes().AddSceneLoadedListener(*owner, [&](Scene&) { ++byOwner; });
    SceneManager::LoadScene("One");
    Frames(1);
    listening.Reset();
    // This merely marks the owner, and the next load is requested before another frame runs, so
    // the listener must already be silent when "Two" reports loaded. Both counts stay at 1, from
    // scene "One".
    Destroy(owner);
    SceneManager::LoadScene("Two");
    Frames(1);
    EXPECT_EQ(bySubscription, 1);
    EXPECT_EQ(byOwner, 1);
}

}  // namespace

/*
 * Pins down the order in which components receive their callbacks, and what activation, enabling,
 * destruction, templates and copying do to it. Most tests attach Recorder components, which write
 * "tag.Callback" lines into a shared journal; a test then advances frames and compares the lines
 * gathered since it last emptied the journal. Tick lengths matter: ticks of 0.005 or 0.01 s are
 * used to stay below a fixed step, and the unused time carries over. Destroy takes effect at the
 * end of a frame, so a test must run one before checking that an object is gone.
 */
#include "EngineFixture.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"

#include <string>
#include <vector>

using namespace engine;

namespace sample::deep {
// Sits in a nested namespace so that the registry's dotted form of the name, "sample.deep.Named",
// can be checked.
struct Named : engine::Component {};
}  // namespace sample::deep

namespace {

// Shared through a global because AddComponent builds the recorders and gives them no link to the
// fixture. While it is null, callbacks are dropped.
std::vector<std::string>* journal = nullptr;

struct Recorder : Component {
    std::string tag = "r";
    std::function<void(Recorder&, const std::string&)> hook;
    // The line is written before the hook runs, so whatever the hook triggers appears after the
    // event that caused it. The tag is read at the time of the call, so retagging affects later
    // lines alone.
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + "." + what);
        if (hook) hook(*this, what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Idle : Component {};

class LifecycleTest : public testsupport::EngineTest {
protected:
    LifecycleTest() { journal = &events; }
    // Runs before the events vector is destroyed, so a callback fired during the base class's
    // teardown finds null rather than a dead vector.
    ~LifecycleTest() override { journal = nullptr; }
    // Empties the journal as it returns it, so each comparison covers just what happened since the
    // previous Take. Some tests call it merely to discard set-up events.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    // On an active node, Awake and OnEnable run inside AddComponent, before the tag is assigned,
    // and so appear as "r.Awake" and "r.OnEnable". On an inactive node they come later and carry
    // the given tag.
    Recorder* Add(Node* n, const std::string& tag) {
        // The tag is set after Awake; record Awake under the tag we are about to give.
        auto* r = n->AddComponent<Recorder>();
        r->tag = tag;
        return r;
    }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, AddedToActiveNodeWakesAtOnceAndStartsBeforeFirstUpdate) {
    Node* n = Node::Create("n");
    Recorder* r = Add(n, "a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Rt().Tick(0.01f);  // shorter than a fixed step: no FixedUpdate this frame
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    // With the 0.01 s carried over this makes 0.03 s, enough for one fixed step, which comes
    // before Update. Start does not repeat.
    Rt().Tick(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Destroy(n);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(Ref<Recorder>(r)) << "a marked object still reads until the frame ends";
    // A node marked for destruction still gets this frame's Update and LateUpdate; OnDisable and
    // OnDestroy follow at its end.
    Rt().Tick(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Node* n = Node::Create("n");
    Recorder* a = Add(n, "a");
    Rt().Tick(0.005f);
    Take();
    // Adds a second component from inside the first one's Update. The newcomer wakes on the spot,
    // but misses the rest of this frame, LateUpdate included.
    a->hook = [&](Recorder& self, const std::string& what) {
        if (what == "Update" && self.tag == "a") {
            Add(self.GetNode(), "b");
            self.hook = nullptr;
        }
    };
    Rt().Tick(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "r.Awake", "r.OnEnable", "a.LateUpdate"}));
    Rt().Tick(0.005f);
    // Start for the newcomer comes ahead of every Update in the frame, even that of the older
    // component.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveNodesWakeOnFirstActivationAndNeverTwice) {
    Node* parent = Node::Create("p");
    // Must come before the component is added; on an active parent the recorder would wake at
    // once.
    parent->SetActive(false);
    Node* child = Node::Create("c", parent);
    Add(child, "c");
    EXPECT_TRUE(Take().empty()) << "nothing wakes under an inactive parent";
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Rt().Tick(0.005f);
    Take();
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    Rt().Tick(0.005f);
    EXPECT_TRUE(Take().empty()) << "inactive components get no updates";
    parent->SetActive(true);
    Rt().Tick(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "c.Update", "c.LateUpdate"}))
        << "reactivation calls OnEnable but never Awake or Start again";
}

TEST_F(LifecycleTest, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    Node* n = Node::Create("n");
    n->SetActive(false);
    Recorder* r = Add(n, "a");
    // Disabled while the node is still inactive, so activation is the first event it sees: Awake
    // runs, but OnEnable and Start wait for SetEnabled(true).
    r->SetEnabled(false);
    n->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake"}));
    Rt().Tick(0.005f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    Rt().Tick(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, SelfDestroyInsideCallbacksIsSafe) {
    Node* n = Node::Create("n");
    Recorder* a = Add(n, "a");
    Recorder* b = Add(Node::Create("m"), "b");
    Rt().Tick(0.01f);
    Take();
    // Covers two cases: the node is destroyed from its component's Update, and the component asks
    // for destruction again from within OnDestroy. The second request must not lead to another
    // OnDestroy, hence the count of exactly 1 below.
    a->hook = [](Recorder& self, const std::string& what) {
        if (what == "Update") Destroy(self.GetNode());
        if (what == "OnDestroy") Destroy(&self);  // destroying again while being destroyed
    };
    b->hook = [](Recorder& self, const std::string& what) {
        if (what == "Update") Destroy(&self);
    };
    Ref<Node> nodeRef(n);
    Ref<Recorder> bRef(b);
    Rt().Tick(0.01f);
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(bRef);
    auto e = Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "b.OnDestroy"), 1);
    // A further frame shows that no destruction is left queued to fire late.
    Rt().Tick(0.01f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingAParentTakesTheSubtreeAndOnlyWokenComponentsGetOnDestroy) {
    Node* root = Node::Create("root");
    Node* child = Node::Create("child", root);
    Node* sleeping = Node::Create("sleeping", root);
    // Switched off before its recorder is added, so that component never wakes. It is destroyed
    // with the tree, yet without OnDestroy, as it had no Awake to pair with.
    sleeping->SetActive(false);
    Add(child, "c");
    Add(sleeping, "s");
    Take();
    Ref<Node> childRef(child), sleepingRef(sleeping);
    Destroy(root);
    Rt().Tick(0.01f);
    auto e = Take();
    EXPECT_NE(std::find(e.begin(), e.end(), "c.OnDestroy"), e.end());
    EXPECT_EQ(std::find(e.begin(), e.end(), "s.OnDestroy"), e.end());
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(sleepingRef);
}

TEST_F(LifecycleTest, DelayedDestroyRunsOnGameTime) {
    Ref<Node> n(Node::Create("n"));
    // The 0.5 s delay counts scaled time: 0.4 s pass, then 120 frozen frames add nothing, then 0.2
    // s more bring the total to 0.6 s and the node goes.
    Destroy(n.Get(), 0.5f);
    Rt().RunFor(0.4f);
    EXPECT_TRUE(n);
    Time::SetTimeScale(0.0f);
    Rt().RunFrames(120);
    EXPECT_TRUE(n) << "a frozen clock holds the destruction";
    Time::SetTimeScale(1.0f);
    Rt().RunFor(0.2f);
    EXPECT_FALSE(n);
}

TEST_F(LifecycleTest, TypeIdentityNamesAndFamilySearch) {
    struct Base : Component {};
    struct Derived : Base {};
    EXPECT_EQ(TypeRegistry::Get<sample::deep::Named>().name, "sample.deep.Named");
    EXPECT_EQ(TypeRegistry::Find("sample.deep.Named"), &TypeRegistry::Get<sample::deep::Named>());
    Node* byName = Node::Create("byName");
    // Adding by registry entry yields a component of the runtime type, which the cast confirms.
    EXPECT_NE(dynamic_cast<sample::deep::Named*>(byName->AddComponent(*TypeRegistry::Find("sample.deep.Named"))),
              nullptr);

    Node* a = Node::Create("a");
    a->AddComponent<Base>();
    Node* b = Node::Create("b", a);
    b->AddComponent<Derived>();
    Node* hidden = Node::Create("hidden");
    hidden->AddComponent<Derived>();
    hidden->SetActive(false);

    // The active nodes hold one Base and one Derived, which makes 2. The inactive node's Derived
    // makes 3 when asked for, and an exact search leaves out both Derived, which makes 1.
    EXPECT_EQ(FindObjectsOfType<Base>().size(), 2u) << "family, active only";
    EXPECT_EQ(FindObjectsOfType<Base>(true).size(), 3u) << "family, inactive included";
    EXPECT_EQ(FindObjectsOfExactType(TypeRegistry::Get<Base>()).size(), 1u) << "exact type";
    EXPECT_EQ(a->GetComponentInChildren<Derived>(), b->GetComponent<Derived>());
    EXPECT_EQ(b->GetComponentInParent<Base>(), b->GetComponent<Base>()) << "self first";
    EXPECT_EQ(a->GetComponentsInChildren<Base>().size(), 2u);
    // Compares addresses: a type has one registry entry, so identity stands for equality.
    EXPECT_EQ(&b->GetComponent<Derived>()->Type(), &TypeRegistry::Get<Derived>());
}

TEST_F(LifecycleTest, TemplatesAreInertAndFoundOnlyWhenAsked) {
    Res().RegisterTemplate("Prefab/Thing", [](Node& root) {
        root.AddComponent<Recorder>()->tag = "t";
        Node::Create("Inner", &root)->AddComponent<Idle>();
    });
    Node* t = Res().LoadTemplate("Prefab/Thing");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsTemplate());
    EXPECT_TRUE(Take().empty()) << "a template never wakes";
    EXPECT_TRUE(FindObjectsOfType<Recorder>(true).empty());
    // One recorder belongs to the template itself. After Instantiate the same search finds 2, the
    // template's and the copy's.
    EXPECT_EQ(FindObjectsOfTypeAll<Recorder>().size(), 1u);

    Node* copy = Res().Instantiate("Prefab/Thing");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Thing(Clone)");
    EXPECT_FALSE(copy->IsTemplate());
    // The tag "t" shows that the copy has its field values before it wakes; a fresh recorder would
    // have reported "r.Awake".
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    EXPECT_NE(copy->Find("Inner"), nullptr);
    EXPECT_EQ(FindObjectsOfTypeAll<Recorder>().size(), 2u);
    EXPECT_EQ(Res().ListFolder("Prefab"), (std::vector<std::string>{"Prefab/Thing"}));
    EXPECT_EQ(Res().LoadTemplate("Prefab/Missing"), nullptr);
}

// Holds references in single fields and in a vector, so that copying has to handle both forms.
struct Linked : Component {
    Ref<Node> inside;
    Ref<Node> outside;
    std::vector<Ref<Linked>> peers;
};

TEST_F(LifecycleTest, CopiesPointInternalRefsAtTheCopy) {
    Node* outsider = Node::Create("outsider");
    Node* root = Node::Create("root");
    Node* child = Node::Create("child", root);
    auto* l = root->AddComponent<Linked>();
    auto* lc = child->AddComponent<Linked>();
    l->inside = child;
    l->outside = outsider;
    // One peer lies in the child and the other is the component itself, so the copy's list must
    // name the copied child's component and the copy itself, in the same order.
    l->peers = {lc, l};
    root->SetLocalPosition({1, 2, 3});

    Node* copy = Instantiate(root);
    auto* cl = copy->GetComponent<Linked>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->inside.Get(), copy->Find("child"));
    // The outsider is not part of the copied tree, so the reference still names the original node.
    EXPECT_EQ(cl->outside.Get(), outsider);
    ASSERT_EQ(cl->peers.size(), 2u);
    EXPECT_EQ(cl->peers[0].Get(), copy->Find("child")->GetComponent<Linked>());
    EXPECT_EQ(cl->peers[1].Get(), cl);
    EXPECT_EQ(copy->Position(), Vector3(1, 2, 3));
}

// Components that override no callback still count as behaviours, so 100 are expected after two
// frames. They go with their node, which takes the one further frame that Destroy needs.
TEST_F(LifecycleTest, IdleComponentsLeaveTheUpdateLoop) {
    Node* n = Node::Create("n");
    for (int i = 0; i < 100; ++i)
        n->AddComponent<Idle>();
    Frames(2);
    EXPECT_EQ(Rt().BehaviourCount(), 100u);
    Destroy(n);
    Frames(1);
    EXPECT_EQ(Rt().BehaviourCount(), 0u);
}

}  // namespace

namespace {

struct ChildCounter : Component {
    size_t seenOnAwake = 0;
    // The search is made without asking for inactive nodes, so the number found tells whether the
    // child was already active when the parent's Awake ran.
    void Awake() override { seenOnAwake = GetNode()->GetComponentsInChildren<Idle>().size(); }
};

TEST_F(LifecycleTest, ASubtreeIsActiveInHierarchyBeforeItsCallbacksRun) {
    Node* parent = Node::Create("p");
    parent->SetActive(false);
    auto* counter = parent->AddComponent<ChildCounter>();
    Node* child = Node::Create("c", parent);
    child->AddComponent<Idle>();
    Node::Create("off", parent)->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(counter->seenOnAwake, 1u) << "the switched-on child counts while the parent wakes";
}

}  // namespace

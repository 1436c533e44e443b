/*
 * Pins down the rotation conventions of the math helpers, then checks how nodes build world poses
 * from their parents, keep or change them on reparenting, flag changes and refuse values that are
 * not finite. The last test follows pause, focus and quit from the runtime to components and to
 * the preferences store. Fixture tests create nodes in the fixture's runtime and read its captured
 * log, while the two math tests need no engine.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"

#include <functional>
#include <limits>
#include <string>

using namespace engine;

namespace {

class TransformTest : public testsupport::EngineTest {};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Order matters as soon as two angles are set. For (90, 90, 0), pitch takes +Y to +Z and yaw then
// takes that to +X, so up ends at (1, 0, 0).
TEST(MathConventions, EulerAppliesZThenXThenYAndReadsBackInRange) {
    struct Case {
        Vector3 euler;
        Vector3 forward;  // where +Z ends up
        Vector3 up;       // where +Y ends up
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // a positive yaw turns +Z toward +X
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // a positive pitch looks down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // a positive roll turns +Y toward -X
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // pitch first, then yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},   // roll first, then yaw
    };
    for (const auto& c : cases) {
        Quaternion q = Quat::Euler(c.euler);
        ExpectNear(q * Vec3::Forward, c.forward);
        ExpectNear(q * Vec3::Up, c.up);
    }
    // Angles read back lie in 0 to 360, so -30 returns as 330.
    ExpectNear(Quat::ToEuler(Quat::Euler(-30, -45, -10)), {330, 315, 350}, 1e-3f);
    ExpectNear(Quat::ToEuler(Quat::Euler(20, 200, 5)), {20, 200, 5}, 1e-3f);
}

TEST(MathConventions, LookRotationTurnsForwardTowardTheDirection) {
    Quaternion q = Quat::LookRotation({1, 0, 1});
    ExpectNear(q * Vec3::Forward, Vec3::Normalized({1, 0, 1}));
    ExpectNear(q * Vec3::Up, Vec3::Up);
    EXPECT_NEAR(Quat::ToEuler(q).y, 45.0f, 1e-3f);
    // A zero direction has no heading; the result leaves forward where it was.
    ExpectNear(Quat::LookRotation(Vec3::Zero) * Vec3::Forward, Vec3::Forward);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward, Vec3::Right, Vec3::Up), 90.0f, 1e-4f);
    // The short way across the wrap: from 350 to 10 is +20, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Node* parent = Node::Create("p");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Node* child = Node::Create("c", parent);
    child->SetLocalPosition({0, 0, 1});
    // Scale, rotation and position apply in that order: (0, 0, 1) doubles to (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(parent->InverseTransformPoint(child->Position()), {0, 0, 1});
    child->SetPosition({10, 0, -4});
    // The inverse path: the offset (0, 0, -4) turned back by the yaw is (4, 0, 0), and dividing by
    // the scale of 2 gives (2, 0, 0).
    ExpectNear(child->LocalPosition(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalPoseAsAsked) {
    Node* a = Node::Create("a");
    a->SetPosition({5, 0, 0});
    a->SetEulerAngles({0, 90, 0});
    Node* b = Node::Create("b");
    b->SetPosition({1, 2, 3});
    // With true the world pose is kept and the local one is recomputed; with false, as for c
    // below, the local pose is kept and the node moves in the world.
    b->SetParent(a, true);
    ExpectNear(b->Position(), {1, 2, 3});
    Node* c = Node::Create("c");
    c->SetLocalPosition({1, 0, 0});
    c->SetParent(a, false);
    ExpectNear(c->LocalPosition(), {1, 0, 0});
    // The parent's yaw turns local +X to world -Z, hence 5 + 0 and 0 - 1.
    ExpectNear(c->Position(), {5, 0, -1});
    EXPECT_EQ(a->ChildCount(), 2u);
    c->SetSiblingIndex(0);
    EXPECT_EQ(a->GetChild(0), c);
    a->SetParent(c);  // a cycle is refused
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("cannot become a child of its own descendant"));
}

TEST_F(TransformTest, ChangesMarkTheSubtree) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a);
    // Clearing both flags first leaves the Translate as the one thing that can set the child's
    // flag.
    a->SetHasChanged(false);
    b->SetHasChanged(false);
    a->Translate({0, 1, 0});
    EXPECT_TRUE(b->HasChanged());
    ExpectNear(b->Position(), {0, 1, 0});
}

// Records the application callbacks as words in order of arrival, so a test can compare the whole
// sequence at once.
struct AppListener : Component {
    std::vector<std::string> seen;
    void OnPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnQuit() override { seen.push_back("quit"); }
};

// A value that is not finite never reaches the transform: the node and its children keep their pose, and the
// refusal names the node and the setter.
TEST_F(TransformTest, NonFiniteValuesAreRefusedAndLogged) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::function<void(Node&)> give;
        std::string line;
    };
    // The Quaternion constructor takes w first while the log prints x, y, z, w. Quaternion(nan, 0,
    // 0, 0) is therefore logged as (0, 0, 0, nan).
    const Case cases[] = {
        {[](Node& n) {
             n.SetLocalPosition({nan, 0, 0});
         },
         "Node.SetLocalPosition of 'Turret' refused: not finite (nan, 0, 0)"},
        {[](Node& n) {
             n.SetPosition({0, 0, -inf});
         },
         "Node.SetPosition of 'Turret' refused: not finite (0, 0, -inf)"},
        {[](Node& n) { n.SetLocalRotation(Quaternion(nan, 0, 0, 0)); },
         "Node.SetLocalRotation of 'Turret' refused: not finite (0, 0, 0, nan)"},
        {[](Node& n) { n.SetRotation(Quaternion(1, inf, 0, 0)); },
         "Node.SetRotation of 'Turret' refused: not finite (inf, 0, 0, 1)"},
        {[](Node& n) {
             n.SetLocalEulerAngles({0, nan, 0});
         },
         "Node.SetLocalEulerAngles of 'Turret' refused: not finite (0, nan, 0)"},
        {[](Node& n) {
             n.SetEulerAngles({inf, 0, 0});
         },
         "Node.SetEulerAngles of 'Turret' refused: not finite (inf, 0, 0)"},
        {[](Node& n) {
             n.SetLocalScale({1, 1, nan});
         },
         "Node.SetLocalScale of 'Turret' refused: not finite (1, 1, nan)"},
        {[](Node& n) {
             n.SetLocalScale({inf, 1, 1});
         },
         "Node.SetLocalScale of 'Turret' refused: not finite (inf, 1, 1)"},
        // Neither half of a pair is applied when one half is refused.
        {[](Node& n) {
             n.SetPositionAndRotation({1, 2, 3}, Quaternion(nan, 0, 0, 0));
         },
         "Node.SetPositionAndRotation of 'Turret' refused: not finite (1, 2, 3), (0, 0, 0, nan)"},
        // What the convenience moves compute from a bad input is caught where it lands.
        {[](Node& n) {
             // The turret stands at (4, 1, 0), so the sum is (nan, 1, 0), and the line names
             // SetPosition because that is where the refusal happens.
             n.Translate({nan, 0, 0}, Space::World);
         },
         "Node.SetPosition of 'Turret' refused: not finite (nan, 1, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Node* turret = Node::Create("Turret");
        turret->SetPosition({4, 1, 0});
        turret->SetEulerAngles({0, 90, 0});
        turret->SetLocalScale({2, 2, 2});
        Node* barrel = Node::Create("Barrel", turret);
        barrel->SetLocalPosition({0, 0, 1});
        // Drops anything logged during setup, so the count of one line below belongs to the
        // refused call.
        log.Clear();
        c.give(*turret);
        EXPECT_EQ(log.Count(LogLevel::Error, c.line), 1u);
        EXPECT_EQ(log.Lines().size(), 1u);
        ExpectNear(turret->Position(), {4, 1, 0});
        ExpectNear(turret->Forward(), {1, 0, 0});
        ExpectNear(turret->LocalScale(), {2, 2, 2});
        // The child shows whether the parent's pose survived: (0, 0, 1) scaled by 2 and yawed
        // gives (2, 0, 0), added to (4, 1, 0).
        ExpectNear(barrel->Position(), {6, 1, 0});
    }
}

TEST_F(TransformTest, ApplicationEventsReachWokenComponentsAndThePrefsAreSaved) {
    auto* l = Node::Create("l")->AddComponent<AppListener>();
    Node* sleeping = Node::Create("s");
    // Deactivated before the component is added, so the component never wakes and must hear none
    // of the events.
    sleeping->SetActive(false);
    auto* s = sleeping->AddComponent<AppListener>();
    Prefs().SetInt("k", 7);
    Rt().SetPaused(true);
    Rt().SetPaused(false);
    Rt().SetFocused(false);
    Application::Quit();
    Frames(1);
    Rt().Quit();
    // Quit is asked for through Application and then run on the runtime, yet the listener hears it
    // once.
    EXPECT_EQ(l->seen, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
    EXPECT_TRUE(s->seen.empty());
    EXPECT_TRUE(Rt().QuitRequested());
    // A second store on the same path reads what is on disk, not what the first holds in memory.
    engine::Prefs reopened(TempDir() / "prefs.sqlite");
    EXPECT_EQ(reopened.GetInt("k"), 7) << "the store reaches the disk at pause";
}

}  // namespace

#include "PhysicsTestScene.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace physicstest;

namespace {

using Events = std::vector<std::string>;

// Writes every report it gets as "<kind> <other node>", into a log that outlives it.
struct Listener : Component {
    explicit Listener(std::shared_ptr<Events> log = std::make_shared<Events>()) : events(std::move(log)) {}
    std::shared_ptr<Events> events;
    std::vector<Collision> collisions;
    std::function<void(const std::string&, Collider&)> onEvent;

    void Note(const std::string& kind, Collider& other) {
        events->push_back(kind + " " + other.GetNode()->Name());
        if (onEvent) onEvent(kind, other);
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("enter", *c.collider);
    }
    void OnCollisionStay(const Collision& c) override { Note("stay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("exit", *c.collider); }
    void OnTriggerEnter(Collider& other) override { Note("trigger-enter", other); }
    void OnTriggerStay(Collider& other) override { Note("trigger-stay", other); }
    void OnTriggerExit(Collider& other) override { Note("trigger-exit", other); }

    Events Changes() const { return ChangesIn(*events); }
    // The events other than the stays, in order.
    static Events ChangesIn(const Events& events) {
        Events out;
        for (const auto& e : events)
            if (e.find("stay") == std::string::npos) out.push_back(e);
        return out;
    }
};

class ContactReportTest : public PhysicsTest {};

}  // namespace

// A body landing reports the contact to both sides, with the impulse that stopped it.
TEST_F(ContactReportTest, LandingReportsTheImpulseToBothSides) {
    Node* ground = Ground();
    auto* groundEar = ground->AddComponent<Listener>();
    RigidBody* box = DynamicBox("box", {0, 5.5f, 0}, {1, 1, 1}, 10.0f);
    auto* boxEar = box->GetNode()->AddComponent<Listener>();
    Steps(60);

    ASSERT_EQ(boxEar->collisions.size(), 1u);
    const Collision& c = boxEar->collisions.front();
    EXPECT_EQ(c.node, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.thisCollider, box->GetNode()->GetComponent<BoxCollider>());
    // About 10 kg at 9.9 m/s: the box gives the ground a downward impulse of roughly its momentum.
    EXPECT_LT(c.impulse.y, -50.0f);
    EXPECT_NEAR(c.impulse.x, 0.0f, 1.0f);
    EXPECT_GT(c.relativeVelocity.y, 8.0f);  // the ground rising toward the falling box
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);  // from the ground toward the box
        EXPECT_EQ(p.otherCollider, ground->GetComponent<BoxCollider>());
    }

    ASSERT_EQ(groundEar->collisions.size(), 1u);
    const Collision& g = groundEar->collisions.front();
    EXPECT_EQ(g.rigidbody, box);
    EXPECT_NEAR(g.impulse.y, -c.impulse.y, 1e-3f);
    EXPECT_NEAR(g.contacts.front().normal.y, -1.0f, 1e-4f);

    EXPECT_EQ(boxEar->Changes(), (Events{"enter Ground"}));
    EXPECT_GT(boxEar->events->size(), 5u);  // stays while resting, until the box sleeps
}

TEST_F(ContactReportTest, ContactEndsWhenTheBodyLeaves) {
    Ground();
    RigidBody* box = DynamicBox("box", {0, 0.5f, 0}, {1, 1, 1});
    auto* ear = box->GetNode()->AddComponent<Listener>();
    Steps(5);
    box->SetPosition({0, 10, 0});
    Steps(2);
    EXPECT_EQ(ear->Changes(), (Events{"enter Ground", "exit Ground"}));
}

TEST_F(ContactReportTest, TriggersReportEnterStayAndExit) {
    Node* zone = StaticBox("zone", {0, 5, 0}, {4, 2, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneEar = zone->AddComponent<Listener>();
    RigidBody* box = DynamicBox("box", {0, 8, 0}, {1, 1, 1});
    auto* boxEar = box->GetNode()->AddComponent<Listener>();
    Steps(60);  // falls through the zone
    EXPECT_EQ(zoneEar->Changes(), (Events{"trigger-enter box", "trigger-exit box"}));
    EXPECT_EQ(boxEar->Changes(), (Events{"trigger-enter zone", "trigger-exit zone"}));
    EXPECT_GT(zoneEar->events->size(), 2u);
    EXPECT_TRUE(boxEar->collisions.empty());  // a trigger never makes a contact

    // Two static colliders never trigger each other.
    Node* wall = StaticBox("wall", {0, 5, 0}, {1, 1, 1});
    auto* wallEar = wall->AddComponent<Listener>();
    Steps(5);
    EXPECT_TRUE(wallEar->events->empty());
}

// A side that leaves the world while inside owes the other an exit, delivered with the next step's reports (never
// inside the call that made it leave); the side that left hears nothing, and a side destroyed by then is named by
// no exit.
TEST_F(ContactReportTest, TriggerExitWhenASideIsDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(Node* zone, Node* box)> leave;
        Events zoneExpects, boxExpects;
    } cases[] = {
        {"box deactivated", [](Node*, Node* box) { box->SetActive(false); },
         Events{"trigger-enter box", "trigger-exit box"}, Events{"trigger-enter zone"}},
        {"box's collider disabled", [](Node*, Node* box) { box->GetComponent<BoxCollider>()->SetEnabled(false); },
         Events{"trigger-enter box", "trigger-exit box"}, Events{"trigger-enter zone"}},
        {"box destroyed", [](Node*, Node* box) { Destroy(box); }, Events{"trigger-enter box"},
         Events{"trigger-enter zone"}},
        {"zone deactivated", [](Node* zone, Node*) { zone->SetActive(false); }, Events{"trigger-enter box"},
         Events{"trigger-enter zone", "trigger-exit zone"}},
        {"zone's collider disabled", [](Node* zone, Node*) { zone->GetComponent<BoxCollider>()->SetEnabled(false); },
         Events{"trigger-enter box"}, Events{"trigger-enter zone", "trigger-exit zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* zone = StaticBox("zone", {0, 0, 0}, {4, 4, 4});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        auto zoneLog = std::make_shared<Events>(), boxLog = std::make_shared<Events>();
        zone->AddComponent<Listener>(zoneLog);
        RigidBody* box = DynamicBox("box", {0, 0, 0}, {1, 1, 1});
        box->SetUseGravity(false);
        box->GetNode()->AddComponent<Listener>(boxLog);
        Steps(3);
        Ref<Node> boxNode(box->GetNode());
        Events zoneBefore = *zoneLog, boxBefore = *boxLog;
        c.leave(zone, boxNode.Get());
        EXPECT_EQ(*zoneLog, zoneBefore);
        EXPECT_EQ(*boxLog, boxBefore);
        Steps(3);
        EXPECT_EQ(Listener::ChangesIn(*zoneLog), c.zoneExpects);
        EXPECT_EQ(Listener::ChangesIn(*boxLog), c.boxExpects);
        Destroy(zone);
        Destroy(boxNode.Get());
        Steps(1);
    }
}

TEST_F(ContactReportTest, HandlersMayDeactivateAndDestroy) {
    Node* zone = StaticBox("zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneEar = zone->AddComponent<Listener>();
    std::vector<std::shared_ptr<Events>> boxes;
    for (int i = 0; i < 3; ++i) {
        RigidBody* box =
            DynamicBox("box" + std::to_string(i), {static_cast<float>(i) - 1.0f, 0, 0}, {0.5f, 0.5f, 0.5f});
        box->SetUseGravity(false);
        boxes.push_back(std::make_shared<Events>());
        box->GetNode()->AddComponent<Listener>(boxes.back());
    }
    // The zone swallows whatever enters it: the first box by deactivation, the others by destruction.
    zoneEar->onEvent = [&](const std::string& kind, Collider& other) {
        if (kind != "trigger-enter") return;
        if (other.GetNode()->Name() == "box0")
            other.GetNode()->SetActive(false);
        else
            Destroy(other.GetNode());
    };
    Steps(3);
    // The deactivated box's exit comes with the next step; the destroyed ones are gone by then.
    EXPECT_EQ(zoneEar->Changes(),
              (Events{"trigger-enter box0", "trigger-enter box1", "trigger-enter box2", "trigger-exit box0"}));
    // The deactivated box heard nothing after its enter; the destroyed ones heard their enter only.
    EXPECT_EQ(Listener::ChangesIn(*boxes[0]), (Events{}));
    EXPECT_EQ(Listener::ChangesIn(*boxes[1]), (Events{"trigger-enter zone"}));
}

// Destroying at once from inside a report waits until the report is through: a second listener on the node still
// hears it with live colliders, and the body's node, which a child's handler destroyed, still hears it too.
TEST_F(ContactReportTest, ImmediateDestructionInAHandlerWaitsForTheReportsEnd) {
    Ground();
    // A box whose first listener destroys the box's own collider.
    RigidBody* box = DynamicBox("box", {-3.0f, 1.0f, 0}, {1, 1, 1});
    Ref<Collider> own(box->GetNode()->GetComponent<BoxCollider>());
    auto* destroyer = box->GetNode()->AddComponent<Listener>();
    auto* later = box->GetNode()->AddComponent<Listener>();
    bool ownAliveForLater = false;
    destroyer->onEvent = [&](const std::string& kind, Collider&) {
        if (kind == "enter" && own) DestroyImmediate(own.Get());
    };
    later->onEvent = [&](const std::string& kind, Collider&) {
        if (kind == "enter") ownAliveForLater = own && later->collisions.back().thisCollider == own.Get();
    };
    // A body whose only collider is on a child, whose handler destroys the body's node.
    RigidBody* body = DynamicBox("body", {3.0f, 1.0f, 0}, {1, 1, 1});
    DestroyImmediate(body->GetNode()->GetComponent<BoxCollider>());
    Node* foot = Node::Create("foot", body->GetNode());
    foot->SetLocalPosition({0, -0.4f, 0});
    foot->AddComponent<SphereCollider>(0.3f);
    Ref<Node> bodyNode(body->GetNode());
    auto* footEar = foot->AddComponent<Listener>();
    auto bodyLog = std::make_shared<Events>();
    body->GetNode()->AddComponent<Listener>(bodyLog);
    footEar->onEvent = [&](const std::string& kind, Collider&) {
        if (kind == "enter") DestroyImmediate(bodyNode.Get());
    };
    Steps(60);
    EXPECT_TRUE(ownAliveForLater) << "the collider a listener destroyed is still there for the next listener";
    EXPECT_FALSE(own) << "gone once the report is through";
    EXPECT_FALSE(bodyNode) << "the body's node goes once the child's report is through";
    EXPECT_EQ(Listener::ChangesIn(*bodyLog), (Events{"enter Ground"})) << "it heard the report before it went";
}

// Colliders on child nodes of a body report to their own node and to the body's node.
TEST_F(ContactReportTest, ReportsReachTheNodeOfTheOwningBody) {
    Ground();
    RigidBody* body = DynamicBox("body", {0, 3, 0}, {1, 1, 1});
    auto* bodyEar = body->GetNode()->AddComponent<Listener>();
    Node* foot = Node::Create("foot", body->GetNode());
    foot->SetLocalPosition({0, -1, 0});
    auto* footCollider = foot->AddComponent<SphereCollider>(0.5f);
    auto* footEar = foot->AddComponent<Listener>();
    Steps(60);
    EXPECT_EQ(footEar->Changes(), (Events{"enter Ground"}));
    ASSERT_FALSE(bodyEar->collisions.empty());
    EXPECT_EQ(bodyEar->collisions.front().thisCollider, footCollider);
    EXPECT_EQ(bodyEar->Changes().front(), "enter Ground");
}

TEST_F(ContactReportTest, IgnoredLayersNeitherCollideNorTrigger) {
    Physics::IgnoreLayerCollision(0, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    Ground(0);
    Node* zone = StaticBox("zone", {0, 3, 0}, {4, 2, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneEar = zone->AddComponent<Listener>();
    RigidBody* box = DynamicBox("box", {0, 5, 0}, {1, 1, 1});
    box->GetNode()->SetLayer(9);
    Steps(100);
    EXPECT_LT(box->Position().y, -10.0f);  // through the ground
    EXPECT_TRUE(zoneEar->events->empty());

    Physics::IgnoreLayerCollision(0, 9, false);
    box->SetPosition({0, 1, 0});
    box->SetVelocity(Vec3::Zero);
    Steps(60);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
}

// What a handler changes in the world (a collider destroyed at once, a body added, a shape changed, a query) waits
// for the end of the delivery: the reports still to go are not pulled from under it.
TEST_F(ContactReportTest, HandlersChangeTheWorldAfterTheDelivery) {
    Node* zone = StaticBox("zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneEar = zone->AddComponent<Listener>();
    std::vector<Ref<Node>> boxes;
    for (int i = 0; i < 3; ++i) {
        RigidBody* box =
            DynamicBox("box" + std::to_string(i), {static_cast<float>(i) - 1.0f, 0, 0}, {0.5f, 0.5f, 0.5f});
        box->SetUseGravity(false);
        box->GetNode()->AddComponent<Listener>();
        boxes.emplace_back(box->GetNode());
    }
    Ref<Node> dropped;
    bool rayHit = false;
    zoneEar->onEvent = [&](const std::string& kind, Collider& other) {
        if (kind != "trigger-enter" || other.GetNode()->Name() != "box0") return;
        DestroyImmediate(boxes[1].Get());
        zone->GetComponent<BoxCollider>()->SetSize({8, 8, 8});
        Node* n = Node::Create("dropped");
        n->SetPosition({0, 10, 0});
        n->AddComponent<BoxCollider>(Vector3(1, 1, 1));
        n->AddComponent<RigidBody>();
        dropped = Ref<Node>(n);
        rayHit = Physics::Raycast({0, 20, 0}, {0, -1, 0}, 40.0f);
    };
    Steps(3);
    EXPECT_TRUE(rayHit);
    EXPECT_FALSE(boxes[1]);
    EXPECT_EQ(zoneEar->Changes(), (Events{"trigger-enter box0", "trigger-enter box2"}));
    Steps(70);
    ASSERT_TRUE(dropped);
    EXPECT_LT(dropped->Position().y, 0.0f);  // the body added by the handler falls
    // The grown zone takes in the body falling through it.
    EXPECT_EQ(zoneEar->Changes().back(), "trigger-enter dropped");
}

namespace {

// A handler declared out of the public section still counts as one.
class PrivateEar : public Component {
public:
    int enters = 0;

private:
    void OnCollisionEnter(const Collision&) override { ++enters; }
};

}  // namespace

// Reports are built for pairs someone listens to: a listener arriving while a pair touches hears it begin.
TEST_F(ContactReportTest, AListenerAddedLaterHearsThePairBegin) {
    Ground();
    RigidBody* box = DynamicBox("box", {0, 0.5f, 0}, {1, 1, 1});
    Steps(5);
    auto* ear = box->GetNode()->AddComponent<PrivateEar>();
    box->AddForce({0, 0.1f, 0}, ForceMode::Impulse);  // awake, so that the pair is looked at
    Steps(2);
    EXPECT_EQ(ear->enters, 1);
}

// Types that declare no handler cost the step nothing: their pairs are not looked at.
TEST(ContactListeningTest, OnlyTypesDeclaringAHandlerListen) {
    EXPECT_FALSE(TypeRegistry::Get<BoxCollider>().hearsContacts);
    EXPECT_FALSE(TypeRegistry::Get<RigidBody>().hearsContacts);
    EXPECT_FALSE(TypeRegistry::Get<Component>().hearsContacts);
    EXPECT_TRUE(TypeRegistry::Get<Listener>().hearsContacts);
    EXPECT_TRUE(TypeRegistry::Get<PrivateEar>().hearsContacts);
}

/*
 * Tests the life of pooled pick-ups: loading, being handed out in a cycle, falling under physics,
 * and random drops by the world spawner. The fixture instantiates the controller from its template
 * and loads the pools; a test then usually calls Init, with or without a level of placed items,
 * and asks the static Show for an item. Results are read from the static ActiveItems list, whose
 * back is the item shown last.
 */
#include "MapObjectFixture.h"

#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/match/EnemyRespPoint.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/battle/world/pools/WorldCollectableDrop.h"
#include "game/content/MapObjectTemplates.h"

#include <set>

namespace {

using testsupport::MapObjectTest;
using Kind = CollectableItem::CollectableType;

class PickUpsTest : public MapObjectTest {
protected:
    PickUpsTest() {
        engine::Resources::Get().RegisterTemplate("Prefab/Game/CollectableItemsController",
                                                  Korvalde::Content::BuildCollectableItemsController);
        controller = engine::Resources::Get()
                         .Instantiate("Prefab/Game/CollectableItemsController")
                         ->GetComponent<CollectableItemsController>();
        controller->Load();
    }

    // A level whose placed items are one silver item at `at`.
    engine::Node* LevelWithSilverAt(const engine::Vector3& at) {
        // The placed value of 7 differs from the 5 used by the burst test, so an overwritten value
        // can be seen.
        engine::Node* level = engine::Node::Create("WorldCollectableItems");
        auto* item = Make<CollectableItem>("Placed", level, [&](CollectableItem& i) {
            i.Type = Kind::Money;
            i.Value = 7.0f;
            i.GetNode()->SetPosition(at);
        });
        placed = item;
        return level;
    }

    CollectableItemsController* controller = nullptr;
    CollectableItem* placed = nullptr;
};

TEST_F(PickUpsTest, EveryKindIsPooledTenTimesAndStartsHidden) {
    for (engine::Node* parent : {controller->HealthParent.Get(), controller->MoneyParent.Get(),
                                 controller->DiamondParent.Get(), controller->FuelParent.Get()})
        EXPECT_EQ(parent->ChildCount(), 10u) << parent->Name();
    // The true argument includes inactive nodes; without it the hidden items would be skipped and
    // the loop would check nothing.
    for (CollectableItem* item : controller->GetNode()->GetComponentsInChildren<CollectableItem>(true))
        EXPECT_FALSE(item->GetNode()->ActiveSelf());
}

TEST_F(PickUpsTest, PlacedItemsLeadTheCycleAndADropBurstMovesItemsAlreadyInPlay) {
    controller->Init(LevelWithSilverAt({0.0f, 1.0f, 0.0f}));
    const auto& money = CollectableItemsController::Cycles()->at(Kind::Money);
    // Ten pooled items plus the placed one.
    ASSERT_EQ(money.count(), 11);
    EXPECT_EQ(money.list.front().Get(), placed);
    EXPECT_EQ(CollectableItemsController::ActiveItems.size(), 1u);

    std::set<CollectableItem*> shown;
    // Shows 1 to 10 take list[1] to list[10], show 11 takes list[0], the placed item, and show 12
    // takes list[1] again.
    for (int i = 0; i < 12; ++i) {
        CollectableItemsController::Show(Kind::Money, {float(i), 1.0f, 0.0f}, 5.0f, false, engine::Vec3::Zero);
        shown.insert(CollectableItemsController::ActiveItems.back().Get());
    }
    // The cycle advances first: the first item handed out is the second; the twelfth wraps round to it again.
    EXPECT_EQ(shown.size(), 11u);
    // Showing an item already in play appends it again and leaves its earlier entry, so list[1]
    // stands both at index 1 and at the back.
    EXPECT_EQ(CollectableItemsController::ActiveItems[1].Get(), money.list[1].Get());
    EXPECT_EQ(CollectableItemsController::ActiveItems.back().Get(), money.list[1].Get());
    EXPECT_FLOAT_EQ(placed->Value, 5.0f);

    // The placed item is listed twice by now, from Init and from show 11, and hiding it must
    // remove both entries.
    placed->Hide();
    for (const auto& item : CollectableItemsController::ActiveItems)
        EXPECT_NE(item.Get(), placed);
    CollectableItemsController::Hide();
    EXPECT_TRUE(CollectableItemsController::ActiveItems.empty());
}

TEST_F(PickUpsTest, NothingIsHandedOutInTheTrainingGround) {
    controller->Init(nullptr);
    // Raised after Init, so Show itself has to look at the flag when it is called.
    PolygonTutorial::isActive = true;
    CollectableItemsController::Show(Kind::Health, engine::Vec3::Zero, 30.0f, false, engine::Vec3::Zero);
    EXPECT_TRUE(CollectableItemsController::ActiveItems.empty());
}

TEST_F(PickUpsTest, AnEmptyPoolIsLoggedAtLoadAndYieldsNothing) {
    auto* bare = Make<CollectableItemsController>("Bare");
    bare->Load();
    EXPECT_TRUE(log.ContainsSubstring("CollectableItemsController: HealthParent holds no item"));
    bare->Init(nullptr);
    // The fixture's controller had loaded ten health items, so getting nothing here also means
    // that the bare controller's pools replaced them in the shared cycles.
    CollectableItemsController::Show(Kind::Health, engine::Vec3::Zero, 30.0f, false, engine::Vec3::Zero);
    EXPECT_TRUE(CollectableItemsController::ActiveItems.empty());
}

TEST_F(PickUpsTest, ADroppedItemLandsOnTheGroundAndLosesItsBody) {
    Ground();
    controller->Init(nullptr);
    // The fourth argument makes the item fall as a body and the last one pushes it along x, which
    // the x check two frames later relies on.
    CollectableItemsController::Show(Kind::Fuel, {0.0f, 5.0f, 0.0f}, 2.0f, true, {3.0f, 0.0f, 0.0f});
    CollectableItem* item = CollectableItemsController::ActiveItems.back().Get();
    EXPECT_TRUE(item->Falling());
    Frames(2);
    EXPECT_GT(item->GetNode()->Position().x, 0.0f);
    Rt().RunFor(3.0f);
    EXPECT_FALSE(item->Falling());
    EXPECT_EQ(item->GetNode()->GetComponent<engine::RigidBody>(), nullptr);
    const engine::Vector3 landed = item->GetNode()->Position();
    Rt().RunFor(0.5f);
    EXPECT_EQ(item->GetNode()->Position(), landed);
    EXPECT_LT(landed.y, 2.0f);
}

TEST_F(PickUpsTest, AFallingItemBouncesOffWhatIsNotTheGround) {
    Ground();
    engine::Node* roof = engine::Node::Create("Roof");
    // The roof is 0.5 thick, so its top is at 3.25, between the drop height of 6 and the ground.
    roof->SetPosition({0.0f, 3.0f, 0.0f});
    roof->AddComponent<engine::BoxCollider>(engine::Vector3(4.0f, 0.5f, 4.0f));
    controller->Init(nullptr);
    CollectableItemsController::Show(Kind::Money, {0.0f, 6.0f, 0.0f}, 2.0f, true, engine::Vec3::Zero);
    CollectableItem* item = CollectableItemsController::ActiveItems.back().Get();
    Rt().RunFor(1.0f);
    // It met the roof first and keeps its body: only the ground stops it.
    EXPECT_TRUE(item->Falling());
}

TEST_F(PickUpsTest, TheWeightedDrawWalksARunningSum) {
    struct Case {
        float r;
        size_t chosen;
    };
    // The running sums are 1, 2 and 4, and the first sum not below r wins: 1.0 still gives index
    // 0, 1.5 gives 1, 2.5 gives 2. An r past the total, such as 9, falls to the last index.
    const std::vector<float> weights{1.0f, 1.0f, 2.0f};
    for (const Case& c :
         {Case{0.0f, 0}, Case{1.0f, 0}, Case{1.5f, 1}, Case{2.0f, 1}, Case{2.5f, 2}, Case{4.0f, 2}, Case{9.0f, 2}})
        EXPECT_EQ(WorldCollectableDrop::Choose(weights, c.r), c.chosen) << c.r;
}

TEST_F(PickUpsTest, TheSpawnerDropsOnlyDuringAMatchAndRefusesListsItCannotDrawFrom) {
    controller->Init(nullptr);
    auto* points = Make<EnemyRespPoint>("Points", nullptr, [](EnemyRespPoint& p) { p.Points = {{5.0f, 0.0f, 5.0f}}; });
    auto* drop = Make<WorldCollectableDrop>("World", nullptr, [&](WorldCollectableDrop& d) {
        // Equal bounds fix the delay at one second, and a single type with a single weight leaves
        // nothing to chance.
        d.MinRespDelay = d.MaxRespDelay = 1.0f;
        d.DropTypes = {Kind::Diamond};
        d.DropChance = {1.0f};
        d.DropValues = {3.0f};
        d.RespPoints = {points};
    });
    drop->Init();
    ASSERT_TRUE(drop->initialized());
    // Long enough for one delay to run out, so the empty list is due to the match not running.
    Rt().RunFor(1.5f);
    EXPECT_TRUE(CollectableItemsController::ActiveItems.empty());
    GameController::isGame = true;
    Rt().RunFor(1.1f);
    ASSERT_EQ(CollectableItemsController::ActiveItems.size(), 1u);
    CollectableItem* item = CollectableItemsController::ActiveItems.front().Get();
    EXPECT_EQ(item->Type, Kind::Diamond);
    EXPECT_FLOAT_EQ(item->Value, 3.0f);

    // The first list has a total weight of zero; the second has two weights for one drop type.
    // Init must also clear the initialized state left by the earlier success.
    for (auto broken : {std::vector<float>{0.0f}, std::vector<float>{1.0f, 1.0f}}) {
        drop->DropChance = broken;
        drop->Init();
        EXPECT_FALSE(drop->initialized());
    }
    EXPECT_TRUE(log.ContainsSubstring("World.WorldCollectableDrop: drop lists, weights or places are unusable"));
}

}  // namespace

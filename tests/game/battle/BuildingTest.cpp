/*
 * Checks how a building shares its health among its parts, takes their damage as its own and goes
 * down with them. A test makes the building, hangs parts or hit zones below it and calls Init on
 * the building last, since the shares depend on the parts present by then. Hits are given by
 * direct calls, without any projectile, and the outcome is read from health, active flags, the
 * looks shown and the death reports.
 */
#include "MapObjectFixture.h"

#include "engine/physics/BoxCollider.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/BuildingPart.h"
#include "game/battle/world/mapobjects/DestroyblePart.h"

namespace {

using testsupport::MapObjectTest;
using Weapon::WeaponType::Maingun;

class BuildingTest : public MapObjectTest {
protected:
    // Watching starts before anything is built, so that the report counts of a test cover its
    // whole course.
    BuildingTest() { WatchDeathReports(); }

    // Null until MakeBuilding runs, so a test has to call that before it uses this as a parent.
    Building* building = nullptr;

    Building* MakeBuilding(float maxHealth) {
        building = Make<Building>("Building", nullptr, [&](Building& b) {
            b.MaxHealth = maxHealth;
            b.Type = DestroybleObject::ObjectType::Building;
        });
        return building;
    }
    // The weight `koef` decides the part's share of the building's health, and `forse` gives the
    // part a side of its own. Passing another part's node as the parent makes this a child part
    // that falls with it. The two looks are child nodes, so a test can see which one is shown.
    BuildingPart* Part(const std::string& name, engine::Node* parent, float koef, bool forse = false) {
        return Make<BuildingPart>(name, parent, [&](BuildingPart& part) {
            part.HealthKoef = koef;
            part.ForseFaction = forse;
            part.NormalObject = engine::Node::Create(name + "Normal", part.GetNode());
            part.DestroyedObject = engine::Node::Create(name + "Destroyed", part.GetNode());
            part.GetNode()->AddComponent<engine::BoxCollider>(engine::Vector3(1.0f));
        });
    }
    static void HitPart(BuildingPart* part, float damage) {
        part->Hit(damage, part->position(), engine::Vec3::Zero, nullptr, Maingun, false);
    }
};

TEST_F(BuildingTest, HealthIsSharedByWeightAndRaysOnAPartCountForTheBuilding) {
    MakeBuilding(100.0f);
    BuildingPart* a = Part("A", building->GetNode(), 1.0f);
    BuildingPart* b = Part("B", building->GetNode(), 3.0f);
    building->Init();
    // The weights 1 and 3 add up to 4, so the parts get 100 * 1/4 = 25 and 100 * 3/4 = 75.
    EXPECT_FLOAT_EQ(a->GetHealth(), 25.0f);
    EXPECT_FLOAT_EQ(b->GetHealth(), 75.0f);
    // GetHealth is in points, while health is the fraction left of the part's own share.
    EXPECT_FLOAT_EQ(a->health(), 1.0f);
    EXPECT_TRUE(building->HasCollider(a->GetNode()->GetComponent<engine::Collider>()));
    HitPart(a, 10.0f);
    // 10 points off a share of 25 leave 15, which is 15/25 = 0.6. The building loses the same 10
    // points.
    EXPECT_FLOAT_EQ(a->health(), 0.6f);
    EXPECT_FLOAT_EQ(building->GetHealth(), 90.0f);
}

TEST_F(BuildingTest, ZeroWeightsAreRefusedAndTheHealthIsSplitEvenly) {
    MakeBuilding(100.0f);
    // Weights that add up to zero give no ratio to divide by, so the 100 points are split evenly
    // and the problem is logged.
    BuildingPart* a = Part("A", building->GetNode(), 0.0f);
    BuildingPart* b = Part("B", building->GetNode(), 0.0f);
    building->Init();
    EXPECT_FLOAT_EQ(a->GetHealth(), 50.0f);
    EXPECT_FLOAT_EQ(b->GetHealth(), 50.0f);
    EXPECT_TRUE(log.ContainsSubstring("Building.Building: the parts' HealthKoef add up to"));
}

TEST_F(BuildingTest, APartTakesItsChildPartsDownAndTheBuildingIsReportedOnceAtItsLastPart) {
    MakeBuilding(100.0f);
    // Weights 1, 1 and 2 give shares of 25, 25 and 50.
    BuildingPart* top = Part("Top", building->GetNode(), 1.0f);
    BuildingPart* child = Part("Child", top->GetNode(), 1.0f);
    BuildingPart* last = Part("Last", building->GetNode(), 2.0f);
    building->Init();

    // More than the top part's share: the building loses only what the parts had.
    HitPart(top, 1000.0f);
    EXPECT_FALSE(top->isActive());
    EXPECT_FALSE(child->isActive());
    EXPECT_TRUE(top->DestroyedObject->ActiveSelf());
    // A child part that goes down with its parent shows neither look, while the part that was hit
    // shows its destroyed one.
    EXPECT_FALSE(child->NormalObject->ActiveSelf());
    EXPECT_FALSE(child->DestroyedObject->ActiveSelf());
    // The hit of 1000 is cut to the 25 of the top part and the 25 of its child, which leaves the
    // 50 of the last part.
    EXPECT_FLOAT_EQ(building->GetHealth(), 50.0f);
    EXPECT_TRUE(building->isActive());
    EXPECT_EQ(AllReports(), 0u);

    // Exactly the last part's share: reaching zero is enough to destroy it, and the building with
    // it.
    HitPart(last, 50.0f);
    EXPECT_FALSE(building->isActive());
    EXPECT_EQ(AllReports(), 1u);
    EXPECT_EQ(Reports(building), 1u);

    // A dead building and dead parts ignore further hits.
    HitPart(last, 50.0f);
    building->Hit(10.0f, engine::Vec3::Zero, engine::Vec3::Zero, nullptr, Maingun, false);
    EXPECT_EQ(AllReports(), 1u);
}

TEST_F(BuildingTest, OnlyAPartWithAForcedSideReportsItsOwnDestruction) {
    MakeBuilding(100.0f);
    building->MyFaction = DestroybleObject::Faction::Enemy;
    BuildingPart* forced = Part("Forced", building->GetNode(), 1.0f, true);
    // Not the player's side, so that the match counts its report.
    forced->ForsedFaction = DestroybleObject::Faction::None;
    BuildingPart* plain = Part("Plain", building->GetNode(), 1.0f);
    building->Init();
    // The forced side wins over the building's, while the plain part takes the side of its
    // building.
    EXPECT_EQ(forced->faction(), DestroybleObject::Faction::None);
    EXPECT_EQ(plain->faction(), DestroybleObject::Faction::Enemy);

    // Each part holds 50 points, so this destroys the plain part without a report and leaves the
    // building standing.
    HitPart(plain, 50.0f);
    EXPECT_EQ(AllReports(), 0u);
    HitPart(forced, 50.0f);
    // The part and the building.
    EXPECT_EQ(AllReports(), 2u);
    EXPECT_EQ(forced->Type, DestroybleObject::ObjectType::Building);
}

TEST_F(BuildingTest, ABuildingWithoutPartsDiesAtItsFirstHitAndInitBringsItBack) {
    MakeBuilding(100.0f);
    building->Init();
    // With no part to carry the health, one point of damage out of 100 is enough.
    building->Hit(1.0f, engine::Vec3::Zero, engine::Vec3::Zero, nullptr, Maingun, false);
    EXPECT_FALSE(building->isActive());
    EXPECT_EQ(Reports(building), 1u);
    // Init can be called again on a dead building and restores it to full health.
    building->Init();
    EXPECT_TRUE(building->isActive());
    EXPECT_FLOAT_EQ(building->health(), 1.0f);
}

TEST_F(BuildingTest, AHiddenBuildingTakesItsPartsOutWithoutReportingItself) {
    MakeBuilding(100.0f);
    BuildingPart* a = Part("A", building->GetNode(), 1.0f);
    building->Init();
    // Hiding removes the parts without showing their ruins, and the building files no death
    // report.
    building->Hide();
    EXPECT_FALSE(building->GetNode()->ActiveSelf());
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(a->DestroyedObject->ActiveSelf());
    EXPECT_EQ(Reports(building), 0u);
    building->Init();
    EXPECT_TRUE(a->isActive());
    EXPECT_TRUE(a->NormalObject->ActiveSelf());
}

TEST_F(BuildingTest, AHitZoneForwardsToTheNearestDamageableAncestor) {
    MakeBuilding(100.0f);
    building->MyFaction = DestroybleObject::Faction::Enemy;
    // This node has nothing damageable on it, so the zone has to climb past it to reach the
    // building.
    engine::Node* between = engine::Node::Create("Between", building->GetNode());
    auto* zone = Make<DestroyblePart>("Zone", between, [](DestroyblePart& part) {
        part.GetNode()->AddComponent<engine::BoxCollider>(engine::Vector3(1.0f));
    });
    building->Init();
    // A zone looks for its owner when it starts, so a frame must run before TargetObject can be
    // read.
    Frames(1);
    EXPECT_EQ(zone->TargetObject.Get(), building);
    EXPECT_EQ(zone->faction(), DestroybleObject::Faction::Enemy);
    // A side set after the zone started (the match sets the tanks' sides) is the zone's too.
    building->MyFaction = DestroybleObject::Faction::Friend;
    EXPECT_EQ(zone->faction(), DestroybleObject::Faction::Friend);
    building->MyFaction = DestroybleObject::Faction::Enemy;
    EXPECT_TRUE(building->HasCollider(zone->GetNode()->GetComponent<engine::Collider>()));
    // The building has no parts, so even these 5 points forwarded by the zone destroy it.
    zone->Hit(5.0f, engine::Vec3::Zero, engine::Vec3::Zero, nullptr, Maingun, false);
    EXPECT_FALSE(building->isActive());

    auto* orphan = Make<DestroyblePart>("Orphan");
    Frames(1);
    EXPECT_FALSE(orphan->TargetObject);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Orphan.DestroyblePart: Miss TargetObject"));
    // The call is itself the check: a zone without an owner has to take a hit without reaching for
    // one.
    orphan->Hit(5.0f, engine::Vec3::Zero, engine::Vec3::Zero, nullptr, Maingun, false);
}

TEST_F(BuildingTest, APartWithoutANormalLookLogsAndGoesOn) {
    MakeBuilding(10.0f);
    // Neither look is set. As the only part it still carries the building's whole 10 points, which
    // the hit below uses up.
    auto* part = Make<BuildingPart>("Bare", building->GetNode());
    building->Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bare.BuildingPart: Missing NormalObject"));
    EXPECT_TRUE(part->isActive());
    HitPart(part, 10.0f);
    EXPECT_FALSE(building->isActive());
}

}  // namespace

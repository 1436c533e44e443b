/*
 * Creates the map objects from their registered templates, as a map would, and checks that they
 * arrive complete and working. One test walks through the template paths, looking for something to
 * draw and a destroyable component that Init makes active. The other brings down a building
 * through its lower part and follows the collapse to the upper part and to the building's own
 * death report.
 */
#include "MapObjectFixture.h"

#include "engine/data/Resources.h"
#include "engine/render/Renderer.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/CollisionTree.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/content/MapObjectTemplates.h"

namespace {

using testsupport::MapObjectTest;

class MapObjectTemplatesTest : public MapObjectTest {
protected:
    MapObjectTemplatesTest() {
        Korvalde::Content::RegisterMapObjectTemplates(engine::Resources::Get());
        // Death reports count only during a match, so without this the report expected from the
        // building would stay at 0.
        WatchDeathReports();
    }
    static engine::Node* Spawn(const char* path) { return engine::Resources::Get().Instantiate(path); }
};

TEST_F(MapObjectTemplatesTest, EveryMapObjectIsDrawnAndTakesDamage) {
    for (const char* path : {"Prefab/Map/Tree", "Prefab/Map/CollisionTree", "Prefab/Map/Building", "Prefab/Map/Vehicle",
                             "Prefab/Map/GunTower"}) {
        engine::Node* node = Spawn(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_FALSE(node->GetComponentsInChildren<engine::MeshRenderer>().empty()) << path;
        auto* object = node->GetComponent<DestroybleObject>();
        ASSERT_NE(object, nullptr) << path;
        object->Init();
        EXPECT_TRUE(object->isActive()) << path;
    }
}

TEST_F(MapObjectTemplatesTest, TheBuildingsGroundStoreyTakesTheUpperOneDownAndTheBuildingWithIt) {
    auto* building = Spawn("Prefab/Map/Building")->GetComponent<Building>();
    building->Init();
    ASSERT_EQ(building->Parts().size(), 2u);
    BuildingPart* ground = building->Parts()[0].Get();
    BuildingPart* upper = building->Parts()[1].Get();
    // Damage equal to the remaining health is enough to destroy the part. Only the ground part is
    // hit; the upper part and the building must fall as a consequence, with a single report for
    // the building.
    ground->Hit(ground->GetHealth(), ground->center(), engine::Vec3::Zero, nullptr, Weapon::WeaponType::Maingun, false);
    EXPECT_FALSE(upper->isActive());
    EXPECT_FALSE(building->isActive());
    EXPECT_EQ(Reports(building), 1u);
    EXPECT_TRUE(ground->DestroyedObject->ActiveSelf());
    EXPECT_FALSE(upper->NormalObject->ActiveSelf());
}

}  // namespace

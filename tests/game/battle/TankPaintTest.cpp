/*
 * Checks how the camouflage and decal catalogues load, and how a tank model turns a list of
 * equipped item numbers into textures. Resetting a catalogue makes it read its asset again, which
 * lets a test swap the asset halfway. The skin test compares texture names on the one material
 * that repeated Init calls repaint, and the last test turns a camera away from the model to check
 * visibility.
 */
#include "game/battle/world/looks/CamouflageList.h"
#include "game/battle/world/looks/DecalsList.h"
#include "game/battle/world/tank/TankSkinController.h"

#include "TankFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace {

class TankPaintTest : public testsupport::TankTest {
protected:
    static std::string Name(const std::shared_ptr<const engine::Texture>& texture) {
        return texture ? texture->name : "(none)";
    }
    TankSkinController* Model() {
        engine::Node* node = engine::Resources::Get().Instantiate(TankParamsList::GetTank(1).HungarPrefab);
        return node->GetComponent<TankSkinController>();
    }
};

TEST_F(TankPaintTest, TheCataloguesHoldTheirAssetsItemsAndKeepTheFirstOfTwoEqualIds) {
    EXPECT_EQ(Name(CamouflageList::TutorialCamouflage()), "camo_tutorial") << "read before any other use";
    EXPECT_EQ(CamouflageList::Camouflages().Count(), 5u);
    EXPECT_EQ(CamouflageList::Camouflages().Find(99), nullptr);
    const Decal* side = DecalsList::Decals().Find(3);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->Place, Decal::DecalPlace::Side);
    EXPECT_EQ(side->Price, (Price{PlayerInfo::Param::Money, 1800.0f}));

    // Two of the three rows share ID 4, so two entries remain and Find(4) gives the earlier row.
    // The reset has to follow the write because the catalogue was already read above.
    WriteAsset("DecalsList", R"({"items": [{"Name": "a", "ID": 4}, {"Name": "b", "ID": 4}, {"Name": "c", "ID": 2}]})");
    DecalsList::ResetForTests();
    EXPECT_EQ(DecalsList::Decals().Count(), 2u);
    EXPECT_EQ(DecalsList::Decals().Find(4)->Name, "a");
    EXPECT_TRUE(log.ContainsSubstring("DecalsList: the ID 4 is used twice"));
}

TEST_F(TankPaintTest, TheEquipmentListFillsTheThreeSlots) {
    struct Case {
        std::vector<int32_t> cards;
        std::string camo, decal0, decal1;
    };
    // Place 0 is looked up as a camouflage, places 1 and 2 as decals. In {5, 99, 3} the unknown 99
    // leaves its slot empty while 3 stays in the second decal slot; in {77, 3, 1} the unknown 77
    // falls back to the default camouflage.
    const Case cases[] = {
        {{}, "camo_default", "(none)", "(none)"},
        {{0, 1}, "camo_default", "decal_star", "(none)"},
        {{-1}, "camo_tutorial", "(none)", "(none)"},
        {{5, 99, 3}, "camo_tiger", "(none)", "decal_eagle"},
        {{77, 3, 1}, "camo_default", "decal_eagle", "decal_star"},  // the list's place picks the slot
    };
    TankSkinController* skin = Model();
    skin->Init({});
    const auto material = skin->CurrentMaterial();
    EXPECT_NE(material, skin->baseMaterial);
    EXPECT_EQ(skin->PaintedPartCount(), 2u) << "hull and turret";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cards));
        // One skin goes through the cases in order, so Init must also clear what the previous call
        // painted: {-1} expects no decal right after {0, 1} put on decal_star.
        skin->Init(c.cards);
        EXPECT_EQ(skin->CurrentMaterial(), material) << "one copy per tank";
        EXPECT_EQ(Name(material->GetTexture(TankSkinController::CamoTexture)), c.camo);
        EXPECT_EQ(Name(material->GetTexture(TankSkinController::Decal0Texture)), c.decal0);
        EXPECT_EQ(Name(material->GetTexture(TankSkinController::Decal1Texture)), c.decal1);
    }
    EXPECT_FALSE(skin->baseMaterial->HasProperty(TankSkinController::CamoTexture)) << "the template stays as it is";
}

TEST_F(TankPaintTest, APaintedModelIsVisibleOnlyInACamerasView) {
    TankSkinController* skin = Model();
    skin->Init({});
    engine::Node* eye = engine::Node::Create("Eye");
    eye->AddComponent<engine::Camera>();
    eye->SetPosition({0.0f, 2.0f, -15.0f});
    EXPECT_TRUE(skin->IsVisible());
    // Facing -z from z = -15, the camera now has the model behind it.
    eye->SetRotation(engine::Quat::LookRotation({0.0f, 0.0f, -1.0f}));
    EXPECT_FALSE(skin->IsVisible());

    auto* bare = engine::Node::Create("Bare")->AddComponent<TankSkinController>();
    bare->Init({});
    EXPECT_TRUE(bare->IsVisible()) << "nothing painted counts as visible";
}

}  // namespace

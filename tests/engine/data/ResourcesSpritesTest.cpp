/*
 * Writes a sprite and a texture manifest into the temporary directory and checks that sprite
 * loading and folder listing merge them, with the sprite manifest winning.
 */
#include "EngineFixture.h"

#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ResourcesSpritesTest : public testsupport::EngineTest {
protected:
    ResourcesSpritesTest() {
        std::ofstream(TempDir() / "sprites.json") << R"({"Icons/star": {"width": 32, "height": 32}, "plain": {}})";
        std::ofstream(TempDir() / "textures.json")
            << R"({"Icons/moon": {"width": 64, "height": 48}, "Icons/star": {"width": 8, "height": 8},
                  "IconsOther/sun": {}, "camo": {"width": 256, "height": 256}})";
    }
    // Initialised before the constructor body writes the manifests, so these tests rely on
    // Resources reading them later, on use.
    engine::Resources resources{TempDir()};
};

TEST_F(ResourcesSpritesTest, SpritesComeFromTheSpriteManifestThenFromTheTextures) {
    const auto star = resources.LoadSprite("Icons/star");
    ASSERT_NE(star, nullptr);
    // "Icons/star" is in both manifests; 32 is the sprite entry, 8 the texture's.
    EXPECT_EQ(star->width, 32.0f);
    const auto moon = resources.LoadSprite("Icons/moon");
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->name, "Icons/moon");
    EXPECT_EQ(moon->height, 48.0f);
    EXPECT_EQ(resources.LoadSprite("Icons/moon"), moon);
    EXPECT_EQ(resources.LoadSprite("Icons/none"), nullptr);
}

TEST_F(ResourcesSpritesTest, AFolderListsItsSpritesOfBothManifestsOnce) {
    // "IconsOther/sun" shares the prefix but not the folder, so it stays out.
    EXPECT_EQ(resources.ListSprites("Icons"), (std::vector<std::string>{"Icons/moon", "Icons/star"}));
    EXPECT_TRUE(resources.ListSprites("Missing").empty());
}

}  // namespace

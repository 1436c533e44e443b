/*
 * Checks how graphics quality levels are chosen, stored and applied. The first tests call static
 * functions with tables of inputs; the rest go through the single QualityWindow, which is made on
 * first use, reads its levels from the preferences and passes them on to the screen and quality
 * settings. Preferences, screen size and device memory therefore have to be in place before the
 * first call that makes the window. What is stored and what is applied can differ, through
 * clamping or the raising done for the hangar, so the tests look at both.
 */
#include "ProfileFixture.h"
#include "engine/data/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/store/SavePrefs.h"

#include <array>

namespace profiletest {
namespace {

using Type = QualityWindow::QualityType;

// The limits are inclusive: 128 MB still gets the lowest set and 129 MB the next, and likewise at
// 256 and 257. After a graphics crash the same memory gives lower levels, and the full set needs
// more than 1024 MB.
TEST(QualityRecommendedTest, TheRecommendedLevelsFollowTheGraphicsMemory) {
    using Levels = std::array<int32_t, 5>;
    const struct {
        int32_t memory;
        bool graphicFail;
        Levels levels;
    } cases[] = {
        {64, false, {2, 2, 1, 1, 1}},   {128, false, {2, 2, 1, 1, 1}}, {129, false, {3, 3, 2, 2, 2}},
        {200, false, {3, 3, 2, 2, 2}},  {256, false, {3, 3, 2, 2, 2}}, {257, false, {3, 3, 3, 3, 3}},
        {4096, false, {3, 3, 3, 3, 3}}, {128, true, {0, 0, 0, 0, 0}},  {256, true, {0, 2, 1, 1, 1}},
        {512, true, {1, 3, 2, 2, 2}},   {1024, true, {2, 3, 2, 2, 2}}, {1025, true, {3, 3, 3, 3, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QualityWindow::RecommendedLevels(c.memory, c.graphicFail), c.levels)
            << c.memory << (c.graphicFail ? " after a graphics crash" : "");
}

// The lowest width is the full width divided by the number of levels, but at least 480 and at most
// the full width; the others are evenly spaced up to the full width. For 4 levels at 1280, 320 is
// raised to 480 and the step is (1280 - 480) / 3 = 266.67. At 400 wide the minimum is capped, so
// all four levels are equal.
TEST(QualityRecommendedTest, ResolutionLevelsRunFromAQuarterOrFourHundredEightyPixelsToTheFullWidth) {
    const struct {
        size_t levels;
        float width;
        std::vector<float> widths;
    } cases[] = {
        {4, 2560.0f, {640.0f, 1280.0f, 1920.0f, 2560.0f}},
        {4, 1280.0f, {480.0f, 746.6667f, 1013.3333f, 1280.0f}},
        {2, 1080.0f, {540.0f, 1080.0f}},
        {1, 1280.0f, {1280.0f}},
        {1, 300.0f, {300.0f}},
        {4, 400.0f, {400.0f, 400.0f, 400.0f, 400.0f}},
        {0, 1280.0f, {}},
    };
    for (const auto& c : cases) {
        const std::vector<float> table = QualityWindow::RateTable(c.levels, c.width);
        ASSERT_EQ(table.size(), c.widths.size()) << c.levels << " levels, " << c.width;
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_NEAR(table[i], c.widths[i], 0.01f) << c.levels << " levels, " << c.width << ", level " << i;
    }
}

// The stored level is first brought into range, then raised for some types: resolution -1 counts
// as 0 and becomes 1, and 7 counts as 3. Resolution 1 becomes 3 while 2 stays 2, so the raise must
// be applied only once: a second pass would turn 0 into 1 and then into 3.
TEST(QualityRecommendedTest, TheHangarRaisesLowStoredLevels) {
    const struct {
        Type type;
        int32_t stored;
        int32_t applied;
    } cases[] = {
        {Type::Resolution, -1, 1},    {Type::Resolution, 0, 1},      {Type::Resolution, 1, 3},
        {Type::Resolution, 2, 2},     {Type::Resolution, 7, 3},      {Type::TextureQuality, 0, 2},
        {Type::TextureQuality, 3, 3}, {Type::QualityDistance, 1, 2}, {Type::ShadowResolution, -2, 0},
        {Type::ShadowDistance, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QualityWindow::HungarLevel(c.type, c.stored), c.applied)
            << QualityWindow::TypeName(c.type) << " " << c.stored;
}

class QualityWindowTest : public ProfileTest {
protected:
    // Runs after the base constructor and so replaces its portrait screen and 1024 MB. With 200 MB
    // the recommended levels are 3, 3, 2, 2, 2, and a width of 1280 gives resolution widths of
    // about 480, 747, 1013 and 1280.
    QualityWindowTest() {
        engine::Screen::SetResolution(1280, 720, true);
        SetDevice(engine::SystemLanguage::English, 200);
    }
    // Finds the slider by its type, so callers do not depend on the order of the rows; null if no
    // row has that type.
    static engine::ui::Slider* Slider(Type type) {
        for (const auto& row : QualityWindow::Instance()->QualitySettings)
            if (row.Type == type) return row.Scroll.Get();
        return nullptr;
    }
};

TEST_F(QualityWindowTest, AbsentEntriesReadAsTheRecommendedLevelAndStoredOnesAsStored) {
    Prefs().SetInt("Quality_ShadowDistance", 0);
    QualityWindow::Show(nullptr);
    QualityWindow* window = QualityWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetNode()->ActiveInHierarchy());
    // The recommended levels for 200 MB, except the last, where the stored shadow distance of 0
    // wins.
    const std::array<float, 5> shown{3, 3, 2, 2, 0};
    for (size_t i = 0; i < shown.size(); ++i) {
        const Type type = QualityWindow::Types[i];
        EXPECT_TRUE(Slider(type)->GetNode()->ActiveInHierarchy()) << "the window's own slider";
        EXPECT_EQ(Slider(type)->Value(), shown[i]) << QualityWindow::TypeName(type);
        EXPECT_EQ(QualityWindow::GetSettingStatic(type), static_cast<int32_t>(shown[i]));
    }
    // Showing a recommended level must not store it; the entry stays absent until a level is
    // really set.
    EXPECT_FALSE(Prefs().HasKey("Quality_Resolution"));
    EXPECT_EQ(window->QualitySettings[0].ScrollName->GetText(), "Resolution");
    // The resolution levels are screen widths, worked out when the window was made.
    EXPECT_EQ(window->QualitySettings[0].Rate, QualityWindow::RateTable(4, 1280.0f));
}

TEST_F(QualityWindowTest, SetSettingStaticAppliesClampedAndStoresAsGivenWithoutShowingTheWindow) {
    QualityWindow::SetSettingStatic(Type::TextureQuality, 9);
    ASSERT_NE(QualityWindow::Instance(), nullptr);
    EXPECT_FALSE(QualityWindow::Instance()->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(Prefs().GetInt("Quality_TextureQuality", -1), 9);
    // The texture limit runs opposite to the level, 3 less the level: 9 is clamped to 3 and gives
    // 0.
    EXPECT_EQ(engine::QualitySettings::MasterTextureLimit(), 0);

    QualityWindow::SetSettingStatic(Type::ShadowResolution, 1);
    EXPECT_EQ(engine::QualitySettings::GetShadowResolution(), engine::ShadowResolution::Medium);
    QualityWindow::SetSettingStatic(Type::ShadowDistance, -3);
    EXPECT_EQ(engine::QualitySettings::ShadowDistance(), 0.0f);
    QualityWindow::SetSettingStatic(Type::QualityDistance, 1);
    EXPECT_FLOAT_EQ(engine::QualitySettings::LodBias(), 0.6f);

    QualityWindow::SetSettingStatic(Type::Resolution, 0);
    EXPECT_EQ(engine::Screen::Width(), 480);
    // The height follows the width in the original proportion: 480 * 720 / 1280 = 270.
    EXPECT_EQ(engine::Screen::Height(), 270);
    // The levels stay widths of the screen as it was when the window was made.
    QualityWindow::SetSettingStatic(Type::Resolution, 3);
    // Widths worked out afresh from the current 480 would all be 480, and the full size could not
    // be reached again.
    EXPECT_EQ(engine::Screen::Width(), 1280);
    EXPECT_EQ(engine::Screen::Height(), 720);
}

TEST_F(QualityWindowTest, AGraphicsCrashStoresTheCautiousLevelsAndClearsTheFlag) {
    // Has to be set before the window exists, because the flag is dealt with when the first call
    // makes the window.
    Korvalde::SavePrefs::SetInt(QualityWindow::GraphicFailKey, 1, false);
    QualityWindow::SetSettingStatic(Type::Resolution, 3);
    EXPECT_EQ(Korvalde::SavePrefs::GetInt(QualityWindow::GraphicFailKey, -1, false), 0);
    EXPECT_EQ(Prefs().GetInt("Quality_TextureQuality", -1), 2);
    EXPECT_EQ(Prefs().GetInt("Quality_ShadowDistance", -1), 1);
    // The crash levels for 200 MB are 0, 2, 1, 1, 1. They are stored first and the requested level
    // after them, so resolution ends at 3 and not at 0.
    EXPECT_EQ(Prefs().GetInt("Quality_Resolution", -1), 3);
}

TEST_F(QualityWindowTest, MovingASliderAppliesAndStoresAndTheResolutionWaitsASecondBetweenChanges) {
    QualityWindow::Show(nullptr);
    Slider(Type::ShadowDistance)->SetValue(1.0f);
    EXPECT_EQ(Prefs().GetInt("Quality_ShadowDistance", -1), 1);
    EXPECT_EQ(engine::QualitySettings::ShadowDistance(), 20.0f);
    EXPECT_TRUE(Slider(Type::ShadowDistance)->Interactable());

    engine::ui::Slider* resolution = Slider(Type::Resolution);
    ASSERT_TRUE(resolution->Interactable());
    resolution->SetValue(1.0f);
    // Level 1 is 746.67 pixels wide, cut down to a whole 746.
    EXPECT_EQ(engine::Screen::Width(), 746);
    EXPECT_EQ(Prefs().GetInt("Quality_Resolution", -1), 1);
    EXPECT_FALSE(resolution->Interactable());
    Rt().RunFor(0.5f);
    EXPECT_FALSE(resolution->Interactable());
    // Brings the total to 1.1 seconds, just past the one-second wait.
    Rt().RunFor(0.6f);
    EXPECT_TRUE(resolution->Interactable());
}

TEST_F(QualityWindowTest, BackHidesTheWindowAndRunsTheLatestCloseAction) {
    int first = 0, second = 0;
    QualityWindow::Show([&] { ++first; });
    // The second Show replaces the close action of the first, so Back runs one action and not
    // both.
    QualityWindow::Show([&] { ++second; });
    QualityWindow::Instance()->Back();
    EXPECT_FALSE(QualityWindow::Instance()->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(QualityWindowTest, InitAppliesEveryStoredLevelRaisedInTheHangar) {
    Prefs().SetInt("Quality_Resolution", 1);
    Prefs().SetInt("Quality_TextureQuality", 0);
    Prefs().SetInt("Quality_ShadowResolution", 0);
    QualityWindow::QualityInit(true);
    EXPECT_FALSE(QualityWindow::Instance()->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(engine::Screen::Width(), 1280);                     // level 1 becomes 3
    EXPECT_EQ(engine::QualitySettings::MasterTextureLimit(), 1);  // level 0 becomes 2
    EXPECT_EQ(engine::QualitySettings::GetShadowResolution(), engine::ShadowResolution::Low);

    // Without the raise the stored levels 1 and 0 apply as they are, which also shows that the
    // hangar call did not write its raised levels back.
    QualityWindow::QualityInit(false);
    EXPECT_EQ(engine::Screen::Width(), 746);
    EXPECT_EQ(engine::QualitySettings::MasterTextureLimit(), 3);
}

}  // namespace
}  // namespace profiletest

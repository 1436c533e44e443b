// The training ground's graphics offer: the frame-rate meter, and the order in which an accepted offer lowers the
// settings, one per second of game time, with the frame rate scripted.
#include "GameDataFixture.h"

#include "engine/core/Node.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/core/common/Localizator.h"
#include "game/shared/QualityWindow.h"
#include "game/tutorials/FPSChecker.h"
#include "game/tutorials/TutorialGraphicsOptimize.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Type = QualityWindow::QualityType;
// In the order the table below lists them.
constexpr std::array<Type, 5> kTypes{Type::Resolution, Type::TextureQuality, Type::QualityDistance,
                                     Type::ShadowResolution, Type::ShadowDistance};
using Levels = std::array<int32_t, 5>;

class GraphicsOptimizeTest : public testsupport::GameDataTest {
protected:
    GraphicsOptimizeTest() {
        engine::Screen::SetResolution(1080, 1920, false);
        Korvalde::Content::RegisterGameContent(Rt());
        QualityWindow::ResetForTests();
        engine::Node* node = engine::Node::Create("TutorialGraphicsOptimize");
        panel = node->AddComponent<TutorialGraphicsOptimize>();
        panel->MessageText = engine::Node::Create("MessageText", node)->AddComponent<engine::ui::Text>();
        panel->Dots = engine::Node::Create("Dots", node)->AddComponent<engine::ui::Text>();
        panel->Init();
        panel->InstantHide();
        Frames(1);
    }
    ~GraphicsOptimizeTest() override { QualityWindow::ResetForTests(); }

    void SetFps(float fps) { panel->_fpsChecker->FPS.fill(fps); }
    static void Store(const Levels& levels) {
        for (size_t i = 0; i < kTypes.size(); ++i)
            QualityWindow::SetSettingStatic(kTypes[i], levels[i]);
    }
    static Levels Read() {
        Levels levels{};
        for (size_t i = 0; i < kTypes.size(); ++i)
            levels[i] = QualityWindow::GetSettingStatic(kTypes[i]);
        return levels;
    }
    // Accepts the offer and keeps the frame rate low; the settings as they stand after each second.
    std::vector<Levels> AcceptWhileSlow(int seconds) {
        panel->Show();
        panel->Action();
        std::vector<Levels> seen{Read()};
        // Looked at half-way between the changes.
        for (int f = 0; f < 25; ++f) {
            SetFps(10.0f);
            Rt().Tick(0.02f);
        }
        for (int s = 0; s < seconds; ++s) {
            for (int f = 0; f < 50; ++f) {
                SetFps(10.0f);
                Rt().Tick(0.02f);
            }
            seen.push_back(Read());
        }
        return seen;
    }

    TutorialGraphicsOptimize* panel = nullptr;
};

TEST_F(GraphicsOptimizeTest, TheCostliestSettingGoesFirstOnePerSecondUntilNothingIsLeft) {
    //                R  TQ QD SR SD
    Store(Levels{2, 3, 3, 2, 1});
    SetFps(10.0f);
    const std::vector<Levels> seen = AcceptWhileSlow(12);
    const std::vector<Levels> expected = {
        {2, 3, 2, 2, 1},                   // the view distance down to 2, at once
        {2, 2, 2, 2, 1},                   // the textures down to 2
        {2, 2, 2, 1, 1},                   // the larger shadow setting
        {1, 2, 2, 1, 1},                   // the resolution, while above 1
        {1, 2, 2, 0, 1},                   // shadows again, the resolution of them on a tie
        {1, 2, 2, 0, 0}, {1, 1, 2, 0, 0},  // textures on a tie with the distance
        {1, 1, 1, 0, 0}, {1, 0, 1, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0},  // the resolution last
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen.at(i), expected[i]) << "after " << i << " s";
    EXPECT_FALSE(panel->IsShown()) << "nothing left to lower";
}

TEST_F(GraphicsOptimizeTest, AGoodFrameRateAfterAChangeEndsTheOptimising) {
    Store(Levels{2, 4, 4, 2, 2});
    SetFps(10.0f);
    panel->Show();
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->MessageText->GetText(), Localizator::s("GraphicsOptimizeMessage"));
    panel->Action();
    EXPECT_EQ(panel->MessageText->GetText(), Localizator::s("optimizing"));
    EXPECT_EQ(Read(), (Levels{2, 4, 2, 2, 2}));
    for (int f = 0; f < 60; ++f) {
        SetFps(60.0f);
        Rt().Tick(0.02f);
    }
    EXPECT_EQ(Read(), (Levels{2, 4, 2, 2, 2})) << "no second change";
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(GraphicsOptimizeTest, NothingToLowerHidesAtOnceAndAGoodRateNeverShowsTheOffer) {
    Store(Levels{0, 0, 0, 0, 0});
    SetFps(10.0f);
    panel->Show();
    panel->Action();
    Frames(1);
    EXPECT_FALSE(panel->IsShown());

    SetFps(60.0f);
    panel->Show();
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(GraphicsOptimizeTest, TheMeterAveragesTheLastTenFramesWithTheEmptySlotsAtZero) {
    // Fresh, it has seen a frame or two: however fast they came, the empty slots make the rate low.
    FPSChecker& meter = *panel->_fpsChecker;
    meter.FPS.fill(0.0f);
    for (int f = 0; f < 3; ++f)
        Rt().Tick(1.0f / 60.0f);
    EXPECT_TRUE(panel->isFpsLow());
    for (int f = 0; f < 10; ++f)
        Rt().Tick(1.0f / 60.0f);
    EXPECT_NEAR(meter.AvgFPS(), 60.0f, 1.0f);
    EXPECT_FALSE(panel->isFpsLow());
    for (int f = 0; f < 10; ++f)
        Rt().Tick(1.0f / 20.0f);
    EXPECT_NEAR(meter.AvgFPS(), 20.0f, 0.5f);
    EXPECT_TRUE(panel->isFpsLow());
}

}  // namespace

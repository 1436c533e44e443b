#include "ExperienceFixture.h"
#include "engine/core/Find.h"
#include "engine/render/Png.h"
#include "engine/render/ScreenCapture.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/hangar/fuel/FuelController.h"
#include "game/hangar/fuel/FuelInfoWindow.h"
#include "game/hangar/levelups/LevelUpWindow.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/TemplateLayout.h"

#include <cstdio>
#include <cstdlib>
#include "engine/render/Screen.h"

namespace hangarstatus {

// The hangar's home screen in this test scene.
class PictureHomeScreen : public Korvalde::UI::AbstractScreen {};

}  // namespace hangarstatus

ENGINE_REGISTER_COMPONENT(hangarstatus::PictureHomeScreen)

namespace hangarstatus {
namespace {

using Param = PlayerInfo::Param;

// A test scene with the hangar's counters, fuel gauge and experience panel, and the fuel window opened through the
// screen framework, drawn by the software rasteriser. TB_HANGAR_PICTURES names a folder to keep the pictures in.
class FuelPictureTest : public StatusTest {
protected:
    FuelPictureTest() {
        engine::Node* bars = engine::Node::Create("Bars");
        Korvalde::UI::Layout::ScreenRoot(*bars, 0);
        Korvalde::Content::BuildUpperIndicator(bars, Param::Money, {-360.0f, 880.0f});
        Korvalde::Content::BuildUpperIndicator(bars, Param::PremiumMoney, {0.0f, 880.0f});
        gauge = Korvalde::Content::BuildFuelGauge(bars, {360.0f, 880.0f});
        engine::Node::Create("Home")->AddComponent<PictureHomeScreen>();
        engine::Node* node = engine::Node::Create("ScreenController");
        node->SetActive(false);
        node->AddComponent<Korvalde::UI::ScreenController>()->FirstScreen = "hangarstatus.PictureHomeScreen";
        node->SetActive(true);
        Frames(2);
        std::fprintf(stderr, "W=%d H=%d\n", engine::Screen::Width(), engine::Screen::Height());
    }

    const engine::PixelBuffer& Picture(const char* name) {
        const engine::PixelBuffer& picture = engine::ScreenCapture::ReadScreen();
        if (const char* folder = std::getenv("TB_HANGAR_PICTURES"))
            engine::Png::WriteFile(std::filesystem::path(folder) / name, picture, false);
        return picture;
    }
    // The pixel at a point of the 1080 x 1920 layout, measured from the screen's centre.
    static engine::Color32 At(const engine::PixelBuffer& picture, float x, float y) {
        const float scale = static_cast<float>(picture.Width()) / 1080.0f;
        return picture.Get(static_cast<int>(picture.Width() / 2 + x * scale),
                           static_cast<int>(picture.Height() / 2 + y * scale));
    }

    FuelController* gauge = nullptr;
};

TEST_F(FuelPictureTest, TheFuelWindowDrawsOverTheHangarBars) {
    PlayerInfo::Set(Param::Fuel, 6.0f);
    Frames(1);
    const engine::PixelBuffer& bars = Picture("hangar-bars.png");
    // The gauge's fill: orange on the left half of its bar.
    const engine::Color32 fill = At(bars, 360.0f + 40.0f - 60.0f, 880.0f);
    EXPECT_GT(fill.r, 200);
    EXPECT_LT(fill.b, 80);

    Korvalde::UI::ScreenController::Show<FuelInfoWindow>();
    Rt().RunForReal(1.0f);
    const engine::PixelBuffer& window = Picture("fuel-window.png");
    // The window's panel covers the centre; the crystal button (blue) and the video button (green) below it.
    const engine::Color32 crystal = At(window, -210.0f, -120.0f);
    EXPECT_GT(crystal.b, crystal.r + 60);
    const engine::Color32 video = At(window, 210.0f, -150.0f);
    EXPECT_GT(video.g, video.r + 60);
}

TEST_F(FuelPictureTest, TheLevelUpWindowDrawsItsRewardPage) {
    engine::Node* copy = engine::Resources::Get().Instantiate(LevelUpWindow::TemplateName);
    auto* popup = copy->GetComponentInChildren<LevelUpWindow>(true);
    popup->Init(false);
    StaticData::PlayerParams.Level = 5;
    popup->Show([] {});
    Rt().RunForReal(1.5f);
    popup->NextStep();
    Rt().RunForReal(0.5f);
    const engine::PixelBuffer& picture = Picture("level-window.png");
    // The fuel row's icon of the reward page.
    const engine::Color32 fuel = At(picture, -320.0f, -10.0f);
    EXPECT_GT(fuel.r, 180);
    EXPECT_LT(fuel.b, 100);
}

}  // namespace
}  // namespace hangarstatus

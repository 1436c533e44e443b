/*
 * Checks the screenshot tool on a small rendered scene by comparing pixels. The scene is drawn
 * once with a marker sphere, the tool is clicked, and the PNG it saves is decoded and held against
 * that first picture. The click hides the listed objects, the next frame saves the file, and the
 * frame after that shows them again, so the number of frames run between the checks matters.
 */
#include "EngineFixture.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "game/services/report/ScreenShotDiller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

class ScreenShotDillerTest : public testsupport::EngineTest {
protected:
    // The pixel loops below count on a screen of 160 by 90. Shots go to the test's temporary
    // folder.
    ScreenShotDillerTest() {
        engine::Screen::SetResolution(160, 90, true);
        engine::RenderSettings::SetAmbientLight({0.25f, 0.25f, 0.3f, 1});
        engine::ScreenCapture::SetFolder(TempDir());
    }
    // Each shape gets a material of its own, so setting its colour does not affect the others.
    engine::Node* Shape(std::shared_ptr<const engine::RenderMesh> mesh, const engine::Vector3& at,
                        const engine::Color& colour, const engine::Vector3& scale = {1, 1, 1}) {
        engine::Node* node = engine::Node::Create("shape");
        node->SetPosition(at);
        node->SetLocalScale(scale);
        auto* renderer = node->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(std::move(mesh));
        auto material = std::make_shared<engine::Material>(nullptr, "Solid");
        material->SetColorValue(colour);
        renderer->SetSharedMaterial(material);
        return node;
    }
    // Binary mode keeps the bytes unchanged. The result is optional, so callers check it before
    // they read pixels.
    std::optional<engine::PixelBuffer> ReadPng(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return engine::Png::Decode(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
};

TEST_F(ScreenShotDillerTest, TheShotLeavesOutTheHiddenObjectsAndNumbersItsFiles) {
    engine::Node* camera = engine::Node::Create("camera");
    camera->SetPosition({0, 3, -6});
    camera->LookAt({0, 0.5f, 0});
    camera->AddComponent<engine::Camera>()->SetBackgroundColor({0.1f, 0.1f, 0.15f, 1});
    engine::Node* sun = engine::Node::Create("sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();
    Shape(engine::MeshPrimitives::Plane(), {0, 0, 0}, {0.8f, 0.8f, 0.8f}, {0.6f, 1, 0.6f});
    Shape(engine::MeshPrimitives::Box(), {-1.2f, 0.5f, 0}, {0.9f, 0.2f, 0.2f});
    engine::Node* marker = Shape(engine::MeshPrimitives::Sphere(), {1.2f, 0.6f, 0}, {0.2f, 0.8f, 0.3f});

    auto* tool = engine::Node::Create("ScreenShot")->AddComponent<ScreenShotDiller>();
    tool->OffOnScreenshot.emplace_back(marker);
    Frames(1);
    // Kept by value, because the frames that follow draw the screen anew.
    const engine::PixelBuffer before = engine::ScreenCapture::ReadScreen();

    tool->OnBackClick();
    EXPECT_FALSE(marker->ActiveSelf());
    Frames(1);
    const auto shot = TempDir() / "screen_0.png";
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(marker->ActiveSelf()) << "shown again only on the frame after the shot";
    Frames(1);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(tool->ScreenShotNum, 1);
    if (const char* folder = std::getenv("TB_SERVICES_PICTURES"))
        std::filesystem::copy_file(shot, std::filesystem::path(folder) / "screen_0.png",
                                   std::filesystem::copy_options::overwrite_existing);

    const auto picture = ReadPng(shot);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 160);
    ASSERT_EQ(picture->Height(), 90);
    // The marker's pixels show what stands behind it; the rest of the picture is the scene as it was.
    const engine::PixelBuffer& after = engine::ScreenCapture::ReadScreen();
    int markerPixels = 0, otherChanges = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x) {
            // A pixel belongs to the marker where the saved shot differs from the first picture.
            const bool markerHere = before.Get(x, y) != picture->Get(x, y);
            if (markerHere) ++markerPixels;
            if (!markerHere && before.Get(x, y) != after.Get(x, y)) ++otherChanges;
            // The marker stands right of the centre column, 80, so the columns left of 70 must
            // match exactly.
            if (x < 70) {
                EXPECT_EQ(picture->Get(x, y), before.Get(x, y)) << x << "," << y;
            }
        }
    // Guards against a shot in which the marker was never visible or never hidden, when nearly no
    // pixels would differ.
    EXPECT_GT(markerPixels, 100);
    EXPECT_EQ(otherChanges, 0);

    tool->OnBackClick();
    // One frame saves the shot and one shows the marker again. The number has moved on to 1, so
    // the first file is not overwritten.
    Frames(2);
    EXPECT_TRUE(std::filesystem::exists(TempDir() / "screen_1.png"));
}

}  // namespace

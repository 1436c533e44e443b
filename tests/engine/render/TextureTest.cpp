/*
 * Checks how pixels move between cameras, textures, the screen and PNG files. Cameras with plain
 * background colours paint the screen or a render texture, and the tests then read single pixels
 * back through a texture, a blit or a decoded screenshot. The active render texture, the pool of
 * temporaries, the blit record and the queue of screenshots are shared state, so the order of
 * calls matters: a test sets the state, reads it, then puts it back or counts what remains.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Png.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"

#include <fstream>
#include <iterator>

using namespace engine;

namespace {

class TextureTest : public testsupport::EngineTest {
protected:
    // The pixel positions in the tests rely on this size; (95, 63) is the corner opposite (0, 0).
    TextureTest() { Screen::SetResolution(96, 64, true); }
    // A camera with nothing to draw fills its target with the background colour, which makes the
    // expected pixels exact. A higher depth is drawn later and so covers the others.
    Camera* ScreenCamera(const Color& background, float depth = 0) {
        auto* cam = Node::Create("cam")->AddComponent<Camera>();
        cam->SetBackgroundColor(background);
        cam->SetDepth(depth);
        return cam;
    }
    // Binary mode keeps the PNG bytes unchanged. A file that cannot be opened gives an empty
    // vector, not an error.
    std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(TextureTest, ReadPixelsTakesTheFinishedScreenOrTheActiveRenderTexture) {
    ScreenCamera({0, 0, 1});
    ScreenCamera({0, 1, 0}, 1);  // drawn last: what the screen shows
    auto offscreen = ScreenCamera({1, 0, 0}, 5);
    // Having its own target keeps this camera off the screen: its depth of 5 is the highest, yet
    // the grab below must still be green.
    offscreen->SetTargetTexture(std::make_shared<RenderTexture>(16, 16));

    Texture2D grab(Screen::Width(), Screen::Height(), TextureFormat::RGB24, false);
    grab.ReadPixels({0, 0, Screen::Width(), Screen::Height()}, 0, 0);
    grab.Apply();
    EXPECT_EQ(grab.ApplyCount(), 1);
    EXPECT_EQ(grab.GetPixel(0, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(grab.Pixels().Get(70, 10), (Color32{0, 255, 0, 255}));

    // Rendered by hand, because no frame is run here to fill the texture before it is read.
    offscreen->Render();
    RenderTexture::SetActive(offscreen->TargetTexture());
    Texture2D part(4, 4, TextureFormat::RGBA32);
    // Source columns and rows 14 and 15 exist in the 16 x 16 texture and land on 1 and 2 of the
    // destination. Pixel (3, 3) would come from (16, 16), just past the edge.
    part.ReadPixels({14, 14, 4, 4}, 1, 1);  // only 2 x 2 of the source lie inside it
    // The active texture is static state; left set, it would redirect later screen reads.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(part.Pixels().Get(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(part.Pixels().Get(2, 2), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(part.Pixels().Get(3, 3), (Color32{0, 0, 0, 0})) << "outside the source stays as it was";
    EXPECT_EQ(part.Pixels().Get(0, 0), (Color32{0, 0, 0, 0}));
}

TEST_F(TextureTest, TemporaryTexturesAreReusedBySize) {
    auto a = RenderTexture::GetTemporary(48, 32);
    auto b = RenderTexture::GetTemporary(48, 32);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsCreated());
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 2);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(a);  // twice does nothing more
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 1);
    EXPECT_EQ(RenderTexture::GetTemporary(48, 32), a);
    EXPECT_NE(RenderTexture::GetTemporary(24, 16), a);
    // The three are a, taken again, b, and the 24 x 16 one. That last one counts although its
    // pointer was dropped, so a temporary stays in use until it is released.
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 3);
}

TEST_F(TextureTest, BlitStretchesTheSourceAndRecordsMaterialAndPass) {
    Texture2D src(2, 2, TextureFormat::RGBA32, false);
    // Point filtering keeps the colours unmixed: each source pixel becomes a 2 x 2 block in the 4
    // x 4 target, so (1, 1) is still red and (3, 3) is blue.
    src.SetFilter(FilterMode::Point);
    src.SetPixel(0, 0, {1, 0, 0, 1});
    src.SetPixel(1, 1, {0, 0, 1, 1});
    RenderTexture dst(4, 4);
    Material blur(std::make_shared<Shader>(Shader{"Effect", 3}));  // not a blur: only copies
    blur.SetVector("_Parameter", {2.25f, -2.25f, 0, 0});
    Graphics::Blit(src, dst, &blur, 1);
    // Changing the same material between blits shows that each record holds a copy of its values
    // and not a link to the live object.
    blur.SetVector("_Parameter", {3.25f, -3.25f, 0, 0});
    Graphics::Blit(dst, dst, &blur, 2);
    RenderTexture copy(2, 2);
    Graphics::Blit(dst, copy);

    EXPECT_EQ(dst.Pixels().Get(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(dst.Pixels().Get(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(dst.Pixels().Get(3, 3), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(copy.Pixels().Get(1, 1), (Color32{0, 0, 255, 255}));

    const auto& blits = Graphics::Blits();
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_EQ(blits[0].pass, 1);
    EXPECT_EQ(blits[0].sourceWidth, 2);
    EXPECT_EQ(blits[0].destinationWidth, 4);
    ASSERT_TRUE(blits[0].material);
    EXPECT_EQ(blits[0].material->GetVector("_Parameter"), Vector4(2.25f, -2.25f, 0, 0)) << "as it stood then";
    EXPECT_EQ(blits[1].material->GetVector("_Parameter"), Vector4(3.25f, -3.25f, 0, 0));
    EXPECT_FALSE(blits[2].material);
    // A blit without a material is recorded with a null material and pass -1.
    EXPECT_EQ(blits[2].pass, -1);
    Graphics::ClearBlits();
    EXPECT_TRUE(Graphics::Blits().empty());
}

TEST_F(TextureTest, LoadImageReadsPngsAndKeepsTheTextureOnBadBytes) {
    Texture2D source(3, 2, TextureFormat::RGBA32);
    source.SetPixel(2, 1, {0, 1, 0, 0.5f});
    std::vector<uint8_t> png = source.EncodeToPNG();

    Texture2D target(1, 1, TextureFormat::ARGB32, false);
    // A failed load returns false and leaves the 1 x 1 size alone; a good one replaces the size
    // with that of the picture.
    EXPECT_FALSE(target.LoadImage(std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(target.width, 1);
    ASSERT_TRUE(target.LoadImage(png));
    EXPECT_EQ(target.width, 3);
    EXPECT_EQ(target.height, 2);
    // Alpha 0.5 is 127.5 out of 255 and is stored as 128.
    EXPECT_EQ(target.Pixels().Get(2, 1), (Color32{0, 255, 0, 128}));
}

TEST_F(TextureTest, ScreenshotIsWrittenAtTheEndOfTheFrameAsAPngOfTheScreen) {
    ScreenCamera({1, 1, 0});
    ScreenCapture::SetFolder(TempDir());
    ScreenCapture::CaptureScreenshot("screen_0.png");
    const auto file = TempDir() / "screen_0.png";
    EXPECT_FALSE(std::filesystem::exists(file)) << "not before the frame ends";
    // The request is only queued until this frame ends, when the file is written.
    Frames(1);
    ASSERT_TRUE(std::filesystem::exists(file));
    auto image = Png::Decode(ReadFile(file));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 96);
    EXPECT_EQ(image->Height(), 64);
    EXPECT_EQ(image->Get(0, 0), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(image->Get(95, 63), (Color32{255, 255, 0, 255}));

    // Without a camera the screen is black; an absolute name ignores the folder.
    DestroyImmediate(Camera::AllCameras().front()->GetNode());
    const auto other = TempDir() / "sub" / "shot.png";
    ScreenCapture::CaptureScreenshot(other.string());
    // The parent of this path is made a plain file on the next line, before the frame ends, so the
    // write must fail. The failure is logged and does not throw.
    ScreenCapture::CaptureScreenshot((TempDir() / "missing-dir-is-a-file" / "x.png").string());
    std::ofstream(TempDir() / "missing-dir-is-a-file") << "blocks the folder";
    Frames(1);
    auto black = Png::Decode(ReadFile(other));
    ASSERT_TRUE(black);
    EXPECT_EQ(black->Get(0, 0), (Color32{0, 0, 0, 255}));
    EXPECT_TRUE(log.ContainsSubstring("Screen capture failed to write"));
}

}  // namespace

/*
 * Counts how often the blur behind a backdrop is computed as a popup is shown, left alone,
 * recoloured, hidden and resized. The fixture places a coloured image under a screen-wide backdrop
 * with a blur material; the test reads the screen after each change and compares the running
 * count. Reading the screen is what makes a blur happen, so each count must follow a read, and the
 * steps depend on their order.
 */
#include "UiTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/BackdropBlurCache.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

class BackdropBlurTest : public uitest::UiTest {
protected:
    BackdropBlurTest() {
        Screen::SetResolution(64, 48, true);
        canvas = MakeCanvas();
        behind = Widget<Image>(canvas, "Behind", 8, 8, 20, 20);
        behind->SetColor({1, 1, 0, 1});
        auto material = std::make_shared<Material>(std::make_shared<Shader>(Shader{"Custom/BlurBackground", 3}));
        material->SetFloat("_Size", 3.0f);
        // Created after the other image so that it is drawn over it; as an earlier sibling it
        // would have nothing to blur.
        backdrop = Widget<Image>(canvas, "Backdrop", 0, 0, 64, 48);
        backdrop->SetMaterial(material);
        backdrop->SetColor({0, 0, 0, 0.25f});
    }
    // A running total from the shared cache. The expected values assume it stands at zero when the
    // test starts.
    int64_t Blurs() { return BackdropBlurCache::Get().BlurCount(); }

    RectTransform* canvas;
    Image* behind;
    Image* backdrop;
};

// What the blur cache does over a popup's life, step by step: (what changes, blurs computed in all so far).
TEST_F(BackdropBlurTest, OneBlurPerShowWhileNothingBehindChanges) {
    const PixelBuffer first = ScreenCapture::ReadScreen();
    EXPECT_EQ(Blurs(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ScreenCapture::ReadScreen().Bytes(), first.Bytes()) << "the kept blur is what a blur gives";
    EXPECT_EQ(Blurs(), 1) << "reads with nothing changed behind blur nothing";

    behind->SetColor({0, 1, 1, 1});
    const PixelBuffer changed = ScreenCapture::ReadScreen();
    EXPECT_EQ(Blurs(), 2) << "a change behind blurs again";
    EXPECT_NE(changed.Bytes(), first.Bytes());
    backdrop->SetColor({0, 0, 0, 0.5f});
    ScreenCapture::ReadScreen();
    EXPECT_EQ(Blurs(), 2) << "the backdrop's own colour is drawn over the blur, not under it";

    // The read while hidden matters: it draws a frame without the backdrop. Nothing behind has
    // changed, so the third blur comes from the new show alone.
    backdrop->GetNode()->SetActive(false);
    ScreenCapture::ReadScreen();
    backdrop->GetNode()->SetActive(true);
    ScreenCapture::ReadScreen();
    EXPECT_EQ(Blurs(), 3) << "a new show blurs afresh";

    backdrop->GetRectTransform().SetSizeDelta({40, 48});
    ScreenCapture::ReadScreen();
    EXPECT_EQ(Blurs(), 4) << "a backdrop that moves blurs again";
}

}  // namespace

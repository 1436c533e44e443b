/*
 * Checks image effects on small pictures whose results can be worked out by hand. The blur is run
 * both directly on a pixel buffer and through a blit with a material, where the pass picks the
 * direction. Colour grading is checked against a lookup strip that inverts colours, so each
 * expected value follows from the input.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/ColorGradingEffect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class PixelBlurTest : public testsupport::EngineTest {};

// A black picture with one white column and one white row crossing at (8, 8).
void Cross(PixelBuffer& p) {
    // With 17 pixels a side, index 8 is the exact middle. The lines share the crossing, so 17 + 17
    // - 1 = 33 pixels are white.
    p.Reset(17, 17, {0, 0, 0, 255});
    for (int i = 0; i < 17; ++i) {
        p.Set(8, i, {255, 255, 255, 255});
        p.Set(i, 8, {255, 255, 255, 255});
    }
}

TEST_F(PixelBlurTest, BlurEffectSpreadsLightAndKeepsItsAmount) {
    PixelBuffer p;
    Cross(p);
    BlurEffect effect;
    effect.SetBlurSize(2.0f);
    effect.Apply(p);
    // Row 2 is six rows away from the white row, so what is seen here is mainly the column's own
    // light spreading sideways.
    EXPECT_LT(p.Get(8, 2).r, 255) << "the line's centre lost light to its sides";
    EXPECT_GT(p.Get(10, 2).r, 0) << "two pixels beside the line got some";
    EXPECT_EQ(p.Get(10, 2), p.Get(6, 2)) << "symmetric";
    long total = 0;
    // Red alone stands for the light, because the picture is grey. The sum starts at 33 * 255 =
    // 8415 and may drift by 420, a twentieth, for rounding and the borders.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x)
            total += p.Get(x, y).r;
    EXPECT_NEAR(total, 33 * 255, 33 * 255 / 20) << "a blur moves light, it neither adds nor removes it";

    PixelBuffer sharp;
    Cross(sharp);
    effect.SetBlurSize(0.0f);
    effect.Apply(sharp);
    EXPECT_EQ(sharp.Get(10, 2).r, 0);
}

TEST_F(PixelBlurTest, BlitWithABlurMaterialBlursInThePassDirection) {
    auto source = std::make_shared<RenderTexture>(17, 17);
    Cross(source->MutablePixels());
    Material blur(std::make_shared<Shader>(Shader{"Hidden/FastBlur", 3}));
    blur.SetVector("_Parameter", {2.0f, -2.0f, 0, 0});
    const struct {
        int pass;
        // Pass 0 spreads light in neither direction, pass 1 up and down, pass 2 sideways, and -1
        // runs them all and so does both.
        bool acrossColumn, acrossRow;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {-1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pass);
        RenderTexture out(17, 17);
        Graphics::Blit(*source, out, &blur, c.pass);
        // Light spreads sideways from the column only in horizontal passes, up and down from the row only in
        // vertical ones.
        EXPECT_EQ(out.Pixels().Get(10, 0).r > 0, c.acrossColumn);
        EXPECT_EQ(out.Pixels().Get(0, 10).r > 0, c.acrossRow);
    }
    Material plain(std::make_shared<Shader>(Shader{"Unlit/Texture", 1}));
    RenderTexture copy(17, 17);
    Graphics::Blit(*source, copy, &plain);
    EXPECT_EQ(copy.Pixels().Bytes(), source->Pixels().Bytes()) << "another material only copies";
}

TEST_F(PixelBlurTest, ColorGradingMapsThroughTheLookupStrip) {
    // A 4-slice strip that inverts every channel.
    auto lookup = std::make_shared<Texture2D>(16, 4);
    for (int b = 0; b < 4; ++b)
        for (int g = 0; g < 4; ++g)
            for (int r = 0; r < 4; ++r)
                lookup->SetPixel(b * 4 + r, g, {1 - r / 3.0f, 1 - g / 3.0f, 1 - b / 3.0f, 1});
    ColorGradingEffect effect;
    // These values fall exactly on entries: 85 / 255 * 3 = 1, whose inverse is 2/3, or 170. The
    // grey 128 falls at about 1.5, between entries and between slices, so 127 comes out only by
    // blending; the nearest entry would give 85 or 170.
    PixelBuffer p(2, 1, {255, 0, 85, 255});
    p.Set(1, 0, {128, 128, 128, 7});
    effect.Apply(p);
    EXPECT_EQ(p.Get(0, 0), (Color32{255, 0, 85, 255})) << "no lookup, no change";
    effect.SetLookupTexture(lookup);
    effect.Apply(p);
    EXPECT_EQ(p.Get(0, 0), (Color32{0, 255, 170, 255}));
    EXPECT_EQ(p.Get(1, 0), (Color32{127, 127, 127, 7})) << "alpha is kept";
    // The buffer already holds inverted colours, so applying the old strip once more would turn
    // them back to 255, 0, 85 and be noticed.
    effect.SetLookupTexture(std::make_shared<Texture>(Texture{"Handle", 16, 4}));
    effect.Apply(p);
    EXPECT_EQ(p.Get(0, 0), (Color32{0, 255, 170, 255})) << "a lookup without pixels changes nothing";
}

}  // namespace

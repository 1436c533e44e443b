/*
 * Loads a scalable font through FreeType, measures characters and renders them into coverage
 * bitmaps, filling a cache for each on demand. When loading fails the face stays empty, and
 * measuring then gives 0 and rendering gives null. ForStyle chooses a face together with the
 * synthetic effects to pass on to Glyph. Measuring and rendering change the caches, and rendering
 * also changes the face's current size, without locking, so calls on one font must not overlap.
 */
#include "engine/text/Font.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

namespace engine::text {

namespace {
constexpr char32_t kNearLimit = 0x0500;
// Marks an advance not yet measured; 0 cannot serve, because a character may really have no
// advance.
constexpr int32_t kUnknownAdvance = -1;
}  // namespace

struct Font::FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace() {
        // The face belongs to the library, so it must be released first.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font(const std::filesystem::path& file, bool styleFace) {
    auto face = std::make_unique<FreeTypeFace>();
    // The tests run in order, so a face is opened only with a working library. On failure the
    // local owner frees whatever was created, and face_ stays null.
    if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, file.c_str(), 0, &face->face) != 0 ||
        !FT_IS_SCALABLE(face->face)) {
        if (!styleFace) Log::Error("Font: cannot load " + file.string() + "; texts are drawn without glyphs");
        return;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    unitsPerEm_ = face->face->units_per_EM;
    ascender_ = static_cast<float>(face->face->ascender) / unitsPerEm_;
    // FreeType gives the descender as negative below the baseline; the sign is flipped to store a
    // distance.
    descender_ = -static_cast<float>(face->face->descender) / unitsPerEm_;
    face_ = std::move(face);
    nearAdvances_.assign(kNearLimit, kUnknownAdvance);
}

Font::~Font() = default;

Font& Font::Default() {
    static Font font(DefaultFile);
    return font;
}

Font::Face Font::ForStyle(bool bold, bool italic) {
    static Font boldFace(BoldFile, true);
    static Font obliqueFace(ObliqueFile, true);
    static Font boldObliqueFace(BoldObliqueFile, true);
    if (bold && italic) {
        if (boldObliqueFace.Loaded()) return {&boldObliqueFace};
        // With no bold oblique face, slanting the real bold face is preferred to emboldening the
        // oblique one.
        if (boldFace.Loaded()) return {&boldFace, false, true};
        if (obliqueFace.Loaded()) return {&obliqueFace, true, false};
        return {&Default(), true, true};
    }
    if (bold) return boldFace.Loaded() ? Face{&boldFace} : Face{&Default(), true, false};
    if (italic) return obliqueFace.Loaded() ? Face{&obliqueFace} : Face{&Default(), false, true};
    return {&Default()};
}

int32_t Font::AdvanceUnits(char32_t codePoint) {
    if (!face_) return 0;
    int32_t* slot = nullptr;
    if (codePoint < kNearLimit) {
        slot = &nearAdvances_[codePoint];
    } else {
        auto [it, added] = farAdvances_.try_emplace(codePoint, kUnknownAdvance);
        slot = &it->second;
    }
    if (*slot == kUnknownAdvance) {
        FT_Fixed advance = 0;
        FT_UInt index = FT_Get_Char_Index(face_->face, codePoint);
        // Without scaling, the advance comes back in design units, independent of the size Glyph
        // last set.
        FT_Get_Advance(face_->face, index, FT_LOAD_NO_SCALE, &advance);
        *slot = static_cast<int32_t>(advance);
    }
    return *slot;
}

const GlyphBitmap* Font::Glyph(char32_t codePoint, float pixelSize, bool embolden, bool slant) {
    if (!face_ || pixelSize <= 0.0f) return nullptr;
    // Sizes are kept in 64ths of a pixel, so 12.5 becomes 800, and sizes that round alike share a
    // cached bitmap.
    const auto size64 = static_cast<int32_t>(std::lround(pixelSize * 64.0f));
    // Code points take 21 bits; the two style bits sit above them.
    const uint64_t key =
        (static_cast<uint64_t>(size64) << 32) | (embolden ? 1u << 22 : 0u) | (slant ? 1u << 23 : 0u) | codePoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    // The entry is stored before rendering, so a failed glyph stays cached as an empty bitmap and
    // is not tried again. References into an unordered_map survive rehashing, so pointers returned
    // earlier remain valid.
    GlyphBitmap& glyph = glyphs_[key];
    FT_Face face = face_->face;
    if (size64 != currentSize64_) {
        // At 72 dots per inch one point equals one pixel.
        FT_Set_Char_Size(face, 0, size64, 72, 72);
        currentSize64_ = size64;
    }
    // Light hinting keeps the outlines crisp vertically and leaves the advances alone.
    if (FT_Load_Char(face, codePoint, FT_LOAD_TARGET_LIGHT) != 0) return &glyph;
    // Both effects must be applied to the outline before it is rendered.
    if (embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (slant) FT_GlyphSlot_Oblique(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return &glyph;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return &glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    // FreeType's rows may be padded to a pitch larger than the width, so they are copied one by
    // one into a tightly packed array.
    for (int row = 0; row < glyph.height; ++row) {
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
    }
    return &glyph;
}

}  // namespace engine::text

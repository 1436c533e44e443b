#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::text {

// A rendered glyph: 8-bit coverage, rows from the top, placed `left` pixels right of the pen and with its top row
// `top` pixels above the baseline.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<uint8_t> coverage;
};

// One scalable font file (FreeType). Advances are the font's own design advances, unhinted, so that a text
// measures the same at every size and scale and what is drawn lines up with what was measured. Rendered glyphs
// are cached per size. A font whose file is missing or unreadable logs one error (unless it is only a style face,
// which is then made up from the regular one) and has no glyphs.
class Font {
public:
    // A style of the interface's font: its own face when the font has one, else the regular face emboldened (by a
    // 24th of the size, on the outline and on the advance) or slanted by FreeType.
    struct Face {
        Font* font = nullptr;
        bool embolden = false;
        bool slant = false;
    };
    // Synthetic emboldening widens every advance by this share of the size.
    static constexpr float EmboldenEms = 1.0f / 24.0f;

    explicit Font(const std::filesystem::path& file, bool styleFace = false);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The interface's font, loaded on first use and kept for the process: the same file serves every runtime.
    static Font& Default();
    static constexpr const char* DefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* ObliqueFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
    static constexpr const char* BoldObliqueFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";
    // The face that draws the style, loaded on first use and kept for the process.
    static Face ForStyle(bool bold, bool italic);

    bool Loaded() const { return face_ != nullptr; }
    // Design units per em; the advances below are in these units.
    int32_t UnitsPerEm() const { return unitsPerEm_; }
    // The advance of a code point; a character the font lacks advances as its missing-glyph box.
    int32_t AdvanceUnits(char32_t codePoint);
    // Distances above and below the baseline, in ems.
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }

    // The glyph rendered at `pixelSize` pixels per em, emboldened or slanted when asked; none when the font is not
    // loaded.
    const GlyphBitmap* Glyph(char32_t codePoint, float pixelSize, bool embolden = false, bool slant = false);

private:
    struct FreeTypeFace;
    std::unique_ptr<FreeTypeFace> face_;
    int32_t unitsPerEm_ = 1;
    float ascender_ = 0.8f;
    float descender_ = 0.2f;
    // Latin and Cyrillic, the game's scripts, by direct index; the rest by map.
    std::vector<int32_t> nearAdvances_;
    std::unordered_map<char32_t, int32_t> farAdvances_;
    std::unordered_map<uint64_t, GlyphBitmap> glyphs_;
    int32_t currentSize64_ = -1;
};

}  // namespace engine::text

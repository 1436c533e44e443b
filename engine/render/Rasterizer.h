#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelBuffer.h"

#include <vector>

namespace engine {

// A corner of a triangle as the rasteriser takes it: camera-local position (x right, y up, z forward), colour
// (already lit, straight alpha) and texture coordinates (already tiled).
struct RasterVertex {
    Vector3 view;
    Color color;
    Vector2 uv;
};

// How triangles are filled until changed.
struct RasterState {
    const PixelBuffer* texture = nullptr;  // none: the vertex colour alone
    FilterMode filter = FilterMode::Bilinear;
    bool cullBack = true;    // drop triangles whose back (see Mesh) faces the camera
    bool blend = false;      // alpha-blend over the target, else overwrite it with opaque pixels
    bool depthWrite = true;  // tested against the depth buffer either way
};

// Where and how a camera projects: its pixel rectangle on the target, the same projection as
// Camera::WorldToScreenPoint, and its clip planes.
struct RasterView {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, from the bottom-left of the target
    float tanHalfFov = 1, aspect = 1;
    float nearClip = 0.3f, farClip = 1000.0f;
};

// Whole pixels [x0, x1) × [y0, y1).
struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Fills triangles into a colour buffer and its depth buffer (1 / view depth per pixel, 0 where nothing was drawn,
// so nearer is larger). Triangles are clipped in camera space against the near and far planes and a band around
// the view, then filled with a top-left rule in fixed point (every pixel centre of a mesh's surface is covered
// exactly once), with perspective-correct colour and texture coordinates. No heap allocation per triangle.
class Rasterizer {
public:
    Rasterizer(PixelBuffer& color, std::vector<float>& depth, const RasterView& view);

    void SetState(const RasterState& state) { state_ = state; }
    void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

    // The pixels a view covers on a target of that size: those whose centres lie inside its rectangle.
    static PixelSpan Covered(const RasterView& view, int targetWidth, int targetHeight);

    // Where a camera-local point lands on the target, in pixels (the point must lie in front of the camera).
    Vector2 Project(const Vector3& view) const;

    struct ScreenVertex;

private:
    void Fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    template <bool Textured, bool Blend>
    void FillSpans(const ScreenVertex* v, float area);

    PixelBuffer& color_;
    std::vector<float>& depth_;
    RasterView view_;
    RasterState state_;
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    float sx_ = 1, sy_ = 1, cx_ = 0, cy_ = 0;
    float guardX_ = 1, guardY_ = 1;
};

}  // namespace engine

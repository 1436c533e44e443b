/*
 * Turns camera-space triangles into coloured pixels in three stages. DrawTriangle clips a
 * triangle, projects its corners, snaps them to fixed point and passes the resulting polygon on as
 * a fan. Fill settles the winding, drops back faces and picks one of four versions of the pixel
 * loop. FillSpans then finds the covered run of pixels in each row and shades it. Once the corners
 * are snapped, coverage is decided in integers, while colours and depth are interpolated in
 * floats. The constructor sizes the depth buffer but leaves one that already fits as it is, so a
 * new picture has to be cleared separately.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
constexpr int kSubBits = 8;  // fixed point: 1/256 pixel
constexpr int64_t kSub = 1 << kSubBits;
// Pixel i spans i * 256 to (i + 1) * 256, and its centre, where coverage is tested, lies at i *
// 256 + 128.
constexpr int64_t kHalf = kSub / 2;
// Triangles reaching further than this many half-views beyond the centre are clipped; inside it the fixed-point
// edge functions cannot overflow.
constexpr float kGuardBand = 3.0f;
constexpr int kMaxClipped = 12;  // a triangle clipped by six planes has at most nine corners

// Plain division rounds towards zero, so a negative value with a remainder goes one lower: -300 /
// 256 is -1, but here -2.
int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}
// Rounds up by flooring the negated value: 300 and 256 give -FloorDiv(-300, 256) = 2.
int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
    return -FloorDiv(-n, d);
}

// Clamped with min and max rather than branches: the colour of neighbouring pixels gives no pattern to predict.
uint8_t ToByte(float v) {
    // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128. With 0.0f as the first argument
    // of max, a NaN fails the comparison and comes out as 0.
    v = std::min(std::max(0.0f, v * 255.0f + 0.5f), 255.0f);
    return static_cast<uint8_t>(static_cast<int>(v));
}

// Texture read with repeating edges, as mesh textures tile.
struct Texel {
    float r, g, b, a;
};
Texel Fetch(const uint8_t* bytes, int width, int x, int y) {
    // Four bytes per pixel, row after row; the size_t cast keeps the index of a large texture from
    // overflowing int.
    const uint8_t* p = bytes + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0] * (1 / 255.0f), p[1] * (1 / 255.0f), p[2] * (1 / 255.0f), p[3] * (1 / 255.0f)};
}
Texel Sample(const PixelBuffer& tex, float u, float v, FilterMode filter) {
    const int w = tex.Width(), h = tex.Height();
    const uint8_t* bytes = tex.Bytes().data();
    // Keeps the fractional part, so 1.25 and -0.75 both read at 0.25.
    u -= std::floor(u);
    v -= std::floor(v);
    if (filter == FilterMode::Point) {
        // A tiny negative coordinate can round to exactly 1 in the wrap above; the min keeps it on
        // the last texel.
        int x = std::min(static_cast<int>(u * w), w - 1);
        int y = std::min(static_cast<int>(v * h), h - 1);
        return Fetch(bytes, w, x, y);
    }
    // Texel centres lie at half-integers, so after the shift by 0.5 the floor names the texel
    // before the point and the remainder is the weight of the next one. With a width of 4 and u =
    // 0, fx is -0.5: the floor is -1, which wraps to texel 3, and texels 3 and 0 are mixed half
    // and half.
    float fx = u * w - 0.5f, fy = v * h - 0.5f;
    float bx = std::floor(fx), by = std::floor(fy);
    fx -= bx;
    fy -= by;
    int x0 = static_cast<int>(bx), y0 = static_cast<int>(by);
    int x1 = x0 + 1, y1 = y0 + 1;
    if (x0 < 0) x0 = w - 1;
    if (y0 < 0) y0 = h - 1;
    if (x1 >= w) x1 = 0;
    if (y1 >= h) y1 = 0;
    Texel a = Fetch(bytes, w, x0, y0), b = Fetch(bytes, w, x1, y0), c = Fetch(bytes, w, x0, y1),
          d = Fetch(bytes, w, x1, y1);
    auto mix = [&](float p, float q, float r, float s) {
        float bottom = p + (q - p) * fx;
        float top = r + (s - r) * fx;
        return bottom + (top - bottom) * fy;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

// The interpolated attributes at one pixel (1/z, then r g b a u v each divided by z), held as named values so that
// they stay in registers across a span.
struct Interpolants {
    float iz, r, g, b, a, u, v;

    void operator+=(const Interpolants& d) {
        iz += d.iz;
        r += d.r;
        g += d.g;
        b += d.b;
        a += d.a;
        u += d.u;
        v += d.v;
    }
};
// Reads all seven values, so the arrays of an untextured triangle still need their last two slots,
// left at zero.
Interpolants FromArray(const float* q) {
    return {q[0], q[1], q[2], q[3], q[4], q[5], q[6]};
}

// Clip planes in camera space: dot(plane.xyz, p) + plane.w >= 0 is inside.
struct ClipVertex {
    Vector3 p;
    float attr[6];  // r g b a u v
};

// Linear mixing is correct here because the attributes are not yet divided by z; that happens
// after clipping.
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex r;
    r.p = a.p + (b.p - a.p) * t;
    for (int k = 0; k < 6; ++k)
        r.attr[k] = a.attr[k] + (b.attr[k] - a.attr[k]) * t;
    return r;
}
}  // namespace

struct Rasterizer::ScreenVertex {
    int64_t x, y;   // fixed point
    float fx, fy;   // the same in pixels
    float attr[7];  // 1/z, then r g b a u v each divided by z
};

Rasterizer::Rasterizer(PixelBuffer& color, std::vector<float>& depth, const RasterView& view)
    : color_(color), depth_(depth), view_(view) {
    size_t need = static_cast<size_t>(color.Width()) * color.Height();
    if (depth_.size() != need) depth_.assign(need, 0.0f);
    PixelSpan span = Covered(view, color.Width(), color.Height());
    x0_ = span.x0;
    y0_ = span.y0;
    x1_ = span.x1;
    y1_ = span.y1;
    // Scales x / z to pixels so that the edge of the view lands on the edge of the rectangle:
    // width 800, tanHalfFov 0.5 and aspect 2 give 400, and a point at x = 1, z = 1 lands 400
    // pixels right of the centre.
    sx_ = 0.5f * view.width / (view.tanHalfFov * view.aspect);
    sy_ = 0.5f * view.height / view.tanHalfFov;
    cx_ = view.x + 0.5f * view.width;
    cy_ = view.y + 0.5f * view.height;
    guardX_ = kGuardBand * view.tanHalfFov * view.aspect;
    guardY_ = kGuardBand * view.tanHalfFov;
}

PixelSpan Rasterizer::Covered(const RasterView& view, int targetWidth, int targetHeight) {
    // First pixel whose centre is at or past the edge: 10.5 gives 10 and 10.6 gives 11. The same
    // rule yields the exclusive end, so two views that share an edge share no pixels.
    auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
    return {std::max(0, first(view.x)), std::max(0, first(view.y)), std::min(targetWidth, first(view.x + view.width)),
            std::min(targetHeight, first(view.y + view.height))};
}

Vector2 Rasterizer::Project(const Vector3& v) const {
    return {cx_ + sx_ * v.x / v.z, cy_ + sy_ * v.y / v.z};
}

void Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    if (x0_ >= x1_ || y0_ >= y1_) return;
    // The side planes pass through the camera and lean outwards with z, so one test against x +
    // guardX_ * z holds at every depth.
    const Vector4 planes[6] = {
        {0, 0, 1, -view_.nearClip}, {0, 0, -1, view_.farClip}, {1, 0, guardX_, 0},
        {-1, 0, guardX_, 0},        {0, 1, guardY_, 0},        {0, -1, guardY_, 0},
    };
    const RasterVertex* in[3] = {&a, &b, &c};
    unsigned outside[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
        for (int p = 0; p < 6; ++p)
            if (glm::dot(Vector3(planes[p]), in[k]->view) + planes[p].w < 0) outside[k] |= 1u << p;
    // Only corners that all lie beyond the same plane prove the triangle invisible; corners beyond
    // different planes may still span the view.
    if (outside[0] & outside[1] & outside[2]) return;

    ClipVertex poly[kMaxClipped], scratch[kMaxClipped];
    int count = 3;
    for (int k = 0; k < 3; ++k) {
        poly[k].p = in[k]->view;
        const Color& col = in[k]->color;
        float attr[6] = {col.r, col.g, col.b, col.a, in[k]->uv.x, in[k]->uv.y};
        std::copy(attr, attr + 6, poly[k].attr);
    }
    unsigned crossing = outside[0] | outside[1] | outside[2];
    // Planes with no corner beyond them are skipped, as clipping only creates points inside the
    // original triangle.
    for (int p = 0; p < 6 && count >= 3; ++p) {
        if (!(crossing & (1u << p))) continue;
        // Sutherland-Hodgman against one plane.
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& s = poly[i];
            const ClipVertex& e = poly[(i + 1) % count];
            float ds = glm::dot(Vector3(planes[p]), s.p) + planes[p].w;
            float de = glm::dot(Vector3(planes[p]), e.p) + planes[p].w;
            if (ds >= 0) scratch[n++] = s;
            // The edge meets the plane at the fraction ds / (ds - de): distances 1 and -3 give
            // 0.25. One is negative and the other is not, so the divisor cannot be zero.
            if ((ds >= 0) != (de >= 0)) scratch[n++] = Lerp(s, e, ds / (ds - de));
        }
        count = n;
        std::copy(scratch, scratch + n, poly);
    }
    if (count < 3) return;

    ScreenVertex sv[kMaxClipped];
    for (int k = 0; k < count; ++k) {
        const ClipVertex& v = poly[k];
        float iz = 1.0f / std::max(v.p.z, view_.nearClip * 0.5f);
        Vector2 s = Project(v.p);
        // Equal camera-space corners snap to the same integer point, so neighbouring triangles
        // meet exactly. fx and fy are derived from the snapped values to make interpolation use
        // the same triangle as coverage.
        sv[k].x = std::llround(static_cast<double>(s.x) * kSub);
        sv[k].y = std::llround(static_cast<double>(s.y) * kSub);
        sv[k].fx = static_cast<float>(sv[k].x) / kSub;
        sv[k].fy = static_cast<float>(sv[k].y) / kSub;
        sv[k].attr[0] = iz;
        // 1/z and attributes divided by z change linearly across the screen, which lets FillSpans
        // step them by addition.
        for (int i = 0; i < 6; ++i)
            sv[k].attr[i + 1] = v.attr[i] * iz;
    }
    // The clipped polygon is convex, so a fan from corner 0 covers it: five corners give three
    // triangles.
    for (int k = 1; k + 1 < count; ++k)
        Fill(sv[0], sv[k], sv[k + 1]);
}

void Rasterizer::Fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    // Twice the signed area in squared 1/256 pixels. A zero area covers nothing and would be a
    // divisor in FillSpans.
    int64_t area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Seen from the front a triangle runs clockwise on screen (y up): negative area.
    if (area == 0 || (state_.cullBack && area > 0)) return;
    ScreenVertex v[3] = {a, b, c};
    // The edge tests in FillSpans take the positive side as the inside, so a negative triangle has
    // two corners swapped, which reverses its winding but not its shape.
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    float areaF = static_cast<float>(area) / (kSub * kSub);
    bool textured = state_.texture && !state_.texture->Empty();
    if (textured) {
        if (state_.blend)
            FillSpans<true, true>(v, areaF);
        else
            FillSpans<true, false>(v, areaF);
    } else {
        if (state_.blend)
            FillSpans<false, true>(v, areaF);
        else
            FillSpans<false, false>(v, areaF);
    }
}

template <bool Textured, bool Blend>
void Rasterizer::FillSpans(const ScreenVertex* v, float area) {
    int64_t minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
    int64_t minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
    // The box may be a pixel too wide on each side, since the edge tests make the exact decision;
    // it must only never be too small.
    int i0 = static_cast<int>(std::max<int64_t>(x0_, FloorDiv(minX - kHalf, kSub)));
    int i1 = static_cast<int>(std::min<int64_t>(x1_ - 1, FloorDiv(maxX - kHalf, kSub) + 1));
    int j0 = static_cast<int>(std::max<int64_t>(y0_, FloorDiv(minY - kHalf, kSub)));
    int j1 = static_cast<int>(std::min<int64_t>(y1_ - 1, FloorDiv(maxY - kHalf, kSub) + 1));
    if (i0 > i1 || j0 > j1) return;

    // Edge k runs between the two corners other than k; it is >= 0 on the inside. Pixels exactly on an edge
    // belong to the triangle only on its top and left edges.
    struct Edge {
        int64_t stepX, stepY, atOrigin;
    } edges[3];
    const int64_t ox = static_cast<int64_t>(i0) * kSub + kHalf, oy = static_cast<int64_t>(j0) * kSub + kHalf;
    for (int k = 0; k < 3; ++k) {
        const ScreenVertex& p = v[(k + 1) % 3];
        const ScreenVertex& q = v[(k + 2) % 3];
        int64_t dx = q.x - p.x, dy = q.y - p.y;
        bool inclusive = dy < 0 || (dy == 0 && dx < 0);
        edges[k].stepX = -dy * kSub;
        edges[k].stepY = dx * kSub;
        // Edge values are integers, so taking off 1 turns the test >= 0 into > 0. Neighbouring
        // triangles run along their shared edge in opposite directions, so just one of them owns
        // the pixels on it.
        edges[k].atOrigin = dx * (oy - p.y) - dy * (ox - p.x) - (inclusive ? 0 : 1);
    }

    constexpr int kAttrs = Textured ? 7 : 5;
    float ddx[7] = {}, ddy[kAttrs], atOrigin[kAttrs];
    const float x10 = v[1].fx - v[0].fx, y10 = v[1].fy - v[0].fy;
    const float x20 = v[2].fx - v[0].fx, y20 = v[2].fy - v[0].fy;
    const float inv = 1.0f / area;
    const float px = i0 + 0.5f - v[0].fx, py = j0 + 0.5f - v[0].fy;
    for (int k = 0; k < kAttrs; ++k) {
        float q10 = v[1].attr[k] - v[0].attr[k], q20 = v[2].attr[k] - v[0].attr[k];
        // Slope of the attribute per pixel. With corners (0,0), (4,0), (0,4), values 0, 8, 0 and a
        // doubled area of 16, ddx is 8 * 4 / 16 = 2.
        ddx[k] = (q10 * y20 - q20 * y10) * inv;
        ddy[k] = (q20 * x10 - q10 * x20) * inv;
        atOrigin[k] = v[0].attr[k] + ddx[k] * px + ddy[k] * py;
    }

    const int width = color_.Width();
    uint8_t* pixels = color_.Bytes().data();
    float* depth = depth_.data();
    const PixelBuffer* tex = state_.texture;
    const FilterMode filter = state_.filter;
    const bool depthWrite = state_.depthWrite;

    for (int j = j0; j <= j1; ++j) {
        int64_t rows = j - j0;
        int64_t lo = i0, hi = i1;
        for (const Edge& e : edges) {
            int64_t at = e.atOrigin + e.stepY * rows;
            // Solves at + stepX * n >= 0 for the pixel offset n instead of testing each pixel.
            // With at = -600 and stepX = 256 the row starts at n = 3. A horizontal edge has no
            // step and either keeps or empties the whole row.
            if (e.stepX > 0)
                lo = std::max(lo, i0 + CeilDiv(-at, e.stepX));
            else if (e.stepX < 0)
                hi = std::min(hi, i0 + FloorDiv(at, -e.stepX));
            else if (at < 0)
                hi = lo - 1;
        }
        if (lo > hi) continue;
        float start[7] = {};
        float dxStart = static_cast<float>(lo - i0), dyStart = static_cast<float>(rows);
        // Each row starts from the values at the origin, not from the row before, so rounding
        // errors do not build up from row to row.
        for (int k = 0; k < kAttrs; ++k)
            start[k] = atOrigin[k] + ddx[k] * dxStart + ddy[k] * dyStart;
        Interpolants q = FromArray(start);
        const Interpolants step = FromArray(ddx);
        size_t index = static_cast<size_t>(j) * width + static_cast<size_t>(lo);
        for (int64_t i = lo; i <= hi; ++i, ++index, q += step) {
            // On equal depth the earlier pixel stays, and a cleared depth of 0 lets any positive
            // 1/z through.
            if (!(q.iz > depth[index])) continue;
            float z = 1.0f / q.iz;
            float r = q.r * z, g = q.g * z, b = q.b * z, a = q.a * z;
            if constexpr (Textured) {
                Texel t = Sample(*tex, q.u * z, q.v * z, filter);
                r *= t.r;
                g *= t.g;
                b *= t.b;
                a *= t.a;
            }
            uint8_t* p = pixels + index * 4;
            if constexpr (Blend) {
                a = a < 0 ? 0 : (a > 1 ? 1 : a);
                // The factor 1/255 brings the target's bytes to the 0 to 1 range of the new
                // colour. White at alpha 0.25 over black gives 0.25, stored as 64.
                float keep = (1.0f - a) * (1 / 255.0f);
                p[0] = ToByte(r * a + p[0] * keep);
                p[1] = ToByte(g * a + p[1] * keep);
                p[2] = ToByte(b * a + p[2] * keep);
                p[3] = ToByte(a + p[3] * keep);
            } else {
                p[0] = ToByte(r);
                p[1] = ToByte(g);
                p[2] = ToByte(b);
                // Without blending the pixel is fully opaque, whatever alpha the vertices or the
                // texture carry.
                p[3] = 255;
            }
            if (depthWrite) depth[index] = q.iz;
        }
    }
}

}  // namespace engine

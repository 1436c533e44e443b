/*
 * Draws one camera's view of the current runtime's registered objects into a colour and a depth
 * buffer. Draw clears the camera's rectangle, copies out the lights, then draws solid meshes near
 * to far, followed by see-through meshes, ribbons and particles far to near. Solid meshes go first
 * because their depths hide what lies behind them, while blended things write no depth. The
 * helpers pass their results through the lists in Scratch, which are refilled during each draw, so
 * the order of the steps in Draw matters. The triangles handed to the Rasterizer are in camera
 * space and already coloured.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {
// A renderer without a material shows up in magenta, as a missing shader does elsewhere.
constexpr Color kNoMaterial{1, 0, 1, 1};
// Spot lights have no angle setting: a 30-degree cone whose last 3 degrees fade out.
constexpr float kSpotOuterHalfAngle = 15.0f;
constexpr float kSpotInnerHalfAngle = 12.0f;

// A light's values, copied out once per draw because Lit reads them for every vertex.
struct LightInfo {
    LightType type;
    Vector3 toLight;  // directional: towards the light
    Vector3 position;
    Vector3 forward;
    Vector3 color;  // colour × intensity
    float range;
};

// One transparent thing to draw, by the depth of its centre: a run of triangles in `vertices`, or a mesh whose
// material is see-through.
struct TransparentItem {
    float depth;
    // An index and a length rather than a pointer, since `vertices` may move in memory while it
    // grows. Both are unused when `mesh` is set.
    size_t first, count;
    const PixelBuffer* texture;
    FilterMode filter;
    const MeshRenderer* mesh = nullptr;
};

// Working lists kept between draws to reuse their memory. One set serves the whole runtime, so a
// draw must finish before another begins there.
struct Scratch : EngineService {
    std::vector<LightInfo> lights;
    std::vector<std::pair<float, const MeshRenderer*>> opaque;
    std::vector<std::pair<float, const MeshRenderer*>> blendedMeshes;
    // Separate from `vertices`: DrawMesh overwrites this list for each mesh, also while ribbons
    // and particles in `vertices` still wait to be drawn.
    std::vector<RasterVertex> meshVertices;
    std::vector<TransparentItem> transparent;
    std::vector<RasterVertex> vertices;
    std::vector<Vector3> ribbon;
    std::vector<float> along;

    static Scratch& Get() {
        Runtime& rt = Runtime::Current();
        if (auto* s = rt.FindService<Scratch>()) return *s;
        return rt.AddService(std::make_unique<Scratch>());
    }
};

RasterView ViewOf(const Camera& camera) {
    CameraRect r = camera.PixelRect();
    RasterView v;
    v.x = r.x;
    v.y = r.y;
    v.width = r.width;
    v.height = r.height;
    // The field of view is a full angle in degrees, so 60 gives tan(30°), about 0.577.
    v.tanHalfFov = std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad);
    v.aspect = camera.Aspect();
    v.nearClip = camera.NearClipPlane();
    v.farClip = camera.FarClipPlane();
    return v;
}

bool InMask(const Camera& camera, const Node* node) {
    int layer = node->Layer();
    // The range check comes first because shifting by a negative amount or by more than 31 is
    // undefined. Layer 3 tests the mask's bit of value 8.
    return layer >= 0 && layer <= 31 && (camera.CullingMask() & (1u << layer));
}

Color MaterialColor(const Material* m) {
    if (!m) return kNoMaterial;
    // White leaves the lighting or the line colour unchanged when the material has no main colour.
    return m->HasProperty(Material::MainColor) ? m->GetColorValue() : Color::White();
}

// Returns a pointer into the texture without keeping the texture alive, so the material must hold
// on to it until drawing is done. When no texture is found, `filter` keeps the caller's value.
const PixelBuffer* MainTexture(const Material* m, FilterMode& filter) {
    if (!m) return nullptr;
    std::shared_ptr<const Texture> t = m->MainTextureValue();
    if (!t) return nullptr;
    if (t->kind == TextureKind::Texture2D) {
        auto* t2 = static_cast<const Texture2D*>(t.get());
        filter = t2->Filter();
        return &t2->Pixels();
    }
    if (t->kind == TextureKind::RenderTexture) {
        auto* rt = static_cast<const RenderTexture*>(t.get());
        filter = rt->Filter();
        // A render texture that was never created yields an empty buffer, which the rasteriser
        // treats as no texture.
        return &rt->CurrentPixels();
    }
    return nullptr;
}

void GatherLights(std::vector<LightInfo>& out) {
    out.clear();
    for (const Light* l : RenderRegistry::Get().lights) {
        if (!l->IsActiveAndEnabled() || l->Intensity() <= 0) continue;
        const Node* n = l->GetNode();
        const Color& c = l->GetColor();
        // A light shines along its node's forward axis, so the direction towards a directional
        // light is the reverse.
        out.push_back({l->GetLightType(), -n->Forward(), n->Position(), n->Forward(),
                       Vector3(c.r, c.g, c.b) * l->Intensity(), l->Range()});
    }
}

// Lambert lighting: ambient plus each light's colour by the cosine of its angle to the normal; point and spot
// lights fade smoothly to nothing at their range.
Vector3 Lit(const Vector3& p, const Vector3& n, const std::vector<LightInfo>& lights, const Vector3& ambient) {
    static const float cosOuter = std::cos(kSpotOuterHalfAngle * Mathf::Deg2Rad);
    static const float cosInner = std::cos(kSpotInnerHalfAngle * Mathf::Deg2Rad);
    Vector3 c = ambient;
    for (const LightInfo& l : lights) {
        if (l.type == LightType::Directional) {
            c += l.color * std::max(0.0f, glm::dot(n, l.toLight));
            continue;
        }
        Vector3 d = l.position - p;
        float dist2 = glm::dot(d, d);
        float range2 = l.range * l.range;
        // Points beyond the range get nothing, and a point exactly at the light has no direction
        // and would divide by zero.
        if (dist2 >= range2 || dist2 <= 0) continue;
        Vector3 toLight = d / std::sqrt(dist2);
        // At half the range this is 1 - 0.25 = 0.75, and squared below it leaves about 0.56 of the
        // light.
        float fade = 1.0f - dist2 / range2;
        float k = std::max(0.0f, glm::dot(n, toLight)) * fade * fade;
        // Compares cosines, which grow as the angle shrinks: within 12 degrees of the axis the
        // factor is 1, beyond 15 it is 0, and between them it runs linearly in the cosine.
        if (l.type == LightType::Spot)
            k *= Mathf::Clamp01((glm::dot(-toLight, l.forward) - cosOuter) / (cosInner - cosOuter));
        c += l.color * k;
    }
    return c;
}

struct ViewTransform {
    Matrix4 worldToView;
    Vector3 ToView(const Vector3& p) const { return Vector3(worldToView * Vector4(p, 1.0f)); }
};

// World to camera space: move the camera to the origin, then undo its rotation. It is built from
// position and rotation alone, so a scaled camera node does not scale the view.
ViewTransform ViewTransformOf(const Camera& camera) {
    const Node* n = camera.GetNode();
    Matrix4 rotation = glm::mat4_cast(glm::inverse(n->Rotation()));
    Matrix4 translation = glm::translate(Matrix4(1.0f), -n->Position());
    return {rotation * translation};
}

bool SeeThrough(const MeshRenderer& renderer) {
    // Only the material colour's alpha counts, not the texture's. DrawMesh picks its blend state
    // by the same comparison, and the two have to agree for a mesh to be drawn in the right pass.
    return MaterialColor(renderer.SharedMaterial().get()).a < 1.0f;
}

// Transforms and lights each vertex once into meshVertices, then draws the indexed triangles from
// there. Lighting is therefore computed per vertex and interpolated across a triangle. It relies
// on s.lights being filled beforehand.
void DrawMesh(Rasterizer& raster, const MeshRenderer& renderer, const ViewTransform& view, Scratch& s,
              const Vector3& ambient) {
    const RenderMesh& mesh = *renderer.Mesh();
    const Material* material = renderer.SharedMaterial().get();
    Color tint = MaterialColor(material);
    RasterState state;
    state.texture = MainTexture(material, state.filter);
    // A see-through mesh blends over what is behind it and hides nothing drawn after it.
    state.blend = tint.a < 1.0f;
    state.depthWrite = !state.blend;
    raster.SetState(state);
    Vector2 scale = material ? material->MainTextureScale() : Vector2(1, 1);
    Vector2 offset = material ? material->MainTextureOffset() : Vector2(0, 0);

    const Matrix4& model = renderer.GetNode()->LocalToWorldMatrix();
    // Keeps normals at right angles to the surface under uneven scale. Stretching x by 2 turns the
    // surface direction (1, -1) into (2, -1) and the normal (1, 1) into (0.5, 1), whose dot
    // product is still 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const Matrix4 modelView = view.worldToView * model;
    // A negative determinant means the transform mirrors the mesh and reverses its winding.
    // Swapping two corners of each triangle below restores it, or culling would drop the front
    // faces.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const auto& positions = mesh.geometry.vertices;
    // Normals and texture coordinates are used only when there is exactly one per vertex. Without
    // normals the zero vector makes every light's cosine 0, leaving just the ambient light.
    const bool hasNormals = mesh.normals.size() == positions.size();
    const bool hasUvs = mesh.uvs.size() == positions.size();

    s.meshVertices.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        Vector3 world = Vector3(model * Vector4(positions[i], 1.0f));
        Vector3 normal = hasNormals ? Vec3::Normalized(normalMatrix * mesh.normals[i]) : Vec3::Zero;
        Vector3 light = Lit(world, normal, s.lights, ambient);
        RasterVertex& v = s.meshVertices[i];
        v.view = Vector3(modelView * Vector4(positions[i], 1.0f));
        // Light may push a colour above 1; it is clamped when the pixel is written. Alpha comes
        // from the tint and is not lit.
        v.color = {light.x * tint.r, light.y * tint.g, light.z * tint.b, tint.a};
        v.uv = hasUvs ? mesh.uvs[i] * scale + offset : Vector2(0, 0);
    }
    const auto& idx = mesh.geometry.indices;
    const int count = static_cast<int>(positions.size());
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        int a = idx[t], b = idx[t + 1], c = idx[t + 2];
        // A triangle with an index outside the vertex list is left out, as it would read past
        // meshVertices.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        if (mirrored) std::swap(b, c);
        raster.DrawTriangle(s.meshVertices[a], s.meshVertices[b], s.meshVertices[c]);
    }
}

// A strip through camera-space points, turned to face the camera at every point, `width` across; colour and
// width run from start to end by the distance along it. Adds one transparent item.
void AddRibbon(Scratch& s, const Color& startColor, const Color& endColor, float startWidth, float endWidth,
               const Material* material) {
    const auto& pts = s.ribbon;
    // A single point has no direction to run a strip along.
    if (pts.size() < 2) return;
    s.along.assign(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i)
        s.along[i] = s.along[i - 1] + glm::length(pts[i] - pts[i - 1]);
    float total = s.along.back();
    // Turns distances into fractions from 0 to 1. If all points coincide, they are spread by index
    // instead: three points get 0, 0.5 and 1.
    for (size_t i = 0; i < pts.size(); ++i)
        s.along[i] = total > 0 ? s.along[i] / total : static_cast<float>(i) / (pts.size() - 1);

    Color tint = material && material->HasProperty(Material::MainColor) ? material->GetColorValue() : Color::White();
    TransparentItem item{0, s.vertices.size(), 0, nullptr, FilterMode::Bilinear};
    item.texture = MainTexture(material, item.filter);
    // Used until a point yields a usable direction; after that the last usable one carries over.
    Vector3 side{1, 0, 0};
    RasterVertex prevLeft{}, prevRight{};
    float depthSum = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Runs from the previous point to the next, which smooths the bends; at either end the
        // point itself stands in for the missing neighbour.
        Vector3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
        // The camera sits at the origin of camera space.
        Vector3 across = glm::cross(tangent, -pts[i]);
        // The cross product vanishes when the strip points straight at the camera or the tangent
        // is zero, and normalising it would then fail.
        if (glm::dot(across, across) > 1e-12f) side = glm::normalize(across);
        float t = s.along[i];
        float halfWidth = 0.5f * Mathf::LerpUnclamped(startWidth, endWidth, t);
        Color c = Color::Lerp(startColor, endColor, t);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        RasterVertex left{pts[i] - side * halfWidth, c, {t, 0}};
        RasterVertex right{pts[i] + side * halfWidth, c, {t, 1}};
        if (i > 0) {
            // Two triangles join this pair of points to the one before, so ten points give nine
            // quads and 54 vertices.
            s.vertices.insert(s.vertices.end(), {prevLeft, prevRight, right, prevLeft, right, left});
        }
        prevLeft = left;
        prevRight = right;
        depthSum += pts[i].z;
    }
    item.count = s.vertices.size() - item.first;
    // The whole strip is sorted by its mean depth, as one item.
    item.depth = depthSum / pts.size();
    s.transparent.push_back(item);
}

// Fills `transparent` and `vertices` anew with the ribbons of lines and trails and with one square
// per particle. See-through meshes are not included; Draw adds them afterwards.
void GatherTransparent(const Camera& camera, const ViewTransform& view, Scratch& s) {
    s.transparent.clear();
    s.vertices.clear();
    for (const Renderer* r : RenderRegistry::Get().renderers) {
        if (!r->IsActiveAndEnabled()) continue;
        const Node* node = r->GetNode();
        if (!InMask(camera, node)) continue;
        auto* line = dynamic_cast<const LineRenderer*>(r);
        auto* trail = dynamic_cast<const TrailRenderer*>(r);
        if (!line && !trail) continue;
        Bounds b = r->Bounds();
        if (!camera.SeesBox(b.Min(), b.Max(), node->Layer())) continue;
        s.ribbon.clear();
        if (line) {
            for (const Vector3& p : line->Positions())
                s.ribbon.push_back(view.ToView(line->UseWorldSpace() ? p : node->TransformPoint(p)));
            AddRibbon(s, line->StartColor(), line->EndColor(), line->StartWidth(), line->EndWidth(),
                      r->SharedMaterial().get());
        } else {
            // The trail starts at its node and runs back through the points, newest first.
            Vector3 head = node->Position();
            s.ribbon.push_back(view.ToView(head));
            for (int i = trail->PositionCount() - 1; i >= 0; --i) {
                Vector3 p = trail->GetPosition(i);
                // A newest point that still sits at the node would repeat the head and add a
                // segment of no length.
                if (i == trail->PositionCount() - 1 && p == head) continue;
                s.ribbon.push_back(view.ToView(p));
            }
            AddRibbon(s, trail->StartColor(), trail->EndColor(), trail->StartWidth(), trail->EndWidth(),
                      r->SharedMaterial().get());
        }
    }
    for (const ParticleSystem* ps : RenderRegistry::Get().particleSystems) {
        if (!ps->IsActiveAndEnabled() || !InMask(camera, ps->GetNode())) continue;
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            Vector3 c = view.ToView(p.position);
            float h = p.size * 0.5f;
            // Drops particles wholly in front of the near plane or beyond the far plane; those off
            // to the sides are left to the rasteriser.
            if (c.z + h < camera.NearClipPlane() || c.z - h > camera.FarClipPlane()) continue;
            const Color& col = p.color;
            // The corner offsets are applied in camera space at one depth, so the square always
            // faces the camera.
            RasterVertex q[4] = {{c + Vector3(-h, -h, 0), col, {0, 0}},
                                 {c + Vector3(h, -h, 0), col, {1, 0}},
                                 {c + Vector3(h, h, 0), col, {1, 1}},
                                 {c + Vector3(-h, h, 0), col, {0, 1}}};
            s.transparent.push_back({c.z, s.vertices.size(), 6, nullptr, FilterMode::Bilinear});
            s.vertices.insert(s.vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
    }
}

bool ClearsColor(CameraClearFlags flags) {
    // A skybox camera is cleared to its background colour, just like a solid-colour one.
    return flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
}

// Touches only the camera's own rectangle, so what other cameras drew elsewhere on the target
// stays. Every flag but Nothing resets depth to 0, the farthest value; colour is filled only when
// ClearsColor says so.
void Clear(const Camera& camera, const PixelSpan& span, PixelBuffer& color, std::vector<float>& depth) {
    CameraClearFlags flags = camera.ClearFlags();
    if (flags == CameraClearFlags::Nothing) return;
    const int width = color.Width();
    const Color32 fill = Color32::From(camera.BackgroundColor());
    const bool clearColor = ClearsColor(flags);
    const size_t count = static_cast<size_t>(span.x1 - span.x0);
    for (int y = span.y0; y < span.y1; ++y) {
        size_t row = static_cast<size_t>(y) * width + span.x0;
        std::fill_n(depth.begin() + row, count, 0.0f);
        if (clearColor) PixelBuffer::FillRun(color.Bytes().data() + row * 4, count, fill);
    }
}
}  // namespace

PixelSpan SceneRenderer::CoveredPixels(const Camera& camera, const PixelBuffer& target) {
    return Rasterizer::Covered(ViewOf(camera), target.Width(), target.Height());
}

// Tells whether the coming Clear replaces every colour pixel, and whether it replaces every depth
// value. A camera that covers the whole target but clears depth alone gives false and true.
SceneRenderer::WholeClear SceneRenderer::ClearsWholeTarget(const Camera& camera, const PixelBuffer& target) {
    const PixelSpan span = CoveredPixels(camera, target);
    const bool whole = span.x0 == 0 && span.y0 == 0 && span.x1 == target.Width() && span.y1 == target.Height();
    const CameraClearFlags flags = camera.ClearFlags();
    return {whole && ClearsColor(flags), whole && flags != CameraClearFlags::Nothing};
}

void SceneRenderer::Draw(const Camera& camera, PixelBuffer& color, std::vector<float>& depth) {
    RasterView rv = ViewOf(camera);
    // Comes before Clear because the constructor gives the depth buffer the target's size, and
    // Clear writes into it.
    Rasterizer raster(color, depth, rv);
    PixelSpan span = Rasterizer::Covered(rv, color.Width(), color.Height());
    Clear(camera, span, color, depth);
    if (span.x0 >= span.x1 || span.y0 >= span.y1) return;

    Scratch& s = Scratch::Get();
    const ViewTransform view = ViewTransformOf(camera);
    GatherLights(s.lights);
    Color ambientColor = RenderSettings::AmbientLight();
    const Vector3 ambient(ambientColor.r, ambientColor.g, ambientColor.b);

    s.opaque.clear();
    for (const Renderer* r : RenderRegistry::Get().renderers) {
        auto* mesh = dynamic_cast<const MeshRenderer*>(r);
        if (!mesh || !mesh->Mesh() || !mesh->IsActiveAndEnabled()) continue;
        Bounds b = mesh->Bounds();
        if (!camera.SeesBox(b.Min(), b.Max(), mesh->GetNode()->Layer())) continue;
        // The key is the camera-space depth of the box centre, used for both sort orders below.
        s.opaque.emplace_back(view.ToView(b.center).z, mesh);
    }
    // Splits see-through meshes off to the end of the list; both groups keep their registry order,
    // which decides between equal depths in the stable sorts.
    const auto seeThrough =
        std::stable_partition(s.opaque.begin(), s.opaque.end(), [](const auto& m) { return !SeeThrough(*m.second); });
    s.blendedMeshes.assign(seeThrough, s.opaque.end());
    s.opaque.erase(seeThrough, s.opaque.end());
    // Nearest first, so that the depth test turns away most hidden pixels before they are shaded.
    std::stable_sort(s.opaque.begin(), s.opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [z, mesh] : s.opaque)
        DrawMesh(raster, *mesh, view, s, ambient);

    GatherTransparent(camera, view, s);
    for (const auto& [z, mesh] : s.blendedMeshes)
        s.transparent.push_back({z, 0, 0, nullptr, FilterMode::Bilinear, mesh});
    // Farthest first, because blending mixes with what is already there: an item at depth 10 has
    // to be drawn before one at depth 4 that covers it.
    std::stable_sort(s.transparent.begin(), s.transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    // For ribbons and particles: visible from both sides, hidden by solid meshes through the depth
    // test, and never hiding one another.
    RasterState state;
    state.cullBack = false;
    state.blend = true;
    state.depthWrite = false;
    for (const TransparentItem& item : s.transparent) {
        if (item.mesh) {
            DrawMesh(raster, *item.mesh, view, s, ambient);
            continue;
        }
        state.texture = item.texture;
        state.filter = item.filter;
        // Set again for every item, since a see-through mesh drawn in between leaves its own state
        // in the rasteriser.
        raster.SetState(state);
        for (size_t i = item.first; i + 3 <= item.first + item.count; i += 3)
            raster.DrawTriangle(s.vertices[i], s.vertices[i + 1], s.vertices[i + 2]);
    }
}

}  // namespace engine

// One 1280 × 720 frame drawn in software: 2,000 triangles of mixed primitives on a ground plane under a sun, then
// the same with a screen-space canvas of 200 widgets (coloured images and texts) over it.
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

// Builds a lit scene, and for the second benchmark a canvas over it, then times
// ScreenCapture::ReadScreen alone. A Runtime has to exist before any node is created, and one
// untimed frame runs before the measuring starts. AddShape gives each shape a material of its own
// but shares the mesh among equal shapes, and returns the triangle count that BuildScene sums for
// the report. The two benchmarks differ only in the overlay, so the gap between their times is its
// cost.
size_t AddShape(std::shared_ptr<const RenderMesh> mesh, const Vector3& at, const Vector3& scale, const Color& c) {
    Node* n = Node::Create("shape");
    n->SetPosition(at);
    n->SetLocalScale(scale);
    n->SetEulerAngles({0, at.x * 20, 0});
    auto* r = n->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(nullptr, "Solid");
    material->SetColorValue(c);
    r->SetSharedMaterial(material);
    r->SetMesh(mesh);
    return mesh->TriangleCount();
}

// 200 (plane) + 768 (sphere) + 4 × 96 (cylinders) + 54 × 12 (boxes) = 2,000 triangles.
size_t BuildScene() {
    Screen::SetResolution(1280, 720, false);
    size_t triangles = AddShape(MeshPrimitives::Plane(), {0, 0, 0}, {2, 1, 2}, {0.7f, 0.7f, 0.65f});
    triangles += AddShape(MeshPrimitives::Sphere(), {0, 1.5f, 2}, {3, 3, 3}, {0.2f, 0.7f, 0.3f});
    for (int i = 0; i < 4; ++i)
        triangles += AddShape(MeshPrimitives::Cylinder(), {-6.0f + 4.0f * i, 1, 6}, {1, 1, 1}, {0.2f, 0.4f, 0.9f});
    // Nine columns by six rows: the remainder picks the column and the integer division the row.
    // Box 53 is column 8, row 5, at x = 8 and z = 2.
    for (int i = 0; i < 54; ++i)
        triangles += AddShape(MeshPrimitives::Box(), {-8.0f + (i % 9) * 2.0f, 0.5f, -6.0f + (i / 9) * 1.6f},
                              {0.9f, 0.9f, 0.9f}, {0.9f, 0.3f, 0.2f});
    Node* sun = Node::Create("sun");
    sun->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    Node* camera = Node::Create("camera");
    camera->SetPosition({0, 7, -14});
    // The aim is worked out from the camera's position, so the position is set first.
    camera->LookAt(Vector3(0, 0, 1));
    camera->SetTag(Camera::MainCameraTag);
    camera->AddComponent<Camera>();
    return triangles;
}

// Returns 200: each of the 100 panels carries one label as its child. The canvas itself is not
// counted.
int BuildOverlay() {
    ui::RectTransform* canvas = ui::RectTransform::Create("Canvas");
    canvas->GetNode()->AddComponent<ui::Canvas>();
    int widgets = 0;
    for (int i = 0; i < 100; ++i) {
        // Ten by ten cells of 124 x 66 for panels of 110 x 50, so gaps of 14 and 16 keep them from
        // overlapping. Panel 57 sits in column 7, row 5, at (308, 30).
        Vector2 at{-560.0f + (i % 10) * 124.0f, -300.0f + (i / 10) * 66.0f};
        ui::RectTransform* panel = ui::RectTransform::Create("Panel" + std::to_string(i), canvas->GetNode());
        panel->SetSizeDelta({110, 50});
        panel->SetAnchoredPosition(at);
        // An alpha of 0.6 means the panel is blended with the scene behind it.
        panel->GetNode()->AddComponent<ui::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.6f});
        ui::RectTransform* label = ui::RectTransform::Create("Label" + std::to_string(i), panel->GetNode());
        label->SetSizeDelta({100, 40});
        // The factor makes each label's text different, from "Score 0" to "Score 3663".
        label->GetNode()->AddComponent<ui::Text>()->SetText("Score " + std::to_string(i * 37));
        widgets += 2;
    }
    return widgets;
}

void BM_Render3DFrame(benchmark::State& state) {
    Runtime runtime;
    size_t triangles = BuildScene();
    // First-frame work of the new components stays out of the timed loop.
    runtime.RunFrames(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScreenCapture::ReadScreen());
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_RenderFrameWithOverlay(benchmark::State& state) {
    Runtime runtime;
    size_t triangles = BuildScene();
    int widgets = BuildOverlay();
    runtime.RunFrames(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScreenCapture::ReadScreen());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["widgets"] = widgets;
}

BENCHMARK(BM_Render3DFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameWithOverlay)->Unit(benchmark::kMillisecond);

}  // namespace

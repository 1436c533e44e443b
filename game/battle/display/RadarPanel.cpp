/*
 * Pairs mission targets with marker images and slides those images along the strip as the camera
 * turns. Init fills three pools from the children of the marker parents, then takes one marker per
 * target until a pool runs dry. FixedUpdate moves the paired markers, and returns a marker to its
 * pool once its target is gone or inactive. The getters read the same pairs without changing them.
 */
#include "game/battle/display/RadarPanel.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/match/WorldMissionController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(RadarPanel)

namespace {

constexpr int kRed = 0;
constexpr int kOrange = 1;
constexpr int kGreen = 2;
constexpr int kPrimary = 0;
constexpr int kSecondary = 1;
constexpr int kFriendly = 2;

// Height is dropped before normalising, so a target above or below the camera is placed by its
// bearing alone.
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.0f;
    return engine::Vec3::Normalized(v);
}

}  // namespace

// The angle to forward gives the distance from the middle, the angle to right gives the side. With
// maxAngle 70 and maxX 200, a target 35 degrees to the right gives 35 / 70 * 200 = 100. The same
// angle to the left lies 125 degrees from right, more than 90, and gives -100. A target straight
// behind is 180 degrees off and 90 from right, so it sits at the right edge.
float RadarPanel::MarkerX(const engine::Vector3& forward, const engine::Vector3& right, const engine::Vector3& toTarget,
                          float maxAngle, float maxX) {
    const float a = engine::Vec3::Angle(forward, toTarget);
    const float r = engine::Vec3::Angle(right, toTarget);
    const float x = std::fabs(a) >= maxAngle ? maxX : a / maxAngle * maxX;
    return r > 90.0f ? -x : x;
}

// Hands out markers from the back of the pool, dropping those that no longer exist; null once the
// pool is empty.
engine::ui::RectTransform* RadarPanel::Take(int pool) {
    auto& free = _run->pools[pool];
    while (!free.empty()) {
        engine::ui::RectTransform* marker = free.back().Get();
        free.pop_back();
        if (marker) return marker;
    }
    return nullptr;
}

// May be called again: the pools and pairs are emptied and rebuilt from the parents' children,
// which are all switched off first, so markers of an earlier run do not stay on the strip.
void RadarPanel::Init(WorldMissionController* missionController, engine::Node* cameraTransform) {
    Run& run = *_run;
    const engine::Ref<engine::Node> parents[3] = {RedParent, OrangeParent, GreedParent};
    for (int pool = 0; pool < 3; ++pool) {
        run.pools[pool].clear();
        run.marked[pool].clear();
        if (!parents[pool]) continue;
        for (engine::Node* child : parents[pool]->Children()) {
            child->SetActive(false);
            if (auto* rect = engine::ui::RectTransform::Find(*child)) run.pools[pool].emplace_back(rect);
        }
    }
    run.camera.Reset(cameraTransform);
    auto pair = [&](const std::vector<WorldMissionController::MissionTarget>& targets, int list, int destroyPool) {
        for (const auto& target : targets) {
            const bool save = target.TargetAction == WorldMissionController::MissionTarget::ActionType::Save;
            // The action outranks the list a target comes from: a secondary target to save takes a
            // green marker and joins the friendly list, not the secondary one.
            const int pool = save ? kGreen : destroyPool;
            for (const auto& object : target.Target) {
                if (!object) continue;
                engine::ui::RectTransform* marker = Take(pool);
                // With more targets than marker images in a pool, the later targets go unmarked.
                if (!marker) continue;
                marker->GetNode()->SetActive(true);
                run.marked[save ? kFriendly : list].push_back({object, marker, pool});
            }
        }
    };
    if (missionController) {
        pair(missionController->Targets, kPrimary, kRed);
        pair(missionController->SecondaryTargets, kSecondary, kOrange);
    }
    // Marker positions run from the middle of the strip, so the limit is half its width: 400 wide
    // gives 200 to either side.
    if (auto* strip = engine::ui::RectTransform::Find(*GetNode())) run.maxX = strip->Size().x * 0.5f;
    run.initialized = true;
}

void RadarPanel::FixedUpdate() {
    Run& run = *_run;
    engine::Node* camera = run.camera.Get();
    if (!run.initialized || !camera) return;
    const engine::Vector3 forward = Flat(camera->Forward());
    const engine::Vector3 right = Flat(camera->Right());
    for (auto& list : run.marked) {
        // The index advances only past a pair that stays. Erasing moves the next pair into the
        // same slot, and stepping on would skip it for this pass.
        for (size_t i = 0; i < list.size();) {
            Marked& marked = list[i];
            MapActiveObject* object = marked.object.Get();
            engine::ui::RectTransform* marker = marked.marker.Get();
            if (!object || !object->isActive() || !marker) {
                if (marker) {
                    marker->GetNode()->SetActive(false);
                    // The marker goes back to the pool it was taken from, and must do so before
                    // the erase, which ends the life of the pair that marked refers to. A target
                    // dropped here is not marked again until the next Init, even if it becomes
                    // active.
                    run.pools[marked.pool].emplace_back(marker);
                }
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const engine::Vector3 toTarget = Flat(object->center() - camera->Position());
            marker->SetAnchoredPosition({MarkerX(forward, right, toTarget, MaxAngle, run.maxX), 0.0f});
            ++i;
        }
    }
}

std::vector<engine::Vector2> RadarPanel::GetMarkersPos() const {
    std::vector<engine::Vector2> positions;
    for (engine::ui::RectTransform* marker : GetMarkersTransforms())
        positions.push_back(marker->AnchoredPosition());
    return positions;
}

// A target may have died since the last physics step while its pair is still listed, so the living
// test is repeated here. It also drops missing markers, which lets GetMarkersPos use the pointers
// unchecked.
std::vector<engine::ui::RectTransform*> RadarPanel::GetMarkersTransforms() const {
    std::vector<engine::ui::RectTransform*> markers;
    for (const auto& list : _run->marked)
        for (const Marked& marked : list)
            if (marked.object && marked.object->isActive() && marked.marker) markers.push_back(marked.marker.Get());
    return markers;
}

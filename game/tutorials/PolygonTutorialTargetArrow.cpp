/*
 * Chooses the nearest usable target and turns the arrow toward it from the player's machine. Show
 * rebuilds the target list, looks up the camera node and sets the active flag; from then on Update
 * calls Refresh, which redoes the choice from scratch. Distance is measured from the camera, while
 * the arrow's direction is taken from the arrow's own position.
 */
#include "game/tutorials/PolygonTutorialTargetArrow.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

#include <glm/geometric.hpp>

#include <limits>

ENGINE_REGISTER_COMPONENT(PolygonTutorialTargetArrow)

void PolygonTutorialTargetArrow::Show(const std::vector<engine::Node*>& targetTransforms) {
    targets.clear();
    for (engine::Node* target : targetTransforms) {
        if (!target) continue;
        TargetInfo info;
        info.Target = target;
        info.gameObject = target;
        info.renderer = target->GetComponentInChildren<engine::Renderer>(true);
        info.mapActiveObject = target->GetComponent<MapActiveObject>();
        targets.push_back(info);
    }
    engine::Camera* camera = StaticController::Camera();
    cameraTransform = camera ? camera->GetNode() : nullptr;
    // Refreshed before the node is activated, so the arrow does not appear with the direction of
    // an earlier step.
    Refresh();
    GetNode()->SetActive(true);
    active = true;
}

void PolygonTutorialTargetArrow::Hide() {
    GetNode()->SetActive(false);
}

void PolygonTutorialTargetArrow::Update() {
    if (active) Refresh();
}

void PolygonTutorialTargetArrow::Refresh() {
    const engine::Vector3 from = cameraTransform ? cameraTransform->Position() : GetNode()->Position();
    const TargetInfo* nearest = nullptr;
    bool anyOnScreen = false;
    float best = std::numeric_limits<float>::max();
    for (const TargetInfo& info : targets) {
        // A target that is gone or inactive counts neither as the nearest nor as being on screen.
        if (!info.gameObject || !info.gameObject->ActiveInHierarchy()) continue;
        if (info.mapActiveObject.Get() != nullptr && !info.mapActiveObject->isActive()) continue;
        if (info.renderer && info.renderer->IsVisible()) anyOnScreen = true;
        const engine::Vector3 d = info.Target->Position() - from;
        // The squared length sorts targets in the same order as the length and needs no root: an
        // offset of (3, 0, 4) gives 25.
        const float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            nearest = &info;
        }
    }
    // One visible target is enough to turn the image off, even when the nearest one is out of
    // view. With no usable target it is off too.
    if (image) image->SetEnabled(nearest && !anyOnScreen);

    MapActiveObject* player = WorldController::PlayerMachine.Get();
    if (!player) return;
    if (arrowBase) {
        arrowBase->SetPosition(player->center());
        engine::Node* center = player->CenterTransform ? player->CenterTransform.Get() : player->GetNode();
        arrowBase->SetForward(center->Forward());
    }
    if (arrow && nearest) {
        const engine::Vector3 to = nearest->Target->Position() - arrow->Position();
        // The limit is on the squared length, so a target within 0.01 units leaves the arrow as it
        // was; so short an offset gives no dependable direction.
        if (glm::dot(to, to) > 1e-4f) arrow->SetForward(to);
    }
}

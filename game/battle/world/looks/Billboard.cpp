/*
 * Copies the main camera's forward and up directions to the node on each late update, so sprites
 * stay parallel to the view instead of turning towards the camera's position.
 */
#include "game/battle/world/looks/Billboard.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(Billboard)

void Billboard::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Quaternion rotation = camera->GetNode()->Rotation();
    engine::Node& node = *GetNode();
    node.SetRotation(engine::Quat::LookRotation(rotation * engine::Vec3::Forward, rotation * engine::Vec3::Up));
}

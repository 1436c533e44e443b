/*
 * Switches scene nodes by key: Q and E each show an explosion, and W shows wall2 in place of
 * wall1. Nothing here switches them back.
 */
#include "game/battle/world/mapobjects/ExplosionControl.h"

#include "engine/core/Input.h"
#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(ExplosionControl)

namespace {
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    // An unset node is skipped, so the other keys still work.
    if (node) node->SetActive(active);
}
}  // namespace

void ExplosionControl::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKey(KeyCode::Q)) SetActive(explosion1, true);
    if (Input::GetKey(KeyCode::W)) {
        SetActive(wall2, true);
        SetActive(wall1, false);
    }
    if (Input::GetKey(KeyCode::E)) SetActive(explosion2, true);
}

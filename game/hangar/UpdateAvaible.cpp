/*
 * Keeps a single notice, made on the first request and reused afterwards, whose locked flag
 * follows the latest call.
 */
#include "game/hangar/UpdateAvaible.h"

#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(UpdateAvaible)

void UpdateAvaible::ShowStatic(bool locked) {
    if (!instance) instance = engine::Node::Create("UpdateAvaible")->AddComponent<UpdateAvaible>();
    instance->locked = locked;
}

void UpdateAvaible::OnDestroy() {
    if (instance == this) instance.Reset();
}

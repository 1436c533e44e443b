/*
 * Registers the component and answers every target request with null, so a caller must handle
 * having no target.
 */
#include "game/battle/world/AutoTargetController.h"

#include "game/battle/world/MapActiveObject.h"

ENGINE_REGISTER_COMPONENT(AutoTargetController)

MapActiveObject* AutoTargetController::GetTarget(const engine::Node*, const std::vector<engine::Ref<MapActiveObject>>&,
                                                 float, const MapActiveObject*) {
    return nullptr;
}

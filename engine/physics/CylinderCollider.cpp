/*
 * Registers the cylinder component; its behaviour comes from AxialCollider and Collider.
 */
#include "engine/physics/CylinderCollider.h"

ENGINE_REGISTER_COMPONENT(engine::CylinderCollider)

/*
 * Registers the capsule component; its behaviour comes from AxialCollider and Collider.
 */
#include "engine/physics/CapsuleCollider.h"

ENGINE_REGISTER_COMPONENT(engine::CapsuleCollider)

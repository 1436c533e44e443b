/*
 * Reads the return point from its target node at each call.
 */
#include "game/battle/world/mapobjects/WorldBorder.h"

#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(WorldBorder)

engine::Vector3 WorldBorder::ReturnPoint() const {
    return ReturnTarget ? ReturnTarget->Position() : engine::Vec3::Zero;
}

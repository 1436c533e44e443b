#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <cstdint>

// Marks where the battle camera rig stands.
class MachineCameraPoint : public engine::Component {
public:
    enum class CameraType : int32_t { Tank = 0, Plane = 1 };

    CameraType Type = CameraType::Tank;
    engine::Ref<engine::Node> CameraPosition;
};

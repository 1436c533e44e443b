#pragma once

#include "engine/core/Component.h"

// The objective missions of a battle scene: targets to destroy or keep alive, and trigger zones.
class WorldMissionController : public engine::Component {
public:
    void Init();
};

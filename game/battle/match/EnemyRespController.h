#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class EnemyRespPoint;

// The records of the survival waves, kept with the maps' data.
class EnemyRespController {
public:
    struct EnemyRespCount {
        int32_t MinCount = 0;
        int32_t MaxCount = 0;
        // The resource path of the vehicle template.
        std::string Vehicles;
        std::vector<engine::Ref<EnemyRespPoint>> RespPoints;
    };

    struct SurvivalWave {
        std::vector<EnemyRespCount> EnemyResp;
        float Time = 0.0f;
    };
};

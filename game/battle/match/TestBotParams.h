#pragma once

#include "engine/core/Ref.h"
#include "game/battle/match/BotStrenght.h"

#include <cstdint>
#include <string>

class MapActiveObject;

// A bot of a tuning run: its tank, the strength and difficulty it was given and the range they came from.
class TestBotParams {
public:
    engine::Ref<MapActiveObject> TankObject;
    int32_t Strenght = 0;
    float Diffculty = 0.0f;
    BotStrenght BotStrenghtParams;

    // "name: N, diff: D, str: S, min: A, max: B, addit: C".
    std::string ToString() const;
};

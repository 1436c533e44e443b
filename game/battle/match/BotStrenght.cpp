/*
 * Draws a strength at random from a range whose upper end follows the difficulty.
 */
#include "game/battle/match/BotStrenght.h"

#include "engine/core/Random.h"

float BotStrenght::GetValue(float difficulty) const {
    const float high = Max * (1.0f - DifficultyCoef) + Max * DifficultyCoef * difficulty;
    return engine::Random::Range(Min, high) + AdditionValue;
}

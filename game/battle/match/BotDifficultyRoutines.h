#pragma once

#include "engine/core/Component.h"

// The host of the difficulty model's routines on its hidden objects: the model is static, routines need a
// component to run on.
class BotDifficultyRoutines : public engine::Component {};

#pragma once

#include "engine/core/Component.h"

// A component without behaviour of its own: it lets waiting routines run on hidden host objects (the game-server
// requests, the table loading, the bot-difficulty routines).
class EmptyBehaviour : public engine::Component {};

#pragma once

// A core header that reaches the hangar: the layer check must refuse it.
#include "game/hangar/Hangar.h"

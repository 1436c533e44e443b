/*
 * Registers the banner component, whose methods are all inline, with the engine.
 */
#include "game/services/KorvaldeBannerWrapper.h"

ENGINE_REGISTER_COMPONENT(Korvalde::KorvaldeBannerWrapper)

/*
 * Registers the mission choice screen with the engine; its behaviour is all inherited from
 * AbstractScreen.
 */
#include "game/hangar/MissionChooseWindow.h"

ENGINE_REGISTER_COMPONENT(MissionChooseWindow)

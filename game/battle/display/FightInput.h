#pragma once

#include "engine/core/Math.h"
#include "game/battle/world/weapons/Weapon.h"

#include <string>

// Plays the battle display as a finger would, for tests and scripted runs: every call goes through the engine's
// pointer events at the screen point a player would touch, so hit testing and the controls' own handlers decide
// what happens.
class FightInput {
public:
    // Holds the stick at `direction` (at most 1 long): a finger goes down in the stick's touch area and drags to the
    // point that reads that direction; a finger already down drags there from where it went down. False when the
    // display has no stick.
    static bool SetStick(const engine::Vector2& direction);
    // Lifts the stick's finger.
    static void ReleaseStick();
    // Puts a finger on the fire button of the place; false when the button is missing or inactive.
    static bool PressFire(Weapon::WeaponPlace place);
    static void ReleaseFire(Weapon::WeaponPlace place);
    // Taps the first active, interactable button on a node of that name in the loaded scenes; false when there is
    // none or it took no click.
    static bool ClickButton(const std::string& name);

    // Pointer ids of the scripted fingers, clear of the mouse and the first real fingers.
    static constexpr int StickPointer = 21;
    static constexpr int FirePointer = 22;
};

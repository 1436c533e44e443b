/*
 * Reports of pressed and held keys go into pending fields of the runtime's input state, while the
 * getters read separate ones, so a report does not show at once.
 */
#include "engine/core/Input.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
size_t Index(KeyCode key) {
    return static_cast<size_t>(key);
}
// Guards the array index: Count and anything past it has no slot.
bool Known(KeyCode key) {
    return Index(key) < Index(KeyCode::Count);
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return key == KeyCode::Escape && Runtime::Current().InputData().backDown;
}

void Input::PressKey(KeyCode key) {
    if (key == KeyCode::Escape) Runtime::Current().InputData().backPending = true;
}

bool Input::GetKey(KeyCode key) {
    return Known(key) && Runtime::Current().InputData().held[Index(key)];
}

void Input::SetKeyHeld(KeyCode key, bool held) {
    if (Known(key)) Runtime::Current().InputData().heldPending[Index(key)] = held;
}

}  // namespace engine

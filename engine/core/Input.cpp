#include "engine/core/Input.h"

#include "engine/core/Runtime.h"

namespace engine {

bool Input::GetKeyDown(KeyCode key) {
    return key == KeyCode::Escape && Runtime::Current().InputData().backDown;
}

void Input::PressKey(KeyCode key) {
    if (key == KeyCode::Escape) Runtime::Current().InputData().backPending = true;
}

}  // namespace engine

/*
 * Redraws a label's dots whenever the accumulated unscaled time reaches the delay, then starts
 * counting from zero again.
 */
#include "game/interface/WaitingDots.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(WaitingDots)

void WaitingDots::Update() {
    currentTime += engine::Time::UnscaledDeltaTime();
    if (currentTime < delay) return;
    if (!textComponent) textComponent.Reset(GetNode()->GetComponent<engine::ui::Text>());
    if (textComponent) textComponent->SetText(std::string(static_cast<size_t>(std::max(currentCount, 0)), '.'));
    currentTime = 0.0f;
    // With a count of 3 the dots run 0, 1, 2, 3 and back to 0, as 4 % 4 is 0.
    currentCount = (currentCount + 1) % (std::max(count, 0) + 1);
}

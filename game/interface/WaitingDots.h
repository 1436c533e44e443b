#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine::ui {
class Text;
}

// A label that shows no dot, one dot, ... `count` dots in turn, changing every `delay` seconds of real time.
class WaitingDots : public engine::Component {
public:
    float delay = 0.0f;
    // Largest number of dots, 0 or more.
    int32_t count = 0;
    int32_t currentCount = 0;
    engine::Ref<engine::ui::Text> textComponent;
    float currentTime = 0.0f;

private:
    void Update() override;
};

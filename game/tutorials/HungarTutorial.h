#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

// The hangar tutorial. Its step is the one progress value that many parts of the game test.
class HungarTutorial : public engine::Component {
public:
    // The step of the running tutorial when one exists, else the plain save-store integer "HungarTutorial" (0 when
    // missing or unreadable). Never fails.
    static int32_t GetStep();

    // The current step. The step machine of the tutorial (setting a step runs its action) builds on this.
    int32_t Step() const { return _step; }
    void SetStep(int32_t step) { _step = step; }

    // A step of the tutorial is running and holds the hangar's controls; its step machine sets it.
    static inline bool isActive = false;

    // The running tutorial while the hangar scene lives.
    static inline engine::Ref<HungarTutorial> instantiate;

private:
    int32_t _step = 0;
};

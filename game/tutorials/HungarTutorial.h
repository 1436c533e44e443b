#pragma once

#include "engine/core/Ref.h"
#include "game/core/player/TutorialProgress.h"
#include "game/hangar/IHungarTutorial.h"

#include <cstdint>

// The hangar tutorial. Its step is the one progress value that many parts of the game test.
class HungarTutorial : public IHungarTutorial {
public:
    // The step of the running tutorial when one exists, else the plain save-store integer "HungarTutorial" (0 when
    // missing or unreadable). Never fails.
    static int32_t GetStep();

    // The current step. The step machine of the tutorial (setting a step runs its action) builds on this.
    int32_t Step() const { return _step; }
    void SetStep(int32_t step) { _step = step; }

    // Runs at every hangar entry: takes the saved step and becomes the running tutorial; the tutorial runs while
    // the hangar tutorial is not finished.
    void Init() override;
    // The experience panel has hidden after a level-up; the tutorial steps that wait for it build on this.
    void CheckActiveOnLevelUp() override {}
    void OnDestroy() override;

    // The hangar tutorial runs in this hangar visit.
    static inline bool& isActive = TutorialProgress::hungarActive;

    // The running tutorial while the hangar scene lives.
    static inline engine::Ref<HungarTutorial> instantiate;

private:
    int32_t _step = 0;
};

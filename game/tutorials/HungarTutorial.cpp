#include "game/tutorials/HungarTutorial.h"

#include "game/battle/persistent/LoadLevel.h"
#include "game/core/player/TutorialProgress.h"

#include <optional>

ENGINE_REGISTER_COMPONENT(HungarTutorial)

namespace {

// The rooms below the tutorials read the running step through TutorialProgress.
const bool registered = [] {
    TutorialProgress::runningStep = []() -> std::optional<int32_t> {
        if (HungarTutorial::instantiate) return HungarTutorial::instantiate->Step();
        return std::nullopt;
    };
    TutorialProgress::setRunningStep = [](int32_t step) {
        if (HungarTutorial::instantiate) HungarTutorial::instantiate->SetStep(step);
    };
    return true;
}();

}  // namespace

int32_t HungarTutorial::GetStep() {
    return TutorialProgress::HungarStep();
}

void HungarTutorial::Init() {
    instantiate.Reset();
    _step = GetStep();
    instantiate.Reset(this);
    isActive = _step < LoadLevel::TutorialDoneStep;
}

void HungarTutorial::OnDestroy() {
    if (instantiate.Get() == this) instantiate.Reset();
}

#include "game/tutorials/HungarTutorial.h"

#include "engine/core/Log.h"
#include "game/core/startup/LoadLevel.h"
#include "game/core/store/SavePrefs.h"

#include <exception>
#include <string>

ENGINE_REGISTER_COMPONENT(HungarTutorial)

int32_t HungarTutorial::GetStep() {
    if (instantiate) return instantiate->Step();
    try {
        return Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false);
    } catch (const Korvalde::SavePrefs::TypeError& e) {
        // Many callers gate on the step every frame: an unreadable entry reads as not started, said once.
        static bool reported = false;
        if (!reported)
            engine::Log::Info(std::string("HungarTutorial: the saved step cannot be read, 0 is used: ") + e.what());
        reported = true;
        return 0;
    } catch (const std::exception&) {
        // Before the store is loaded there is no saved step.
        return 0;
    }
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

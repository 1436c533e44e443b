#include "game/core/player/TutorialProgress.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/store/SavePrefs.h"

#include <exception>
#include <string>

int32_t TutorialProgress::HungarStep() {
    if (runningStep)
        if (const std::optional<int32_t> step = runningStep()) return *step;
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

void TutorialProgress::SetRunningStep(int32_t step) {
    if (setRunningStep) setRunningStep(step);
}

void TutorialProgress::StoreHungarStep(int32_t step) {
    Korvalde::SavePrefs::SetInt("HungarTutorial", step, false);
    Korvalde::SavePrefs::Save();
    engine::Prefs::Get().Save();
}

#pragma once

#include <cstdint>
#include <optional>

// What the rooms below the tutorials read of them: the hangar tutorial's step and whether each tutorial runs in this
// visit. The tutorials keep it up to date and register the running hangar tutorial here; with none registered the
// step is the saved one.
class TutorialProgress {
public:
    // The running hangar tutorial's step when one exists, else the plain save-store integer "HungarTutorial" (0 when
    // missing or unreadable). Never fails.
    static int32_t HungarStep();
    // Stores the hangar tutorial's step under "HungarTutorial" and writes the store to the device at once, so that a
    // quit or a crash at any moment resumes from it.
    static void StoreHungarStep(int32_t step);
    // Gives the running hangar tutorial a new step; nothing when none runs.
    static void SetRunningStep(int32_t step);
    // The running hangar tutorial is in its premium part; false when none is registered.
    static bool InPremiumPart() { return premiumPart && premiumPart(); }
    // The running hangar tutorial's per-frame check, at once; nothing when none is registered.
    static void CheckUpdate() {
        if (checkUpdate) checkUpdate();
    }

    // The hangar tutorial runs in this hangar visit.
    static inline bool hungarActive = false;
    // The training-ground tutorial runs.
    static inline bool polygonActive = false;

    // Registered by the hangar tutorial: its step while one runs, nothing otherwise; the setter of that step; whether
    // its state is the premium part; and its per-frame check.
    // Plain function pointers, so that they hold before any static initialiser runs.
    static inline std::optional<int32_t> (*runningStep)() = nullptr;
    static inline void (*setRunningStep)(int32_t step) = nullptr;
    static inline bool (*premiumPart)() = nullptr;
    static inline void (*checkUpdate)() = nullptr;
};

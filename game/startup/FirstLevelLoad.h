#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace engine::ui {
class Text;
}
class AutorizationErrorWindow;

// The first scene's loader: checks the version, signs in, loads the store, initialises the game state and hands
// over to the loading overlay, which opens the training ground for a new player or the hangar.
class FirstLevelLoad : public engine::Component {
public:
    engine::Ref<engine::ui::Text> LoadingNote;
    engine::Ref<AutorizationErrorWindow> connectingErrorPopup;

    // Read and cleared by the quality settings; nothing sets it.
    static inline bool Crash = false;
    // Nothing reads it.
    static inline bool ShowCrashPopup = false;

    void Awake() override;

    // The version check; the sign-in and the store load follow once it has ended.
    void Autorization();
    void LoadSaves();
    engine::Routine Init();
    // A diagnostic round trip of a number through the store's serialisation and cipher, logged step by step.
    static void Test(int64_t num);

private:
    void ShowNote(const char* key);
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

// A developer's screenshot button: the objects in OffOnScreenshot are hidden, the next frame goes to the file
// "screen_" + ScreenShotNum + ".png" (in the engine's capture folder), and on the frame after they show again.
class ScreenShotDiller : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> OffOnScreenshot;
    int ScreenShotNum = 0;

    // The button's handler.
    void OnBackClick();
    void Update() override;

private:
    enum class Stage { Idle, Capture, Restore };
    void ShowHidden(bool shown);

    Stage stage = Stage::Idle;
    int64_t stageFrame = 0;
};

/*
 * Spreads a screenshot over frames: a click hides the listed objects, the next Update in a later
 * frame captures, and the one after restores. stageFrame holds the frame of the last step, so no
 * two steps share one.
 */
#include "game/services/report/ScreenShotDiller.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenCapture.h"

#include <string>

ENGINE_REGISTER_COMPONENT(ScreenShotDiller)

void ScreenShotDiller::OnBackClick() {
    ShowHidden(false);
    stage = Stage::Capture;
    stageFrame = engine::Time::FrameCount();
}

void ScreenShotDiller::Update() {
    // A click handled earlier in this frame still waits for the next one.
    if (stage == Stage::Idle || engine::Time::FrameCount() == stageFrame) return;
    // Clicked in frame 10, it captures in 11 and restores in 12.
    stageFrame = engine::Time::FrameCount();
    switch (stage) {
        case Stage::Capture:
            engine::ScreenCapture::CaptureScreenshot("screen_" + std::to_string(ScreenShotNum) + ".png");
            ++ScreenShotNum;
            stage = Stage::Restore;
            break;
        case Stage::Restore:
            ShowHidden(true);
            stage = Stage::Idle;
            break;
        case Stage::Idle:
            break;
    }
}

void ScreenShotDiller::ShowHidden(bool shown) {
    for (const engine::Ref<engine::Node>& node : OffOnScreenshot)
        if (node) node->SetActive(shown);
}

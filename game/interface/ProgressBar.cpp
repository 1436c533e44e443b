/*
 * Moves an image's fill evenly to a new value with a routine that writes it once per frame.
 */
#include "game/interface/ProgressBar.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_COMPONENT(ProgressBar)

void ProgressBar::Awake() {
    barImg.Reset(GetNode()->GetComponent<engine::ui::Image>());
}

float ProgressBar::fillAmount() const {
    return barImg ? barImg->FillAmount() : 0.0f;
}

void ProgressBar::fillAmount(float value) {
    // Two routines running together would both write the fill.
    StopRoutine(*_fill);
    _fill = StartRoutine(Fill(value));
}

engine::Routine ProgressBar::Fill(float target) {
    const float start = fillAmount();
    float timeLeft = FillSeconds;
    co_await engine::NextFrame();
    while (true) {
        timeLeft -= engine::Time::DeltaTime();
        // From 0.2 to 1 with 0.25 s left, the fill is 0.2 + 0.8 * 0.5 = 0.6; the clamp keeps a
        // late last frame from overshooting the target.
        if (barImg)
            barImg->SetFillAmount(start + (target - start) * engine::Mathf::Clamp01(1.0f - timeLeft / FillSeconds));
        if (timeLeft <= 0.0f) break;
        co_await engine::NextFrame();
    }
}

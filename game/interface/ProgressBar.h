#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"

namespace engine::ui {
class Image;
}

// An image whose fill amount moves to a new value over half a second of game time.
class ProgressBar : public engine::Component {
public:
    static constexpr float FillSeconds = 0.5f;

    float fillAmount() const;
    // Starts the move to `value` from the fill reached so far.
    void fillAmount(float value);

    void Awake() override;

private:
    engine::Routine Fill(float target);

    engine::Ref<engine::ui::Image> barImg;
    engine::RunTimeState<engine::RoutineHandle> _fill;
};

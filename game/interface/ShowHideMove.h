#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>
#include <functional>

namespace engine::ui {
class CanvasGroup;
}

// The older show/hide mover: one kind for both directions (a slide to one side, a scale or a fade), in world
// positions, on real time, stepping at the end of each frame; with Elastic every animation overshoots, hides too.
class ShowHideMove : public engine::Component {
public:
    enum class HideSideType : int32_t {
        MoveTop = 0,
        MoveBottom = 1,
        MoveLeft = 2,
        MoveRight = 3,
        Scale = 4,
        Alpha = 5,
    };

    ShowHideMove() = default;
    // A copy has the settings and the recorded positions.
    ShowHideMove(const ShowHideMove&);

    // The end action of the next show, taken as it stands when the show starts. Set by code, so a copy starts
    // without them.
    engine::RunTimeState<std::function<void()>> OnShow;
    engine::RunTimeState<std::function<void()>> OnHide;
    engine::RunTimeState<std::function<void()>> OnStartShow;
    engine::RunTimeState<std::function<void()>> OnStartHide;
    HideSideType ShowHideType = HideSideType::MoveTop;
    float ShowTime = 1.0f;
    bool Elastic = false;
    float ElasticTime = 1.0f;

    // Once: the current world position and scale are the shown state; the hidden state follows from the kind.
    virtual void Init();
    virtual void SetShowHidePosition(const engine::Vector3& showPosition, const engine::Vector3& hidePosition);
    virtual void SetShowTime(float seconds) { ShowTime = seconds; }
    virtual void Show();
    virtual void Hide();
    virtual void InstantShow();
    virtual void InstantHide();

    bool isActive() const { return _active; }

protected:
    engine::Vector3 _showPosition{0, 0, 0};
    engine::Vector3 _hidePosition{0, 0, 0};
    engine::Vector3 _showSize{1, 1, 1};
    float _startAlpha = 1.0f;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    bool _active = false;
    bool _initialized = false;

private:
    // What Init does. The show and hide operations prepare through it, never through the virtual Init, so that a
    // subclass whose Init ends by hiding the element neither recurses nor takes its hidden pose as the shown one.
    void Prepare();
    bool IsMove() const;
    void StartMotion(const engine::Vector3& target, std::function<void()> onEnd);
    void SetShown();

    engine::RunTimeState<engine::RoutineHandle> _animation;
};

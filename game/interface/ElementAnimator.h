#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/IElementAnimator.h"

#include <cstdint>
#include <functional>

namespace engine {
class Node;
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

// The main show/hide animator of interface elements: slides an element in from a side of the screen, grows it or
// fades it in, and the reverse, on real time so that it works while game time stands still. An element that
// carries its own canvas gets its children moved under a full-size "MovingObject" child, which is what moves.
// Positions are anchored positions when the moving part has a rectangle layout, world positions otherwise.
class ElementAnimator : public engine::Component, public IElementAnimator {
public:
    enum class HideSideType : int32_t {
        None = 0,
        MoveTop = 1,
        MoveBottom = 2,
        MoveLeft = 3,
        MoveRight = 4,
        Scale = 5,
        Alpha = 6,
    };

    ElementAnimator() = default;
    // A copy has the settings and the prepared positions.
    ElementAnimator(const ElementAnimator&);

    // Set by code, so a copy starts without them.
    engine::RunTimeState<std::function<void()>> OnStartShow;
    engine::RunTimeState<std::function<void()>> OnStartHide;
    HideSideType ShowType = HideSideType::MoveTop;
    // Duration of every show and every hide.
    float ShowTime = 0.5f;
    HideSideType HideType = HideSideType::MoveTop;
    // Kept with the element's settings; hides run over ShowTime.
    float HideTime = 0.5f;
    // After a slide-out the next show enters from the side the element left by.
    bool ShowFromHide = false;
    // Shows end with a decaying overshoot.
    bool Elastic = false;
    float ElasticTime = 0.5f;

    const std::function<void()>& OnShow() const override { return *_onShow; }
    void OnShow(std::function<void()> callback) override { _onShow = std::move(callback); }
    const std::function<void()>& OnHide() const override { return *_onHide; }
    void OnHide(std::function<void()> callback) override { _onHide = std::move(callback); }

    // Stores whether hide callbacks wait for the hide animation, then prepares the element.
    void Init(bool showNextAfterAnim) override;
    void Show() override;
    virtual void Hide() { Hide(nullptr); }
    void Hide(std::function<void()> onHideCallback) override;
    void InstantShow() override;
    void InstantHide() override;
    // Prepares the element once: records its shown state and works out where it waits while hidden.
    void DetectIfScreenOnCanvas();
    void SetShowHidePosition(const engine::Vector3& showPosition, const engine::Vector3& hidePosition) override;
    void SetShowHidePosition(const engine::Vector3& showPosition, const engine::Vector3& startPosition,
                             const engine::Vector3& hidePosition);
    static bool IsMoveType(HideSideType type);

    // True from a show until a hide.
    bool IsShown() const { return _active; }
    engine::Node* MovingPart() const { return _screenMovingTransfrom.Get(); }

protected:
    engine::Vector3 _showPosition{0, 0, 0};
    engine::Vector3 _hidePosition{0, 0, 0};
    engine::Vector3 _startPosition{0, 0, 0};
    engine::Vector3 _showSize{1, 1, 1};
    float _startAlpha = 1.0f;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    bool _active = false;
    bool _initialized = false;
    engine::Ref<engine::Node> _screenMovingTransfrom;
    engine::Ref<engine::ui::RectTransform> _screenMovingRectTransfrom;
    bool _showNextAfterAnimation = false;

private:
    // Shows and hides of different kinds that are not both slides change different properties; the hide kind's
    // property is then put back to its shown value.
    bool KindsDiffer() const;
    engine::Vector3 ShownValue(HideSideType kind) const;
    void SetValue(HideSideType kind, const engine::Vector3& value);
    engine::Vector3 SidePosition(HideSideType kind, const engine::ui::RectTransform* canvasRect);
    engine::Vector3 GetPosition() const;
    void SetPosition(const engine::Vector3& position);
    engine::RoutineHandle StartMotion(HideSideType kind, const engine::Vector3& target, bool show,
                                      std::function<void()> onEnd);
    void StopAnimations();

    // Callbacks set by code and running animations refer to the original's objects: a copy starts without them.
    engine::RunTimeState<std::function<void()>> _onShow;
    engine::RunTimeState<std::function<void()>> _onHide;
    engine::RunTimeState<engine::RoutineHandle> _showAnimation;
    engine::RunTimeState<engine::RoutineHandle> _hideAnimation;
};

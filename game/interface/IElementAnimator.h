#pragma once

#include "engine/core/Math.h"

#include <functional>

// How an interface element shows and hides, whatever animates it. Callers chain their next step through OnShow and
// OnHide, which they may also clear by setting none.
class IElementAnimator {
public:
    virtual ~IElementAnimator() = default;

    virtual const std::function<void()>& OnShow() const = 0;
    virtual void OnShow(std::function<void()> callback) = 0;
    virtual const std::function<void()>& OnHide() const = 0;
    virtual void OnHide(std::function<void()> callback) = 0;

    // Prepares the element; the flag says whether a hide callback waits for the end of the hide animation.
    virtual void Init(bool callCallbackAfterAnimation) = 0;
    virtual void Show() = 0;
    virtual void Hide(std::function<void()> onHideCallback) = 0;
    // The shown or hidden state at once, without callbacks.
    virtual void InstantShow() = 0;
    virtual void InstantHide() = 0;
    virtual void SetShowHidePosition(const engine::Vector3& showPosition, const engine::Vector3& hidePosition) = 0;
};

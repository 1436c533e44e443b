#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;

// The base of widgets the player operates (buttons, toggles, sliders, input fields). It is interactable when its
// own flag is set and no enabled canvas group above it forbids interaction. A press selects it in the event system.
// The visual transition is a setting only: headless, nothing is tinted or swapped.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // The own flag and the canvas groups above.
    bool IsInteractable() const;
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    // Takes the event system's selection.
    void Select();
    bool IsPointerDown() const { return *pointerDown_; }
    bool IsPointerInside() const { return *pointerInside_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnDisable() override;
    // The event system's selection moved away from this widget.
    virtual void OnDeselect() {}

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> targetGraphic_;
    RunTimeState<bool> pointerDown_;
    RunTimeState<bool> pointerInside_;
};

}  // namespace engine::ui

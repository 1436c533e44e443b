#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>
#include <memory>

namespace engine {
struct Sprite;
namespace ui {
class Image;
}
}  // namespace engine

// A fire button of the battle display. It reads its weapon's reload every physics step and fires while it is held
// and the weapon is ready, so the weapon's own reload sets the rate.
class ShotButton : public engine::Component,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler {
public:
    // The weapon's remaining reload; 0 or less is ready.
    using GetDelayAction = std::function<float()>;

    ShotButton() = default;
    ShotButton(const ShotButton&) = default;

    // ---- set in the template ----
    engine::Ref<engine::ui::Image> Shadow;
    engine::Ref<engine::ui::Image> Icon;
    bool ShowReload = false;

    bool Interactable = false;
    // The reload read at the last physics step; 1 until the first read.
    float delay = 1.0f;

    void Init(GetDelayAction getDelayAction, std::function<void()> shootAction,
              std::shared_ptr<const engine::Sprite> actionIcon);

    bool isPressed() const { return _isPressed; }
    void isPressed(bool value) { _isPressed = value; }
    bool Initialized() const { return *_initialized; }

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

private:
    void FixedUpdate() override;
    void Shoot() const;

    engine::RunTimeState<GetDelayAction> _GetDelay;
    engine::RunTimeState<std::function<void()>> _Shoot;
    bool _isPressed = false;
    engine::RunTimeState<bool> _initialized;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/WidgetEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SkeletalGraphic;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class Timer;

// The game's button: press feedback by fading the colours of its images and texts (and of a second set of images),
// optionally by the named animations of a skeletal graphic; a click raises OnClick and plays the click sound. The
// fades count real time.
class AnimatedButton : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IPointerExitHandler {
public:
    AnimatedButton() = default;
    // A copy has the settings and the listeners set in its data; it sets itself up afresh when it wakes.
    AnimatedButton(const AnimatedButton&);

    // Raised by a click while the button is interactable.
    engine::ui::WidgetEvent<> OnClick;
    // Tint every image (text) under the button, its own included.
    bool AutoGetImages = false;
    bool AutoGetText = false;
    std::vector<engine::Ref<engine::ui::Image>> ColoredImages;
    std::vector<engine::Ref<engine::ui::Text>> ColoredText;
    engine::Color DefaultColor = engine::Color::White();
    engine::Color PressedColor = engine::Color::White();
    std::vector<engine::Ref<engine::ui::Image>> ColoredImagesSecondary;
    engine::Color DefaultColorSecondary = engine::Color::White();
    engine::Color PressedColorSecondary = engine::Color::White();
    // Duration of every colour fade.
    float ColorChangeSpeed = 0.5f;
    // Releasing the pointer returns to the released look; otherwise the pressed look stays.
    bool ReturnOnRelease = false;
    bool UseSkeletonAnimation = false;
    engine::Ref<engine::SkeletalGraphic> SkeletonView;
    std::string PressAnimationName;
    std::string ReleaseAnimationName;
    engine::Color DisableColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color DisableColorSecondary{0.5f, 0.5f, 0.5f, 1.0f};
    bool PlaySoundClick = true;

    bool interactable() const { return _run->interactable; }
    void interactable(bool value);

    // One-time set-up; runs when the component wakes, later calls do nothing.
    void Init();
    void SetPress();
    void SetRelease();
    // The look for the flag, which it does not store.
    void SetInteractable(bool value);
    // Back to the default look at once.
    void Reset();
    void SetColor(const engine::Color& color, const engine::Color& secondaryColor);
    void Drop();
    // The plain button's click.
    void Click();

    bool IsPressed() const { return _run->pressed; }

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;

    void Awake() override { Init(); }
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The tinted images and texts; then also the second set.
    void SetTintedColor(const engine::Color& color);
    void ApplyColors(const engine::Color& color, const engine::Color& secondaryColor);
    void FadeTo(const engine::Color& color, const engine::Color& secondaryColor);
    void StopFade();
    void PlayAnimation(const std::string& name);

    // What Init found and the button's current look.
    struct Run {
        std::vector<engine::Ref<engine::ui::Image>> images;
        std::vector<engine::Ref<engine::ui::Text>> texts;
        std::shared_ptr<Timer> showTimer;
        engine::Color startColor;
        engine::Color startColorSecondary;
        std::string startAnimation;
        bool interactable = true;
        bool initialized = false;
        std::string currentAnimation;
        bool pressed = false;
        engine::Ref<engine::ui::Button> button;
    };
    engine::RunTimeState<Run> _run;
};

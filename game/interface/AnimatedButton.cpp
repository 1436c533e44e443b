/*
 * Gives a button its pressed, released and disabled looks by tinting images and texts and playing
 * skeleton animations. Init gathers the tinted parts and hooks Click to the engine button; pointer
 * events then choose a look, and FadeTo blends towards its colours on a timer. One fade runs at a
 * time, held in showTimer, and each new look stops the previous one. The run-time state also
 * remembers whether the button is pressed and interactable, which OnEnable uses to restore the
 * look.
 */
#include "game/interface/AnimatedButton.h"

#include "engine/anim/SkeletalGraphic.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Timer.h"
#include "game/core/sound/SoundManager.h"
#include "game/interface/SwitchedOnComponents.h"

ENGINE_REGISTER_COMPONENT(AnimatedButton)

AnimatedButton::AnimatedButton(const AnimatedButton&) = default;

namespace {

// `to` + (`from` − `to`) × k, channel by channel.
engine::Color Toward(const engine::Color& to, const engine::Color& from, float k) {
    return {to.r + (from.r - to.r) * k, to.g + (from.g - to.g) * k, to.b + (from.b - to.b) * k,
            to.a + (from.a - to.a) * k};
}

}  // namespace

void AnimatedButton::Init() {
    // One setup per button keeps the click listener from being added twice.
    if (_run->initialized) return;
    engine::Node* node = GetNode();
    _run->images.clear();
    _run->texts.clear();
    if (AutoGetImages)
        for (engine::ui::Image* image : SwitchedOnComponents<engine::ui::Image>(*node))
            _run->images.emplace_back(image);
    // The hand-assigned images follow the found ones, so the first found image, if there is one,
    // supplies the start colour of a fade.
    _run->images.insert(_run->images.end(), ColoredImages.begin(), ColoredImages.end());
    if (AutoGetText)
        for (engine::ui::Text* text : SwitchedOnComponents<engine::ui::Text>(*node))
            _run->texts.emplace_back(text);
    _run->texts.insert(_run->texts.end(), ColoredText.begin(), ColoredText.end());
    SetTintedColor(DefaultColor);

    if (UseSkeletonAnimation) {
        if (!SkeletonView) {
            const auto graphics = SwitchedOnComponents<engine::SkeletalGraphic>(*node);
            if (!graphics.empty()) SkeletonView.Reset(graphics.front());
        }
        if (SkeletonView) {
            SkeletonView->Initialize(false);
            _run->startAnimation = SkeletonView->StartingAnimation();
            _run->currentAnimation = _run->startAnimation;
        }
    }

    if (!_run->button) {
        engine::ui::Button* button = node->GetComponent<engine::ui::Button>();
        if (!button) button = node->AddComponent<engine::ui::Button>();
        // The engine button's own transition is turned off so that it does not compete with the
        // tints set here.
        button->SetTransition(engine::ui::Selectable::Transition::None);
        // The listener holds a reference to test, so a click after this component is gone does
        // nothing.
        button->onClick.AddListener([self = engine::Ref<AnimatedButton>(this)] {
            if (self) self->Click();
        });
        _run->button.Reset(button);
    }
    _run->pressed = false;
    _run->initialized = true;
}

void AnimatedButton::interactable(bool value) {
    // Init has to come first, as the disabled colours reach only images and texts already
    // gathered.
    Init();
    _run->interactable = value;
    SetInteractable(value);
}

// ---- looks ----

void AnimatedButton::SetPress() {
    FadeTo(PressedColor, PressedColorSecondary);
    PlayAnimation(PressAnimationName);
    _run->pressed = true;
}

void AnimatedButton::SetRelease() {
    FadeTo(DefaultColor, DefaultColorSecondary);
    PlayAnimation(ReleaseAnimationName);
    _run->pressed = false;
}

void AnimatedButton::SetInteractable(bool value) {
    // Reset paints the default colour first, so the fade to the disabled look starts from there,
    // even if the button was pressed.
    Reset();
    if (!value) FadeTo(DisableColor, DisableColorSecondary);
}

void AnimatedButton::Reset() {
    StopFade();
    SetTintedColor(DefaultColor);
    if (SkeletonView) {
        SkeletonView->SetTimeScale(1.0f);
        if (!_run->startAnimation.empty()) SkeletonView->SetAnimation(0, _run->startAnimation, false);
    }
}

void AnimatedButton::SetColor(const engine::Color& color, const engine::Color& secondaryColor) {
    FadeTo(color, secondaryColor);
}

void AnimatedButton::Drop() {
    if (ReturnOnRelease) SetRelease();
}

void AnimatedButton::PlayAnimation(const std::string& name) {
    // An animation that is already the current one is not started again.
    if (!UseSkeletonAnimation || !SkeletonView || _run->currentAnimation == name) return;
    SkeletonView->SetAnimation(0, name, false);
    _run->currentAnimation = name;
}

void AnimatedButton::SetTintedColor(const engine::Color& color) {
    for (auto& image : _run->images)
        if (image) image->SetColor(color);
    for (auto& text : _run->texts)
        if (text) text->SetColor(color);
}

void AnimatedButton::ApplyColors(const engine::Color& color, const engine::Color& secondaryColor) {
    SetTintedColor(color);
    for (auto& image : ColoredImagesSecondary)
        if (image) image->SetColor(secondaryColor);
}

void AnimatedButton::FadeTo(const engine::Color& color, const engine::Color& secondaryColor) {
    // The old fade must stop before the colours are read, or its later ticks would overwrite the
    // new one. The new fade then starts from whatever colour the old one had reached.
    StopFade();
    // A button with nothing tinted never fades.
    const engine::ui::Graphic* first = !_run->images.empty()
                                           ? static_cast<const engine::ui::Graphic*>(_run->images.front().Get())
                                       : !_run->texts.empty() ? _run->texts.front().Get()
                                                              : nullptr;
    if (!first) return;
    // One start colour serves all tinted parts, so parts of differing colours join the first one's
    // as the fade begins.
    _run->startColor = first->GetColor();
    if (!ColoredImagesSecondary.empty() && ColoredImagesSecondary.front())
        _run->startColorSecondary = ColoredImagesSecondary.front()->GetColor();

    // A button that never woke gets no OnDestroy to stop its fade, so the fade checks that the button lives.
    const engine::Ref<AnimatedButton> self(this);
    auto timer = Timer::StartTimer(
        ColorChangeSpeed,
        [self, color, secondaryColor] {
            // The final call sets the exact target, whatever the last tick left.
            if (!self) return;
            self->ApplyColors(color, secondaryColor);
            self->_run->showTimer.reset();
        },
        true,
        [self, color, secondaryColor](float timeLeft) {
            if (!self) return;
            // k falls from 1 to 0 as time runs out. With a duration of 0.2 and 0.05 left it is
            // 0.25, so a channel going from 1 to 0.2 stands at 0.4.
            const float k = engine::Mathf::Clamp01(timeLeft / self->ColorChangeSpeed);
            self->ApplyColors(Toward(color, self->_run->startColor, k),
                              Toward(secondaryColor, self->_run->startColorSecondary, k));
        });
    // A timer that is already over is not kept, so showTimer does not hold a finished fade.
    if (timer->isActive()) _run->showTimer = std::move(timer);
}

void AnimatedButton::StopFade() {
    Timer::Stop(_run->showTimer);
    _run->showTimer.reset();
}

// ---- pointer and click ----

void AnimatedButton::OnPointerDown(engine::ui::PointerEventData&) {
    if (_run->interactable) SetPress();
}

void AnimatedButton::OnPointerUp(engine::ui::PointerEventData&) {
    if (!_run->interactable) return;
    // Without ReturnOnRelease the pressed colours stay after the pointer lifts, but the flag is
    // cleared, so the next OnEnable brings the released look.
    if (ReturnOnRelease) SetRelease();
    _run->pressed = false;
}

void AnimatedButton::OnPointerExit(engine::ui::PointerEventData&) {
    // Leaving the button clears the flag alone; the colours stay until another event changes them.
    _run->pressed = false;
}

void AnimatedButton::Click() {
    if (!_run->interactable) return;
    OnClick.Invoke();
    if (PlaySoundClick) Korvalde::SoundManager::PlayClick();
}

void AnimatedButton::OnEnable() {
    if (!_run->interactable) {
        // A button switched off while disabled must come back looking disabled, not in its default colours.
        Reset();
        // The colours are set directly instead of faded, so the default look painted by Reset does
        // not linger.
        ApplyColors(DisableColor, DisableColorSecondary);
        return;
    }
    if (_run->pressed)
        SetPress();
    else
        SetRelease();
}

void AnimatedButton::OnDestroy() {
    StopFade();
}

#include "game/interface/AnimatedButton.h"

#include "engine/anim/SkeletalGraphic.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/common/Timer.h"
#include "game/interface/SwitchedOnComponents.h"

ENGINE_REGISTER_COMPONENT(AnimatedButton)

namespace {

// `to` + (`from` − `to`) × k, channel by channel.
engine::Color Toward(const engine::Color& to, const engine::Color& from, float k) {
    return {to.r + (from.r - to.r) * k, to.g + (from.g - to.g) * k, to.b + (from.b - to.b) * k,
            to.a + (from.a - to.a) * k};
}

}  // namespace

AnimatedButton::AnimatedButton(const AnimatedButton& other)
    : Component(other),
      OnClick(other.OnClick),
      AutoGetImages(other.AutoGetImages),
      AutoGetText(other.AutoGetText),
      ColoredImages(other.ColoredImages),
      ColoredText(other.ColoredText),
      DefaultColor(other.DefaultColor),
      PressedColor(other.PressedColor),
      ColoredImagesSecondary(other.ColoredImagesSecondary),
      DefaultColorSecondary(other.DefaultColorSecondary),
      PressedColorSecondary(other.PressedColorSecondary),
      ColorChangeSpeed(other.ColorChangeSpeed),
      ReturnOnRelease(other.ReturnOnRelease),
      UseSkeletonAnimation(other.UseSkeletonAnimation),
      SkeletonView(other.SkeletonView),
      PressAnimationName(other.PressAnimationName),
      ReleaseAnimationName(other.ReleaseAnimationName),
      DisableColor(other.DisableColor),
      DisableColorSecondary(other.DisableColorSecondary),
      PlaySoundClick(other.PlaySoundClick) {}

void AnimatedButton::Init() {
    if (_initialized) return;
    engine::Node* node = GetNode();
    _images.clear();
    _texts.clear();
    if (AutoGetImages)
        for (engine::ui::Image* image : SwitchedOnComponents<engine::ui::Image>(*node))
            _images.emplace_back(image);
    _images.insert(_images.end(), ColoredImages.begin(), ColoredImages.end());
    if (AutoGetText)
        for (engine::ui::Text* text : SwitchedOnComponents<engine::ui::Text>(*node))
            _texts.emplace_back(text);
    _texts.insert(_texts.end(), ColoredText.begin(), ColoredText.end());
    SetTintedColor(DefaultColor);

    if (UseSkeletonAnimation) {
        if (!SkeletonView) {
            const auto graphics = SwitchedOnComponents<engine::SkeletalGraphic>(*node);
            if (!graphics.empty()) SkeletonView.Reset(graphics.front());
        }
        if (SkeletonView) {
            SkeletonView->Initialize(false);
            _startAnimation = SkeletonView->StartingAnimation();
            _currentAnimation = _startAnimation;
        }
    }

    if (!_button) {
        engine::ui::Button* button = node->GetComponent<engine::ui::Button>();
        if (!button) button = node->AddComponent<engine::ui::Button>();
        button->SetTransition(engine::ui::Selectable::Transition::None);
        button->onClick.AddListener([self = engine::Ref<AnimatedButton>(this)] {
            if (self) self->Click();
        });
        _button.Reset(button);
    }
    _pressed = false;
    _initialized = true;
}

void AnimatedButton::interactable(bool value) {
    Init();
    _interactable = value;
    SetInteractable(value);
}

// ---- looks ----

void AnimatedButton::SetPress() {
    FadeTo(PressedColor, PressedColorSecondary);
    PlayAnimation(PressAnimationName);
    _pressed = true;
}

void AnimatedButton::SetRelease() {
    FadeTo(DefaultColor, DefaultColorSecondary);
    PlayAnimation(ReleaseAnimationName);
    _pressed = false;
}

void AnimatedButton::SetInteractable(bool value) {
    Reset();
    if (!value) FadeTo(DisableColor, DisableColorSecondary);
}

void AnimatedButton::Reset() {
    StopFade();
    SetTintedColor(DefaultColor);
    if (SkeletonView) {
        SkeletonView->SetTimeScale(1.0f);
        if (!_startAnimation.empty()) SkeletonView->SetAnimation(0, _startAnimation, false);
    }
}

void AnimatedButton::SetColor(const engine::Color& color, const engine::Color& secondaryColor) {
    FadeTo(color, secondaryColor);
}

void AnimatedButton::Drop() {
    if (ReturnOnRelease) SetRelease();
}

void AnimatedButton::PlayAnimation(const std::string& name) {
    if (!UseSkeletonAnimation || !SkeletonView || _currentAnimation == name) return;
    SkeletonView->SetAnimation(0, name, false);
    _currentAnimation = name;
}

void AnimatedButton::SetTintedColor(const engine::Color& color) {
    for (auto& image : _images)
        if (image) image->SetColor(color);
    for (auto& text : _texts)
        if (text) text->SetColor(color);
}

void AnimatedButton::ApplyColors(const engine::Color& color, const engine::Color& secondaryColor) {
    SetTintedColor(color);
    for (auto& image : ColoredImagesSecondary)
        if (image) image->SetColor(secondaryColor);
}

void AnimatedButton::FadeTo(const engine::Color& color, const engine::Color& secondaryColor) {
    StopFade();
    // A button with nothing tinted never fades.
    const engine::ui::Graphic* first = !_images.empty() ? static_cast<const engine::ui::Graphic*>(_images.front().Get())
                                       : !_texts.empty() ? _texts.front().Get()
                                                         : nullptr;
    if (!first) return;
    _startColor = first->GetColor();
    if (!ColoredImagesSecondary.empty() && ColoredImagesSecondary.front())
        _startColorSecondary = ColoredImagesSecondary.front()->GetColor();

    // A button that never woke gets no OnDestroy to stop its fade, so the fade checks that the button lives.
    const engine::Ref<AnimatedButton> self(this);
    auto timer = Timer::StartTimer(
        ColorChangeSpeed,
        [self, color, secondaryColor] {
            if (!self) return;
            self->ApplyColors(color, secondaryColor);
            self->_showTimer->reset();
        },
        true,
        [self, color, secondaryColor](float timeLeft) {
            if (!self) return;
            const float k = engine::Mathf::Clamp01(timeLeft / self->ColorChangeSpeed);
            self->ApplyColors(Toward(color, self->_startColor, k),
                              Toward(secondaryColor, self->_startColorSecondary, k));
        });
    if (timer->isActive()) *_showTimer = std::move(timer);
}

void AnimatedButton::StopFade() {
    Timer::Stop(*_showTimer);
    _showTimer->reset();
}

// ---- pointer and click ----

void AnimatedButton::OnPointerDown(engine::ui::PointerEventData&) {
    if (_interactable) SetPress();
}

void AnimatedButton::OnPointerUp(engine::ui::PointerEventData&) {
    if (!_interactable) return;
    if (ReturnOnRelease) SetRelease();
    _pressed = false;
}

void AnimatedButton::OnPointerExit(engine::ui::PointerEventData&) {
    _pressed = false;
}

void AnimatedButton::Click() {
    if (!_interactable) return;
    OnClick.Invoke();
    if (PlaySoundClick) Korvalde::SoundManager::PlayClick();
}

void AnimatedButton::OnEnable() {
    if (!_interactable) {
        // A button switched off while disabled must come back looking disabled, not in its default colours.
        Reset();
        ApplyColors(DisableColor, DisableColorSecondary);
        return;
    }
    if (_pressed)
        SetPress();
    else
        SetRelease();
}

void AnimatedButton::OnDestroy() {
    StopFade();
}

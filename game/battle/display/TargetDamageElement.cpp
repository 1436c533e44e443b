/*
 * Drives one floating number from a world position whose height is tweened, a screen offset for
 * the shake and a text colour. Show resets these values, places the number once and starts a
 * single sequence; LateUpdate then calls Refresh to carry the tweened values to the screen. Init
 * has to run first, since it finds the text and transform and records the resting colour and size.
 * The node is switched off by Init and again when the sequence completes.
 */
#include "game/battle/display/TargetDamageElement.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/FloatingMarker.h"
#include "game/battle/match/WorldController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(TargetDamageElement)

namespace {

constexpr float kRise = 5.0f;
constexpr float kRiseSeconds = 2.0f;
constexpr float kShakeSeconds = 1.0f;
constexpr int kShakeVibrato = 15;
constexpr float kShakeRandomness = 90.0f;
constexpr float kFadeInSeconds = 0.2f;
constexpr float kHoldSeconds = 0.9f;
constexpr float kFadeOutSeconds = 0.9f;
constexpr float kMinScale = 0.7f;
constexpr float kScaleDistance = 1000.0f;

}  // namespace

void TargetDamageElement::Init() {
    _text->Reset(GetNode()->GetComponent<engine::ui::Text>());
    _myTransform->Reset(&engine::ui::RectTransform::Of(*GetNode()));
    // Colour and size are read once: at a later level start a number may stand faded out or enlarged.
    if (engine::ui::Text* text = _text->Get(); text && !*_prepared) {
        _prepared = true;
        _showColor = text->GetColor();
        _startTextSize = text->FontSize();
        _hideColor = FightUI::FloatingMarker::WithAlpha(_showColor, 0.0f);
    }
    GetNode()->SetActive(false);
}

void TargetDamageElement::Show(const std::string& text, const engine::Vector3& position, float scale) {
    // A reused number may still be running; its old sequence would go on writing the same height
    // and colour.
    _showSequence->Kill();
    engine::ui::Text* label = _text->Get();
    if (label) {
        label->SetText(text);
        label->SetColor(_hideColor);
    }
    _position = position;
    _scale = scale;
    _shaker = engine::Vector2(0.0f);
    // Placed before the node is switched on, so the number does not appear at its previous spot.
    Refresh();
    GetNode()->SetActive(true);

    const engine::Ref<engine::Object> self(this);
    const float top = position.y + kRise;
    *_showSequence = engine::Tweens::NewSequence(self);
    _showSequence->Append(engine::Tweens::To<float>(
        self, [this] { return _position->y; }, [this](float y) { _position->y = y; }, top, kRiseSeconds));
    // The shake grows with the excess over 1: a scale of 1.5 gives a strength of 15 across and 5
    // up.
    if (scale > 1.0f)
        _showSequence->Join(engine::Tweens::Shake(
            self, [this] { return *_shaker; }, [this](engine::Vector2 v) { _shaker = v; }, kShakeSeconds,
            engine::Vector2((scale - 1.0f) * 30.0f, (scale - 1.0f) * 10.0f), kShakeVibrato, kShakeRandomness, true));
    // Fade in, hold and fade out take 0.2 + 0.9 + 0.9 = 2 seconds, the same as the rise, so the
    // number vanishes as it reaches the top.
    if (label) {
        engine::Sequence colour = engine::Tweens::NewSequence(self);
        colour.Append(engine::UiTweens::Tint(label, _showColor, kFadeInSeconds));
        colour.AppendInterval(kHoldSeconds);
        colour.Append(engine::UiTweens::Tint(label, _hideColor, kFadeOutSeconds));
        _showSequence->Join(colour);
    }
    _showSequence->OnComplete([this] { GetNode()->SetActive(false); });
}

void TargetDamageElement::Refresh() {
    const float d = FightUI::FloatingMarker::DistanceFromPlayer(*_position);
    if (FightUI::FightUI* display = WorldController::FightUi.Get(); display && *_myTransform)
        (*_myTransform)->SetAnchoredPosition(display->GetScreenPosition(*_position) + *_shaker);
    if (engine::ui::Text* label = _text->Get()) label->SetFontSize(static_cast<int>(_startTextSize * _scale));
    // Shrinks with distance: 500 units give 0.85, and from 1000 on the scale stays at 0.7.
    FightUI::FloatingMarker::SetUniformScale(GetNode(), std::max(kMinScale, 1.0f - 0.3f * d / kScaleDistance));
}

void TargetDamageElement::LateUpdate() {
    Refresh();
}

/*
 * Keeps a number on screen in step with one amount, taken from the player's data or, for
 * Experience, from the battle statistics. Start subscribes to one of these sources and shows the
 * current amount at once. Later events go through Refresh, which tweens the shown value to the new
 * one. Two flags record which subscription was made, so that StopListening can undo it before a
 * new Start or on destruction.
 */
#include "game/battle/display/HungarUpperIndicator.h"

#include "engine/anim/Tweens.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/match/WorldController.h"
#include "game/shared/InfoWindow.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(HungarUpperIndicator)

void HungarUpperIndicator::CurrentValue(float value) {
    _currentValue = value;
    Set(value);
}

void HungarUpperIndicator::Set(float value) {
    if (Text) Text->SetText(engine::text::FormatNumber(value, "F0"));
}

void HungarUpperIndicator::Refresh(PlayerInfo::Param key, float value) {
    if (key != Key) return;
    // The tween stores each step in _currentValue, so a count cut short here resumes from the
    // number it had reached, without a jump.
    Stop();
    // Going from 100 to 104 takes 0.4 seconds; going from 100 to 500 would take 40 and is cut to
    // 1.
    const float duration = std::min(std::fabs(value - _currentValue) / 10.0f, 1.0f);
    *_counterTween = engine::Tweens::To<float>(
        engine::Ref<engine::Object>(this), [this] { return _currentValue; },
        [this](float shown) {
            _currentValue = shown;
            Set(shown);
        },
        value, duration);
    _counterTween->SetEase(engine::Ease::Linear);
}

void HungarUpperIndicator::Stop() {
    _counterTween->Kill();
    *_counterTween = engine::Tween();
}

// _currentValue keeps its old number, so the next Refresh counts from there and not from the value
// written here.
void HungarUpperIndicator::Stop(float value) {
    Stop();
    Set(value);
}

void HungarUpperIndicator::RefreshSize() {
    if (!Field || !Text) return;
    // Only the width follows the text: a preferred width of 50 with an Offset of 20 gives 70,
    // while the height stays as it is.
    Field->SetSizeDelta({Text->PreferredWidth() + Offset, Field->SizeDelta().y});
}

void HungarUpperIndicator::ShowInfo() {
    if (Key == PlayerInfo::Param::PremiumMoney)
        InfoWindow::ShowGoldStatic();
    else if (Key == PlayerInfo::Param::Money)
        InfoWindow::ShowSilverStatic();
}

void HungarUpperIndicator::Start() {
    // Drops an earlier subscription first, so running Start again does not leave two, even if Key
    // has changed in between.
    StopListening();
    float startValue = 0.0f;
    if (Key == PlayerInfo::Param::Experience) {
        DeathmatchStatistics::OnParamChanged.AddListener({this, &HungarUpperIndicator::OnScoreChanged});
        *_listensToScore = true;
        startValue = DeathmatchStatistics::GetValue(WorldController::PlayerMachine.Get(),
                                                    DeathmatchStatistics::StatParamType::Score);
    } else {
        PlayerInfo::OnParamChanged.AddListener({this, &HungarUpperIndicator::OnPlayerParamChanged});
        *_listensToPlayer = true;
        startValue = PlayerInfo::Get(Key);
    }
    CurrentValue(startValue);
}

void HungarUpperIndicator::OnPlayerParamChanged(PlayerInfo::Param key, float value) {
    Refresh(key, value);
}

void HungarUpperIndicator::OnScoreChanged(DeathmatchStatistics::StatParamType type, float value) {
    // Other statistics are ignored. The score is passed on under the Experience key because
    // Refresh compares against Key.
    if (type == DeathmatchStatistics::StatParamType::Score) Refresh(PlayerInfo::Param::Experience, value);
}

// The flags must be tested before they are cleared; calling this with no subscription does
// nothing.
void HungarUpperIndicator::StopListening() {
    if (*_listensToPlayer)
        PlayerInfo::OnParamChanged.RemoveListener({this, &HungarUpperIndicator::OnPlayerParamChanged});
    if (*_listensToScore)
        DeathmatchStatistics::OnParamChanged.RemoveListener({this, &HungarUpperIndicator::OnScoreChanged});
    *_listensToPlayer = false;
    *_listensToScore = false;
}

void HungarUpperIndicator::OnDestroy() {
    // The events are static and outlive this component, so a listener left behind would be called
    // on a destroyed object.
    StopListening();
}

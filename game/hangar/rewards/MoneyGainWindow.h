#pragma once

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/hangar/rewards/MoneyIcon.h"

#include <functional>
#include <memory>
#include <vector>

class IElementAnimator;
class Timer;

// The reward window: one grant shown big, with a glow, then counted down while a counter elsewhere counts up by
// the same amount. Each window destroys itself at the end of its hide, so every reward after a finished one makes
// a fresh window from "Prefab/MoneyGainWindow".
class MoneyGainWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/MoneyGainWindow";
    static constexpr const char* LightClip = "MoneyGainLight";

    MoneyGainWindow() = default;
    MoneyGainWindow(const MoneyGainWindow&) = default;

    engine::Ref<engine::ui::Image> BigIcon;
    engine::Ref<engine::ui::Image> SmallIcon;
    engine::Ref<engine::ui::Text> CountText;
    // The glow behind the big picture.
    engine::Ref<engine::ui::Image> Light;
    engine::Ref<engine::LegacyAnimation> LightAnimation;
    std::shared_ptr<const engine::Sprite> BlueLight;
    std::shared_ptr<const engine::Sprite> YellowLight;
    // The big picture of each currency when the caller gives none.
    std::vector<MoneyIcon> Defaults;

    // Presents a grant of `count` units. `additionCounter` (may be none) counts up from
    // `additionCounterStartValue` while the window counts down; `onComplete` (may be none) runs once the window
    // starts to hide; `bigIconSprite` (may be none) replaces the currency's default picture.
    static void ShowStatic(PlayerInfo::Param paramType, int count, std::function<void()> onComplete = {},
                           HungarUpperIndicator* additionCounter = nullptr, int additionCounterStartValue = 0,
                           std::shared_ptr<const engine::Sprite> bigIconSprite = nullptr);
    // The window on show or on its way out, or none.
    static MoneyGainWindow* Instance() { return instance.Get(); }

    void Hide();
    bool isActive() const { return *_isActive; }

    void Awake() override;
    void OnDestroy() override;

private:
    static MoneyGainWindow* Generate();
    void Show(PlayerInfo::Param paramType, int count, std::function<void()> onComplete,
              HungarUpperIndicator* additionCounter, int additionCounterStartValue,
              std::shared_ptr<const engine::Sprite> bigIconSprite);
    void StartLight();
    void StartCount();

    static inline engine::Ref<MoneyGainWindow> instance;

    IElementAnimator* Animator() const;

    engine::RunTimeState<engine::Ref<engine::Component>> _animator;
    engine::RunTimeState<engine::Sequence> _countSequence;
    engine::RunTimeState<std::shared_ptr<Timer>> _soundTimer;
    engine::RunTimeState<std::shared_ptr<Timer>> _countTimer;
    engine::RunTimeState<bool> _isActive;
    // The grant on show.
    engine::RunTimeState<PlayerInfo::Param> _param;
    engine::RunTimeState<int> _count;
    engine::RunTimeState<std::function<void()>> _onComplete;
    engine::RunTimeState<engine::Ref<HungarUpperIndicator>> _counter;
    engine::RunTimeState<int> _counterStart;
    // The count the sequence shows now.
    engine::RunTimeState<int> _shown;
};

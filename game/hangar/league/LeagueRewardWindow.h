#pragma once

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>

class IElementAnimator;

// The result of the past league week: a failure, a reward, or a reward with promotion. The reward is granted
// whether or not the window shows, since the server reports each week's result once.
class LeagueRewardWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/LeagueRewardWindow";
    static constexpr const char* FailClip = "LeagueRewardShowFail";
    static constexpr const char* UpClip = "LeagueRewardShowUp";

    LeagueRewardWindow() = default;
    LeagueRewardWindow(const LeagueRewardWindow&) = default;

    // The former league.
    engine::Ref<engine::ui::Image> leagueIcon;
    // The new league, revealed by the promotion clip.
    engine::Ref<engine::ui::Image> leagueIconNew;
    engine::Ref<engine::ui::Image> windowHead;
    engine::Ref<engine::Node> leagueFailText;
    engine::Ref<engine::Node> leagueRewards;
    engine::Ref<engine::Node> coinIcon;
    engine::Ref<engine::Node> crystalIcon;
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<engine::ui::Text> crystalText;
    engine::Ref<engine::LegacyAnimation> animation;
    std::shared_ptr<const engine::Sprite> headWon;
    std::shared_ptr<const engine::Sprite> headLose;

    // Grants the week's result (`league` is the league it led to, `reward` its row: 0 failed, 1 rewarded, 2
    // promoted) and, with `show`, presents it.
    static void ShowStatic(int32_t league, int32_t reward, int32_t lastLeague, bool show);
    static LeagueRewardWindow* Instance() { return instance.Get(); }

    // The close button.
    void Hide();

    void OnDestroy() override;

private:
    static LeagueRewardWindow* Generate();
    void Show(int32_t league, int32_t reward, int32_t lastLeague, bool show);
    engine::Sequence BuildSequence(int32_t reward, int32_t silver, int32_t crystals);
    void CountUp(engine::Sequence& sequence, engine::Node* icon, engine::ui::Text* text, int32_t sum);
    void Play(const char* clip, const char* sound);
    IElementAnimator* Animator() const;

    static inline engine::Ref<LeagueRewardWindow> instance;

    engine::RunTimeState<engine::Ref<engine::Component>> _animator;
    engine::RunTimeState<engine::Sequence> _showSequence;
};

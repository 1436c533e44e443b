#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/ElementAnimator.h"

#include <cstdint>
#include <memory>
#include <optional>

class GameController;
class GameStatsCounter;
class GameWonRewardField;
class GameWonWindowMedals;
namespace engine {
class Animator;
class Node;
namespace ui {
class Text;
}
}  // namespace engine

// The window that closes every battle: pays the match-end silver, shows the outcome, the statistics, the medals
// and the reward, and offers one ending (the plain reward, a rewarded video for five times it, or the premium
// player's doubled reward). Then the weekly league window shows the climb and the player goes back to the hangar.
// Everything here runs on real time: game time stands still from the moment the window shows.
class GameWonWindow : public ElementAnimator {
public:
    GameWonWindow() = default;
    GameWonWindow(const GameWonWindow&) = default;

    static constexpr const char* TemplateName = "Prefab/Game/Windows/GameWonWindow";

    // ---- set in the template ----
    engine::Ref<engine::Node> WonTitle;
    engine::Ref<engine::Node> LoseTitle;
    engine::Ref<GameWonWindowMedals> Medals;
    engine::Ref<GameWonRewardField> LeftReward;
    engine::Ref<GameWonRewardField> RightReward;
    engine::Ref<GameWonRewardField> PremiumReward;
    engine::Ref<engine::ui::Text> KillCount;
    engine::Ref<engine::ui::Text> DeathCount;
    engine::Ref<engine::ui::Text> AccuracyCount;
    engine::Ref<engine::ui::Text> SniperHitCount;
    engine::Ref<engine::Animator> TokenField;
    engine::Ref<engine::ui::Text> TokenCount;

    static inline engine::Ref<GameWonWindow> instance;
    // The outcome of the last opening; none before the first.
    static inline std::optional<bool> LastShown;

    // The one entry: computes the rewards and opens the window.
    static void ShowStatic(bool won, GameController* gameController);

    // ---- bound to the reward fields' buttons ----
    void GetPremium();
    void NoBonus();
    void WithBonus();
    // ---- the rewarded video's completion and close ----
    void AdShowed();
    void RewardVideoClosed();

    void Show() override;
    // Closes the window and hands over to the weekly league window, once per opening.
    void Hide() override;
    using ElementAnimator::Hide;

    // ---- the opening's state ----
    int32_t rewardMoney() const { return _run->rewardMoney; }
    int32_t rewardCrystal() const { return _run->rewardCrystal; }
    int32_t rewardExperience() const { return _run->rewardExperience; }
    bool missionRewardBonus() const { return _run->missionRewardBonus; }
    float missionRewardBonusValue() const { return _run->missionRewardBonusValue; }
    float adMoney() const { return _run->adMoney; }
    float adCrystal() const { return _run->adCrystal; }
    float adExp() const { return _run->adExp; }
    bool getReward() const { return _run->getReward; }
    bool rewardVideoShowed() const { return _run->rewardVideoShowed; }
    bool adRequest() const { return _run->adRequest; }
    float adRequestTime() const { return _run->adRequestTime; }
    // A final ending (plain, video granted, premium) has been taken.
    bool Ended() const { return _run->ended; }
    // The hand-over to the league window has run.
    bool HandedOver() const { return _run->hidden; }

    void Awake() override;
    void OnDestroy() override;

private:
    static GameWonWindow* FindOrCreate();
    void Open(bool won, GameController* gameController);
    void ShowWon();
    void ShowLose();
    void StartRewardAnimations();
    // The video offer: while a requested video has not answered, or the layer says one shows.
    bool VideoShowing() const;
    // Slides `chosen` to the window's centre and `other` off by `offset`, then hides after a second.
    void TakeReward(GameWonRewardField* chosen, GameWonRewardField* other, float offset);
    engine::Vector3 CentredPosition(const GameWonRewardField& field) const;
    void CentreField(GameWonRewardField* field) const;
    void StartBlur();

    struct Run {
        std::shared_ptr<::GameStatsCounter> gameStatsCounter;
        engine::Ref<GameController> gameController;
        int32_t rewardMoney = 0;
        int32_t rewardCrystal = 0;
        int32_t rewardExperience = 0;
        bool missionRewardBonus = false;
        float missionRewardBonusValue = 0.0f;
        float adMoney = 0.0f;
        float adCrystal = 0.0f;
        float adExp = 0.0f;
        bool getReward = false;
        bool rewardVideoShowed = false;
        bool adRequest = false;
        float adRequestTime = 0.0f;
        bool ended = false;
        bool videoPending = false;
        bool hidden = false;
        engine::Sequence ending;
    };
    engine::RunTimeState<Run> _run;
};

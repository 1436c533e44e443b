/*
 * Ends a battle: pays the result, shows the figures and leads on to the hangar. ShowStatic finds
 * or makes the window, and Open pays the rewards, registers what plays once the window is shown
 * and calls Show, which stops time and fills the fields. The player then leaves through NoBonus,
 * WithBonus or GetPremium, and these end in Hide, which passes through the league window to the
 * game controller. The flags and figures of one opening live in `_run`, which Open resets; they
 * keep a reward from being paid twice.
 */
#include "game/battle/display/GameWonWindow.h"

#include "game/battle/display/FindOrCreateWindow.h"

#include "engine/anim/Animator.h"
#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/render/BlurEffect.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/battle/display/GameWonRewardField.h"
#include "game/battle/display/GameWonWindowMedals.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/display/WeekLeagueWindow.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/GameStatsCounter.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeLocator.h"
#include "game/shared/AchivmentsManager.h"

#include <string>

ENGINE_REGISTER_COMPONENT(GameWonWindow)

namespace {

using Stat = GameStatsCounter::StatType;
using Score = DeathmatchStatistics::StatParamType;

// Flat silver for the result, paid on top of the share for the score.
constexpr float kWinReward = 100.0f;
constexpr float kLoseReward = 30.0f;
// Silver per score point at the match end.
constexpr float kScoreMoney = 0.1f;
// Multiples of the whole battle reward. The grants pay the factor less one, because the battle's
// own part is paid already. Show multiplies the field figures by a literal 5 and 2, so a change
// here has to be made there too.
constexpr float kVideoFactor = 5.0f;
constexpr float kPremiumFactor = 2.0f;
// Presses this soon after a video request are taken for the same tap while the video comes up.
constexpr float kVideoGuard = 2.0f;
// An ending by TakeReward lasts the slide plus the delay: 1.5 seconds from the choice to Hide.
constexpr float kSlideTime = 0.5f;
constexpr float kHideDelay = 1.0f;
constexpr float kSlideOff = 1200.0f;
constexpr float kTokenTime = 4.0f;
constexpr float kBlurSize = 2.5f;
// From this step on the first-visit tutorial is done and the video offer is made.
constexpr int32_t kVideoOfferStep = 13;

// Reads the live scoreboard, so the result differs before and after Open adds the mission's bonus
// score.
float PlayerScore() {
    return DeathmatchStatistics::GetValue(WorldController::PlayerMachine.Get(), Score::Score);
}

const Mission* CurrentMission() {
    const auto& missions = MissionData::Missions();
    const int32_t index = StaticData::CurrentMission;
    // An index outside the table means no mission, which Open treats as a bonus factor of 0.
    if (index < 0 || index >= static_cast<int32_t>(missions.size())) return nullptr;
    return &missions[static_cast<size_t>(index)];
}

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

std::string F0(float value) {
    return engine::text::FormatNumber(value, "F0");
}

}  // namespace

// ---- creation ----

GameWonWindow* GameWonWindow::FindOrCreate() {
    return FindOrCreateWindow(instance, TemplateName, "GameWonWindow");
}

void GameWonWindow::Awake() {
    instance = this;
    Init(false);
    InstantHide();
}

void GameWonWindow::OnDestroy() {
    // Another window may have registered itself meanwhile; its entry must survive this one's end.
    if (instance.Get() == this) instance = nullptr;
    _run->ending.Kill();
}

// ---- opening ----

void GameWonWindow::ShowStatic(bool won, GameController* gameController) {
    // Stored before the window is looked for, so the result is known even when no window can be
    // made.
    LastShown = won;
    engine::Log::Info(std::string("GameWonWindow: ") + (won ? "won" : "lost"));
    GameWonWindow* window = FindOrCreate();
    if (!window) {
        // Without a window the battle still has to end: straight on to the hangar.
        if (gameController) gameController->Hungar();
        return;
    }
    window->Open(won, gameController);
}

void GameWonWindow::Open(bool won, GameController* gameController) {
    // An ending left from an earlier opening would otherwise call Hide on the new run and close
    // the window early.
    _run->ending.Kill();
    *_run = Run{};
    Run& run = *_run;
    run.gameController.Reset(gameController);
    run.gameStatsCounter = GameController::GameStatsCounter;
    // Show dereferences the counters without a check, so a battle that has none gets an empty set.
    if (!run.gameStatsCounter) run.gameStatsCounter = std::make_shared<::GameStatsCounter>();
    ::GameStatsCounter& counters = *run.gameStatsCounter;

    if (!TutorialProgress::polygonActive) {
        // Paid into the player's silver at once, through the counters.
        counters.Add(Stat::MoneyGain, won ? kWinReward : kLoseReward);
        // A win with a score of 500 pays 100 + 50 = 150 silver.
        counters.Add(Stat::MoneyGain, PlayerScore() * kScoreMoney);
    }
    // Taken before the mission bonus, these are the figures the fields count up to first. Show
    // reads the totals again after the bonus for the second count.
    run.rewardMoney = static_cast<int32_t>(counters.GetStats(Stat::MoneyGain));
    run.rewardCrystal = static_cast<int32_t>(counters.GetStats(Stat::PremiunMoneyGain));
    run.rewardExperience = static_cast<int32_t>(PlayerScore());
    if (!TutorialProgress::polygonActive) {
        const Mission* mission = CurrentMission();
        run.missionRewardBonusValue = mission ? mission->BonusRewardCoef : 0.0f;
        if (run.missionRewardBonusValue != 0.0f) {
            run.missionRewardBonus = true;
            // With a coefficient of 0.5 a score of 500 brings 250 more experience and 25 more
            // silver. The flat silver for the result is not multiplied.
            const float bonus = PlayerScore() * run.missionRewardBonusValue;
            // The scoreboard pays the bonus score as experience.
            DeathmatchStatistics::AddValue(WorldController::PlayerMachine.Get(), Score::Score, bonus);
            counters.Add(Stat::MoneyGain, bonus * kScoreMoney);
        }
    }

    FightMedals::SendBattleAnalitic(won ? "win" : "lose");
    FightMedals::WriteMedalsToStat();

    run.adRequest = false;
    run.adRequestTime = engine::Time::UnscaledTime();
    // Both branches hand over their OnShow callback before Show starts the window's animation.
    if (won)
        ShowWon();
    else
        ShowLose();
    Show();
}

void GameWonWindow::ShowWon() {
    SetShown(WonTitle.Get(), true);
    SetShown(LoseTitle.Get(), false);
    const engine::Ref<GameWonWindow> self(this);
    // With `polygonActive` a win plays the reward animation but brings no token, statistics or
    // achievements.
    if (TutorialProgress::polygonActive) {
        OnShow([self] {
            if (GameWonWindow* window = self.Get()) window->StartRewardAnimations();
        });
        return;
    }
    // Added before the text is set, so the count shown includes the new token.
    PlayerInfo::Add(PlayerInfo::Param::DeathmatchToken, 1.0f);
    if (TokenCount) TokenCount->SetText(F0(PlayerInfo::Get(PlayerInfo::Param::DeathmatchToken)));
    OnShow([self] {
        GameWonWindow* window = self.Get();
        if (!window) return;
        if (engine::Animator* token = window->TokenField.Get()) token->Play("GameWonTokenShow2");
        // The token field plays its hide state four seconds after its show state. The window is
        // looked up again then, as it may have been destroyed.
        Timer::StartTimer(
            kTokenTime,
            [self] {
                if (GameWonWindow* shown = self.Get())
                    if (engine::Animator* token = shown->TokenField.Get()) token->Play("GameWonTokenHide2");
            },
            true);
        window->StartRewardAnimations();
    });
    // Show may advance the step later; this test sees the step the battle was played at.
    if (TutorialProgress::HungarStep() > 10)
        PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchWon, 1.0f);
    AchivmentsManager::RefreshAchivment(AchivmentsManager::AchivmentType::FirstBlood);
    // Asked only after a win without a single death.
    if (DeathmatchStatistics::GetValue(WorldController::PlayerMachine.Get(), Score::Death) == 0.0f)
        AchivmentsManager::RefreshAchivment(AchivmentsManager::AchivmentType::Immortal);
}

void GameWonWindow::ShowLose() {
    SetShown(WonTitle.Get(), false);
    SetShown(LoseTitle.Get(), true);
    const engine::Ref<GameWonWindow> self(this);
    OnShow([self] {
        if (GameWonWindow* window = self.Get()) window->StartRewardAnimations();
    });
}

void GameWonWindow::Show() {
    Run& run = *_run;
    // Scaled time stands still from here on, which is why the ending sequences run on real time
    // and the video guard uses unscaled time.
    engine::Time::SetTimeScale(0.0f);
    if (!TutorialProgress::polygonActive) {
        const int32_t step = TutorialProgress::HungarStep();
        // Advanced before the test for the video offer further down, which reads the step again
        // and so sees the new value.
        if (step == GameController::FirstBattleStep || step == GameController::TutorialBattleStep)
            TutorialProgress::StoreHungarStep(step + 1);
    }

    const ::GameStatsCounter& counters = *run.gameStatsCounter;
    // Totals after the mission bonus. The grants in AdShowed and GetPremium and the experience
    // passed on by Hide are worked out from these.
    run.adMoney = counters.GetStats(Stat::MoneyGain);
    run.adCrystal = counters.GetStats(Stat::PremiunMoneyGain);
    run.adExp = PlayerScore();

    // The grants pay silver and experience only, so every field's crystals end at what the battle brought.
    const float factor = run.missionRewardBonusValue + 1.0f;
    // The fields show whole numbers with the fraction cut off, while the grants use the uncut
    // values.
    const auto money = static_cast<int32_t>(run.adMoney);
    const auto crystal = static_cast<int32_t>(run.adCrystal);
    const auto experience = static_cast<int32_t>(run.adExp);
    const bool premium = StaticData::IsPremium();
    SetShown(PremiumReward ? PremiumReward->GetNode() : nullptr, premium);
    SetShown(LeftReward ? LeftReward->GetNode() : nullptr, !premium);
    SetShown(RightReward ? RightReward->GetNode() : nullptr, !premium);
    // Either the premium field or the left and right pair is filled. A reward of 150 silver that
    // the bonus raises to 175 counts 300 to 350 in the premium field, 150 to 175 on the left and
    // 750 to 875 on the right.
    if (premium) {
        if (PremiumReward)
            PremiumReward->Show(run.rewardMoney * 2, run.rewardCrystal, run.rewardExperience * 2,
                                run.missionRewardBonus, factor, money * 2, crystal, experience * 2);
    } else {
        if (LeftReward)
            LeftReward->Show(run.rewardMoney, run.rewardCrystal, run.rewardExperience, run.missionRewardBonus, factor,
                             money, crystal, experience);
        if (RightReward)
            RightReward->Show(run.rewardMoney * 5, run.rewardCrystal, run.rewardExperience * 5, run.missionRewardBonus,
                              factor, money * 5, crystal, experience * 5);
    }
    // Comes after the fields are switched on, since it overrides that: without a video offer the
    // right field goes and the left one takes the middle. A premium player has both hidden
    // already.
    if (TutorialProgress::polygonActive || TutorialProgress::HungarStep() < kVideoOfferStep) {
        SetShown(RightReward ? RightReward->GetNode() : nullptr, false);
        CentreField(LeftReward.Get());
    }

    if (KillCount) KillCount->SetText(F0(counters.GetStats(Stat::DuelTanksDestroyed)));
    if (DeathCount) DeathCount->SetText(F0(counters.GetStats(Stat::Deaths)));
    const float shots = counters.GetStats(Stat::ShootCount);
    const float hits = counters.GetStats(Stat::HitCount);
    // Guards the division: without a shot the accuracy shows as 0 and the lasting statistics stay
    // untouched. Three hits from four shots give 0.75.
    if (shots > 0.0f) {
        if (AccuracyCount) AccuracyCount->SetText(engine::text::FormatNumber(hits / shots, "P0"));
        PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::BulletShot, shots);
        PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::BulletHit, hits);
    } else if (AccuracyCount) {
        AccuracyCount->SetText(engine::text::FormatNumber(0.0f, "P0"));
    }
    if (SniperHitCount) SniperHitCount->SetText(F0(counters.GetStats(Stat::SniperDamage)));

    if (Medals) Medals->Show(FightMedals::GetMedalsCounter(), FightMedals::GetMedalsSprite());
    BotDifficulty::UpdateMatchHistory(static_cast<int>(counters.GetStats(Stat::DuelTanksDestroyed)),
                                      static_cast<int>(counters.GetStats(Stat::Deaths)));

    run.getReward = false;
    ElementAnimator::Show();
    StartBlur();
    if (TopPanel* top = TopPanel::instance.Get()) top->Hide();
    TopPanel::HideTimer();
}

void GameWonWindow::StartBlur() {
    // The callbacks hold the blur and a copy of the time, not the window, so they do not depend on
    // its lifetime.
    engine::Ref<engine::BlurEffect> blur(StaticController::CameraBlur());
    if (!blur) return;
    blur->SetBlurSize(0.0f);
    blur->SetEnabled(true);
    const float showTime = ShowTime;
    Timer::StartTimer(
        showTime,
        [blur] {
            // Sets the exact final size, whatever the last step of the ramp came to.
            if (engine::BlurEffect* b = blur.Get()) b->SetBlurSize(kBlurSize);
        },
        true,
        [blur, showTime](float left) {
            engine::BlurEffect* b = blur.Get();
            // `left` is the time remaining, so the blur grows as it falls: with a quarter left the
            // size is 0.75 * 2.5 = 1.875. The test on `showTime` avoids a division by zero.
            if (b && showTime > 0.0f) b->SetBlurSize((1.0f - left / showTime) * kBlurSize);
        });
}

void GameWonWindow::StartRewardAnimations() {
    // Follows the same choice as Show, so the animation runs on the fields filled there.
    if (StaticData::IsPremium()) {
        if (PremiumReward) PremiumReward->StartAnimation();
        return;
    }
    if (LeftReward) LeftReward->StartAnimation();
    if (RightReward) RightReward->StartAnimation();
}

// The window's own horizontal position in the local space of the field's parent. Counted through local positions,
// so that it holds while the window is grown from nothing.
engine::Vector3 GameWonWindow::CentredPosition(const GameWonRewardField& field) const {
    engine::Node* node = field.GetNode();
    float offset = 0.0f;
    // Sums the x of the parents between field and window; the field's own x is left out because it
    // is replaced. Parents at 300 and -50 give an offset of 250, so the field goes to -250. Plain
    // addition holds only while those parents are neither scaled nor rotated.
    for (engine::Node* parent = node->Parent(); parent && parent != GetNode(); parent = parent->Parent())
        offset += parent->LocalPosition().x;
    engine::Vector3 position = node->LocalPosition();
    position.x = -offset;
    return position;
}

void GameWonWindow::CentreField(GameWonRewardField* field) const {
    if (field) field->GetNode()->SetLocalPosition(CentredPosition(*field));
}

// ---- endings ----
// One final ending per opening: the plain reward, the granted video or the premium reward. A requested video keeps
// the choice taken until it answers; closed without a reward, it opens the choice again.

bool GameWonWindow::VideoShowing() const {
    // Covers the time between the request and the moment the layer reports a video on screen.
    if (_run->videoPending) return true;
    Korvalde::IKorvalde* layer = Korvalde::KorvaldeLocator::getPlugin();
    return layer && layer->IsRewardedVideoShowing();
}

void GameWonWindow::NoBonus() {
    Run& run = *_run;
    if (run.ended) return;
    if (run.getReward && !run.adRequest) return;
    // Within two seconds of a video request the press is ignored. Later it goes through even if
    // the video has not answered: after a request at 10.0, a press at 11.5 does nothing and one at
    // 12.0 takes the plain reward. Setting `ended` then shuts out a late grant.
    if (run.getReward && VideoShowing() && engine::Time::UnscaledTime() - run.adRequestTime < kVideoGuard) return;
    run.ended = true;
    run.getReward = true;
    // The battle's reward was paid during the battle and at the opening: nothing more to pay.
    TakeReward(LeftReward.Get(), RightReward.Get(), kSlideOff);
}

void GameWonWindow::WithBonus() {
    Run& run = *_run;
    // One request at a time. A video closed without a reward clears `videoPending`, and the player
    // may ask again.
    if (run.ended || run.videoPending) return;
    if (run.getReward && VideoShowing() && engine::Time::UnscaledTime() - run.adRequestTime < kVideoGuard) return;
    // The state is set before the video is requested, so an answer given during the call itself
    // already finds `videoPending` set. AdShowed would otherwise drop the grant.
    run.rewardVideoShowed = false;
    run.videoPending = true;
    run.adRequestTime = engine::Time::UnscaledTime();
    run.adRequest = true;
    run.getReward = true;
    const engine::Ref<GameWonWindow> self(this);
    Korvalde::KorvaldeLocator::getPlugin()->ShowRewardedVideoAd(
        [self] {
            if (GameWonWindow* window = self.Get()) window->AdShowed();
        },
        [self] {
            if (GameWonWindow* window = self.Get()) window->RewardVideoClosed();
        });
}

void GameWonWindow::AdShowed() {
    Run& run = *_run;
    // A grant that arrives after another ending was taken, or twice, pays nothing.
    if (run.ended || !run.videoPending) return;
    run.videoPending = false;
    run.ended = true;
    run.getReward = true;
    // Hide reads this to pass on doubled experience.
    run.rewardVideoShowed = true;
    // With the battle's own reward, five times it.
    PlayerInfo::Add(PlayerInfo::Param::Money, run.adMoney * (kVideoFactor - 1.0f));
    // In numbers, 750 experience brings 3000 more, 3750 in all, which is the final figure of the
    // right field.
    PlayerInfo::Add(PlayerInfo::Param::Experience, run.adExp * (kVideoFactor - 1.0f));
    // The mirror of NoBonus: the right field slides to the middle and the left one leaves to the
    // left.
    TakeReward(RightReward.Get(), LeftReward.Get(), -kSlideOff);
}

void GameWonWindow::RewardVideoClosed() {
    Run& run = *_run;
    // After a grant `ended` is set, so the close that follows changes nothing.
    if (run.ended || !run.videoPending) return;
    run.videoPending = false;
    // Frees the choice, so the plain reward or another video can be taken.
    if (!run.rewardVideoShowed) run.getReward = false;
}

void GameWonWindow::GetPremium() {
    Run& run = *_run;
    // `getReward` also stays set while a video is awaited, so premium cannot be taken on top of
    // it.
    if (run.ended || run.getReward) return;
    run.ended = true;
    run.getReward = true;
    // The battle's reward once more: doubled.
    PlayerInfo::Add(PlayerInfo::Param::Money, run.adMoney * (kPremiumFactor - 1.0f));
    // An `adExp` of 750 is paid once more, which makes the 1500 the premium field ends at.
    PlayerInfo::Add(PlayerInfo::Param::Experience, run.adExp * (kPremiumFactor - 1.0f));
    const engine::Ref<GameWonWindow> self(this);
    run.ending = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    // Nothing slides here, as the premium field stands alone; the window just waits a second
    // before it hides.
    run.ending.AppendInterval(kHideDelay)
        .AppendCallback([self] {
            if (GameWonWindow* window = self.Get()) window->Hide();
        })
        .SetUpdateMode(engine::UpdateMode::RealTime);
}

void GameWonWindow::TakeReward(GameWonRewardField* chosen, GameWonRewardField* other, float offset) {
    const engine::Ref<GameWonWindow> self(this);
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    if (chosen) {
        // The target is worked out when the ending starts, from where the field's parents stand at
        // that moment.
        sequence.Append(engine::NodeTweens::LocalMove(chosen->GetNode(), CentredPosition(*chosen), kSlideTime));
    } else {
        // Without a chosen field an empty interval keeps the timing, so the window still hides 1.5
        // seconds later.
        sequence.AppendInterval(kSlideTime);
    }
    if (other) {
        engine::Node* node = other->GetNode();
        // Joined to the step above, so both fields move together. The offset is added to the
        // field's current place: from x 300 with 1200 it goes to 1500.
        sequence.Join(engine::NodeTweens::LocalMove(node, node->LocalPosition() + engine::Vector3{offset, 0.0f, 0.0f},
                                                    kSlideTime));
    }
    sequence.AppendInterval(kHideDelay).AppendCallback([self] {
        if (GameWonWindow* window = self.Get()) window->Hide();
    });
    sequence.SetUpdateMode(engine::UpdateMode::RealTime);
    // Kept in the run so that a new opening or the window's destruction can stop it before it
    // calls Hide.
    _run->ending = sequence;
}

void GameWonWindow::Hide() {
    Run& run = *_run;
    // Hides once per opening, so the league window and the way to the hangar are not started
    // twice.
    if (run.hidden) return;
    run.hidden = true;
    DataBasePing::ForceCheck();
    // A granted video and premium both double the experience given to the league window: 750
    // becomes 1500.
    const float expGain = run.rewardVideoShowed || StaticData::IsPremium() ? run.adExp * 2.0f : run.adExp;
    // Copied into the callbacks, which run after the window has hidden and must not rely on
    // `_run`.
    const engine::Ref<GameController> controller = run.gameController;
    // The steps are chained, not started together: the window hides, then the league window shows,
    // and its own callback leads to the hangar. If the controller is gone by then, nothing more
    // happens.
    ElementAnimator::Hide([expGain, controller] {
        FightUI::WeekLeagueWindow::Show(expGain, [controller] {
            if (GameController* gameController = controller.Get()) gameController->Hungar();
        });
    });
}

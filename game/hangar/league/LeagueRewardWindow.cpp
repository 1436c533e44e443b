/*
 * Grants the result of a league week and, on request, presents it as a timed sequence. ShowStatic
 * is the way in: Generate finds or creates the window, Show grants the rewards, and BuildSequence
 * composes the presentation from CountUp and Play steps. When no window can be had, ShowStatic
 * grants the rewards itself, and in both cases it saves afterwards. The sequence is built paused
 * and starts when the animator reports the window shown, or at once when there is no animator.
 */
#include "game/hangar/league/LeagueRewardWindow.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Resources.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/ServerLeague.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/tables/LeagueList.h"
#include "game/interface/IElementAnimator.h"

#include <cmath>
#include <string>

ENGINE_REGISTER_COMPONENT(LeagueRewardWindow)

namespace {

constexpr float kFirstPause = 1.0f;
constexpr float kIconGrowTime = 0.3f;
constexpr float kCountTime = 0.5f;
constexpr float kPromotionPause = 0.5f;
constexpr float kFailPause = 2.0f;

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// Tries the live window, then one in the scene, then a copy of the template. Only the copy gets an
// animator stored, which later decides how Show and Hide work. Returns null when the template
// cannot be instantiated or holds no such component.
LeagueRewardWindow* LeagueRewardWindow::Generate() {
    if (instance) return instance.Get();
    // A window placed in the scene shows by activation, as it stands.
    if (auto* inScene = engine::FindObjectOfType<LeagueRewardWindow>(true)) {
        instance.Reset(inScene);
        return inScene;
    }
    engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName);
    auto* window = copy ? copy->GetComponentInChildren<LeagueRewardWindow>(true) : nullptr;
    if (!window) return nullptr;
    instance.Reset(window);
    auto* animator = window->GetNode()->GetComponent<IElementAnimator>();
    // IElementAnimator is kept as its Component side, because the reference holds engine objects;
    // Animator() casts it back. A missing animator leaves the reference empty.
    window->_animator = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(animator));
    if (animator) {
        animator->Init(false);
        // A template stands shown; the first show must run its animation before the sequence starts.
        animator->InstantHide();
    }
    return window;
}

void LeagueRewardWindow::ShowStatic(int32_t league, int32_t reward, int32_t lastLeague, bool show) {
    // Exactly one branch grants: Show does it for a window, the loop below when there is none.
    // Granting in both would pay the week twice.
    if (LeagueRewardWindow* window = Generate()) {
        window->Show(league, reward, lastLeague, show);
    } else {
        for (const Price& price : ServerLeague::ResultRewards(league, reward))
            PlayerInfo::Add(price);
    }
    // A reward that is granted but lost by a crash before the next save would never come again: the server
    // reports each week's result once.
    StaticData::Save();
}

IElementAnimator* LeagueRewardWindow::Animator() const {
    return dynamic_cast<IElementAnimator*>(_animator->Get());
}

void LeagueRewardWindow::Show(int32_t league, int32_t reward, int32_t lastLeague, bool show) {
    // A sequence left from an earlier Show would go on changing the same icons and texts.
    _showSequence->Kill();
    if (leagueIcon) leagueIcon->SetSprite(LeagueList::GetLeague(lastLeague).Icon);
    if (leagueIconNew) {
        leagueIconNew->SetSprite(LeagueList::GetLeague(league).Icon);
        // Stays hidden unless the promotion step of the sequence reveals it.
        SetShown(leagueIconNew->GetNode(), false);
    }

    int32_t silver = 0;
    int32_t crystals = 0;
    // Everything is granted here, before any presentation, so closing the window early costs the
    // player nothing. The sums only feed the counters: silver entries of 300 and 200 are counted
    // up as one 500, while other kinds are granted without a counter.
    for (const Price& price : ServerLeague::ResultRewards(league, reward)) {
        PlayerInfo::Add(price);
        if (price.Type == PlayerInfo::Param::Money) silver += static_cast<int32_t>(price.Value);
        if (price.Type == PlayerInfo::Param::PremiumMoney) crystals += static_cast<int32_t>(price.Value);
    }
    // Comes after the grant, so a result that is not presented is still paid.
    if (!show) {
        GetNode()->SetActive(false);
        return;
    }

    *_showSequence = BuildSequence(reward, silver, crystals);
    // Held back so that the opening pause does not run out while the window is still appearing.
    _showSequence->Pause();
    // The animator may call back after the window is destroyed; the reference makes that call do
    // nothing.
    engine::Ref<LeagueRewardWindow> self(this);
    auto start = [self] {
        if (self) self->_showSequence->Play();
    };
    if (IElementAnimator* animator = Animator()) {
        // Registered before Show, so an animator that finishes at once still starts the sequence.
        animator->OnShow(start);
        animator->Show();
    } else {
        GetNode()->SetActive(true);
        start();
    }
}

engine::Sequence LeagueRewardWindow::BuildSequence(int32_t reward, int32_t silver, int32_t crystals) {
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    // Steps run one after another. With both sums above zero and all fields set, the pause ends at
    // 1.0 second, silver is done at 1.8 and crystals at 2.6; a promotion then plays its clip at
    // 3.1. A demotion plays its clip at 2.0.
    if (reward != ServerLeague::Demoted) {
        if (windowHead) windowHead->SetSprite(headWon);
        SetShown(leagueRewards.Get(), true);
        SetShown(leagueFailText.Get(), false);
        if (crystalIcon) crystalIcon->SetLocalScale(engine::Vec3::Zero);
        sequence.AppendInterval(kFirstPause);
        CountUp(sequence, coinIcon.Get(), coinText.Get(), silver);
        CountUp(sequence, crystalIcon.Get(), crystalText.Get(), crystals);
        if (reward == ServerLeague::Promoted)
            sequence.AppendInterval(kPromotionPause).AppendCallback([this] {
                Play(UpClip, "level_up_window");
                // Our clips carry timing only, so the new league that the clip reveals is shown here.
                if (leagueIconNew) SetShown(leagueIconNew->GetNode(), true);
            });
    } else {
        SetShown(leagueRewards.Get(), false);
        SetShown(leagueFailText.Get(), true);
        sequence.AppendInterval(kFailPause).AppendCallback([this] { Play(FailClip, "league_defeat"); });
        if (windowHead) windowHead->SetSprite(headLose);
    }
    return sequence;
}

void LeagueRewardWindow::CountUp(engine::Sequence& sequence, engine::Node* icon, engine::ui::Text* text, int32_t sum) {
    // Nothing to count: the icon is hidden and no step is added, so the next counter moves up in
    // time.
    if (sum <= 0) {
        SetShown(icon, false);
        return;
    }
    if (icon) {
        icon->SetLocalScale(engine::Vec3::Zero);
        icon->SetActive(true);
        sequence.Append(engine::NodeTweens::Scale(icon, 1.0f, kIconGrowTime));
    }
    if (!text) return;
    // Set while the sequence is being built, so the counter reads 0 until its turn comes.
    text->SetText("0");
    engine::Ref<engine::ui::Text> shown(text);
    // Shared by the getter and the setter, which run long after this method has returned.
    auto value = std::make_shared<float>(0.0f);
    sequence.Append(engine::Tweens::To<float>(
        engine::Ref<engine::Object>(this), [value] { return *value; },
        [value, shown](float x) {
            *value = x;
            // Rounded to whole numbers, so an intermediate 249.6 shows as 250.
            if (shown) shown->SetText(std::to_string(static_cast<int64_t>(std::lround(x))));
        },
        static_cast<float>(sum), kCountTime));
}

void LeagueRewardWindow::Play(const char* clip, const char* sound) {
    if (animation) animation->Play(clip);
    Korvalde::SoundManager::Play(sound, false);
}

void LeagueRewardWindow::Hide() {
    // Without this, the remaining steps could still play a clip and its sound after the window was
    // closed.
    _showSequence->Kill();
    if (IElementAnimator* animator = Animator())
        animator->Hide(nullptr);
    else
        GetNode()->SetActive(false);
}

void LeagueRewardWindow::OnDestroy() {
    // Only the registered window clears the slot, so another instance being destroyed leaves it
    // alone.
    if (instance.Get() == this) instance.Reset();
}

/*
 * Pays for a new level and leads the player through its pages, one NextStep call at a time. Init
 * comes first and collects a CanvasGroup for each part; Show then runs for each level, reads the
 * level that the caller has already raised, fills the pages and saves. A page's active flag means
 * it still waits to be shown: NextStep takes the first such page, clears the flag through Showed,
 * and closes the popup when none is left. Pages appear and vanish by alpha and scale, while their
 * nodes stay active.
 */
#include "game/hangar/levelups/LevelUpWindow.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/player/StaticData.h"
#include "game/core/sound/SoundManager.h"
#include "game/hangar/levelups/LevelUpWindowMaps.h"
#include "game/hangar/levelups/LevelUpWindowRewardsField.h"
#include "game/hangar/levelups/LevelUpWindowTanks.h"
#include "game/hangar/levelups/LevelUpWindowTechnologies.h"
#include "game/hangar/levelups/TopBarRefresh.h"

#include <string>

ENGINE_REGISTER_COMPONENT(LevelUpWindow)

namespace {

constexpr float kStepTime = 0.2f;

// Adds the group when the node has none, so a page needs no prepared CanvasGroup to be faded.
engine::ui::CanvasGroup* GroupOf(engine::Node* node) {
    if (!node) return nullptr;
    auto* group = node->GetComponent<engine::ui::CanvasGroup>();
    return group ? group : node->AddComponent<engine::ui::CanvasGroup>();
}

void SetAlpha(engine::ui::CanvasGroup* group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

void SetScale(engine::ui::CanvasGroup* group, float scale) {
    if (group) group->GetNode()->SetLocalScale(engine::Vector3(scale));
}

}  // namespace

void LevelUpWindow::Init(bool callCallbackAfterAnimation_) {
    BasePopup::Init(callCallbackAfterAnimation_);
    // The order must match the Part enum, whose values index _groups; a missing part leaves its
    // group empty.
    const std::array<engine::Node*, 5> parts{lightAnimation ? lightAnimation->GetNode() : nullptr,
                                             rewards ? rewards->GetNode() : nullptr,
                                             technologies ? technologies->GetNode() : nullptr,
                                             tanks ? tanks->GetNode() : nullptr, maps ? maps->GetNode() : nullptr};
    for (size_t i = 0; i < parts.size(); ++i) {
        _groups[i].Reset(GroupOf(parts[i]));
        if (parts[i]) parts[i]->SetActive(true);
    }
}

void LevelUpWindow::Show(std::function<void()> onHidden) {
    OnHide(std::move(onHidden));
    Show();
}

void LevelUpWindow::Show() {
    // A fade left from the previous level would go on changing the alphas and scales set below.
    stepSequence->Kill();
    const int32_t level = StaticData::PlayerParams.Level;
    if (levelText) levelText->SetText(std::to_string(level));
    RefreshHangarTopBar();

    SetAlpha(Group(Light), 1.0f);
    SetScale(Group(Light), 1.0f);
    // This call pays the reward, so Show must run once per level. The save further down then
    // stores the payment together with the new level.
    if (rewards) rewards->Init(level);
    SetScale(Group(Rewards), 0.0f);
    SetAlpha(Group(Rewards), 1.0f);
    if (technologies) technologies->Init(level);
    if (tanks) tanks->Init(level);
    if (maps) maps->Init(level);
    for (Part page : {Technologies, Tanks, Maps})
        SetAlpha(Group(page), 0.0f);

    OnShow([this] {
        if (MainShowAnimator) MainShowAnimator->GetNode()->SetLocalScale(engine::Vec3::One);
        if (lightAnimation) lightAnimation->Play();
    });
    BasePopup::Show();
    StaticData::Save();
    Korvalde::SoundManager::Play("level_up_window", false);
}

bool LevelUpWindow::Visible(Part part) const {
    const engine::ui::CanvasGroup* group = Group(part);
    return group && group->Alpha() > 0.0f;
}

engine::Sequence LevelUpWindow::NewStep() {
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    sequence.SetUpdateMode(engine::UpdateMode::RealTime);
    return sequence;
}

void LevelUpWindow::NextStep() {
    // A tap during a fade finishes it first. A page that fades in second still has alpha 0 during
    // the first 0.2 s, so Visible would otherwise miss it and the wrong page would be faded out.
    if (stepSequence->IsActive()) stepSequence->Complete();
    auto fade = [this](Part part, float alpha) { return engine::UiTweens::Fade(Group(part), alpha, kStepTime); };
    engine::Sequence step = NewStep();
    // Fades out whichever page shows now: the one before, or the light and the reward page.
    auto fadeOutCurrent = [&](std::initializer_list<Part> before) {
        for (Part page : before)
            if (Visible(page)) {
                step.Join(fade(page, 0.0f));
                return;
            }
        // None of the earlier pages is visible, so the light and the reward are still on screen.
        step.Join(fade(Light, 0.0f));
        step.Join(fade(Rewards, 0.0f));
    };
    // A level with a reward and tanks, but no technologies or maps, takes three taps: reward,
    // tanks, close.
    if (rewards && rewards->Active()) {
        if (Group(Light)) step.Join(engine::NodeTweens::Scale(Group(Light)->GetNode(), 0.5f, kStepTime));
        if (Group(Rewards)) step.Join(engine::NodeTweens::Scale(Group(Rewards)->GetNode(), 1.0f, kStepTime));
        rewards->Showed();
    } else if (technologies && technologies->Active()) {
        fadeOutCurrent({});
        // Appended, not joined, so the page comes in only after the old one has gone, 0.4 s in
        // all.
        step.Append(fade(Technologies, 1.0f));
        technologies->Showed();
    } else if (tanks && tanks->Active()) {
        fadeOutCurrent({Technologies});
        step.Append(fade(Tanks, 1.0f));
        tanks->Showed();
    } else if (maps && maps->Active()) {
        fadeOutCurrent({Technologies, Tanks});
        step.Append(fade(Maps, 1.0f));
        maps->Showed();
    } else {
        step.Kill();
        BasePopup::Hide(nullptr);
        return;
    }
    *stepSequence = step;
}

// Closing early skips the remaining pages but loses no reward, since Show has already paid it.
void LevelUpWindow::Hide() {
    BasePopup::Hide(nullptr);
}

/*
 * Shows a reward label that follows a point in the world. Show fills the texts, makes the label
 * transparent and starts a sequence that changes the stored world position and the alpha;
 * FixedUpdate separately projects that position to the screen and scales the node by the distance
 * to the player. The two halves meet in the run state, where `shown` tells FixedUpdate whether
 * there is anything to place. Show calls Init itself if nobody has done so.
 */
#include "game/battle/display/TargetMessageReward.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Localizator.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(FightUI::TargetMessageReward)

namespace FightUI {

namespace {

constexpr float kFadeIn = 0.1f;
constexpr float kHold = 1.2f;
constexpr float kFadeOut = 0.7f;

}  // namespace

// Falls linearly with distance: 0 gives 1, 500 gives 0.85, and 1000 or more gives 0.7.
float TargetMessageReward::ScaleFor(float distance) {
    return std::clamp(1.0f - distance / 1000.0f * 0.3f, 0.7f, 1.0f);
}

void TargetMessageReward::Init() {
    // Has to be read before SetAlpha first recolours the text, or a faded colour would be kept as
    // the resting one.
    if (HeadText) _run->showColor = HeadText->GetColor();
    _run->initialized = true;
    GetNode()->SetActive(false);
}

void TargetMessageReward::SetAlpha(float alpha) {
    auto fade = [alpha, this](engine::ui::Graphic* graphic) {
        if (!graphic) return;
        engine::Color color = _run->showColor;
        // Scales the recorded colour, not the current one, so repeated calls do not build up: a
        // recorded alpha of 0.8 at half fade gives 0.4. Icons take the heading's colour too.
        color.a *= alpha;
        graphic->SetColor(color);
    };
    fade(HeadText.Get());
    for (const TargetMessageRewardField& field : Fields) {
        fade(field.Text.Get());
        fade(field.Icon.Get());
    }
}

void TargetMessageReward::Show(const engine::Vector3& worldPosition, const std::vector<Price>& rewards) {
    Run& run = *_run;
    if (!run.initialized) Init();
    // Stops the previous run, which would otherwise keep lifting and fading the label under its
    // new content.
    run.sequence.Kill();
    run.worldPosition = worldPosition;
    if (HeadText) HeadText->SetText(Localizator::s("Destroyed"));
    for (const TargetMessageRewardField& field : Fields) {
        // Several prices of one currency are summed into its field; a field with nothing to show
        // is hidden.
        float amount = 0.0f;
        for (const Price& price : rewards)
            if (price.Type == field.Param) amount += price.Value;
        if (field.Object) field.Object->SetActive(amount > 0.0f);
        if (field.Text) field.Text->SetText(engine::text::FormatNumber(amount, "F0"));
    }
    GetNode()->SetActive(true);
    run.shown = true;
    SetAlpha(0.0f);
    const engine::Ref<TargetMessageReward> self(this);
    const engine::Ref<engine::Object> owner(this);
    engine::Sequence sequence = engine::Tweens::NewSequence(owner);
    // Each step lifts the label by the rise's current value, so it climbs faster as it goes.
    sequence.Append(engine::Tweens::To<float>(
        owner, [] { return 0.0f; },
        [self](float rise) {
            // `RiseTo` is therefore the size of the final step, not the height of the whole climb.
            if (TargetMessageReward* label = self.Get()) label->_run->worldPosition.y += rise;
        },
        RiseTo, RiseTime));
    auto alpha = [owner, self](float from, float to, float time) {
        return engine::Tweens::To<float>(
            owner, [from] { return from; },
            [self](float a) {
                if (TargetMessageReward* label = self.Get()) label->SetAlpha(a);
            },
            to, time);
    };
    sequence.Insert(0.0f, alpha(0.0f, 1.0f, kFadeIn));
    // The fade out starts at 0.1 + 1.2 = 1.3 seconds and lasts 0.7, so it ends together with the
    // 2-second rise.
    sequence.Insert(kFadeIn + kHold, alpha(1.0f, 0.0f, kFadeOut));
    sequence.OnComplete([self] {
        TargetMessageReward* label = self.Get();
        if (!label) return;
        label->_run->shown = false;
        label->GetNode()->SetActive(false);
    });
    run.sequence = sequence;
}

void TargetMessageReward::FixedUpdate() {
    Run& run = *_run;
    FightUI* display = FightUI::instance.Get();
    if (!run.initialized || !run.shown || !display) return;
    const engine::Vector2 screen = display->GetScreenPosition(run.worldPosition);
    GetNode()->SetPosition({screen.x, screen.y, 0.0f});
    // Without a player's tank the distance stays 0 and the label is drawn at full size.
    float distance = 0.0f;
    if (MapActiveObject* player = WorldController::PlayerMachine.Get())
        distance = engine::Vec3::Distance(player->position(), run.worldPosition);
    const float scale = ScaleFor(distance);
    GetNode()->SetLocalScale({scale, scale, scale});
}

}  // namespace FightUI

/*
 * Turns the direction of a hit into flashes of at most two screen edges, one of the top and bottom
 * pair and one of the left and right pair. The static entries fetch the one shared instance,
 * creating it on demand, and measure the direction against the axes of the camera that Init
 * stored. Each edge has its own tween, so a new hit restarts the edges it touches and leaves the
 * others to finish fading.
 */
#include "game/battle/display/HitWarning.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/FloatingMarker.h"
#include "game/battle/persistent/StaticController.h"

#include <glm/glm.hpp>

ENGINE_REGISTER_COMPONENT(FightUI::HitWarning)

namespace FightUI {

namespace {

// One flash lasts 0.13 + 0.22 + 0.35 = 0.70 seconds in all.
constexpr float kFadeInSeconds = 0.13f;
constexpr float kHoldSeconds = 0.22f;
constexpr float kFadeOutSeconds = 0.35f;

}  // namespace

void HitWarning::Awake() {
    // The first warning to wake becomes the shared one; a further one neither replaces it nor runs
    // Init.
    if (!instance) {
        instance.Reset(this);
        Init();
    }
}

void HitWarning::OnDestroy() {
    // The check keeps the shared reference intact when a different warning is destroyed.
    if (instance.Get() == this) instance.Reset();
}

HitWarning* HitWarning::Instance() {
    if (!instance) {
        engine::Node* node = engine::Resources::Get().Instantiate(TemplatePath, FightUI::MainTransform());
        HitWarning* made = node ? node->GetComponent<HitWarning>() : nullptr;
        // If Awake has already registered the new warning, the two pointers match and Init is not
        // run a second time.
        if (made && instance.Get() != made) {
            instance.Reset(made);
            made->Init();
        }
    }
    return instance.Get();
}

void HitWarning::Init() {
    // Running tints must end before the edges are hidden, or they would go on writing their own
    // colours.
    for (auto* tween : {&topTween, &bottomTween, &leftTween, &rightTween})
        (*tween)->Kill();
    for (const auto* edge : {&top, &bottom, &left, &right})
        if (*edge) (*edge)->SetColor(hideColor);
    engine::Camera* camera = StaticController::Camera();
    cameraTransform->Reset(camera ? camera->GetNode() : nullptr);
}

void HitWarning::ShowHitByDirection(const engine::Vector3& direction) {
    if (HitWarning* warning = Instance()) warning->ShowByDirection(direction);
}

void HitWarning::ShowHitByPoint(const engine::Vector3& point) {
    HitWarning* warning = Instance();
    if (!warning) return;
    const engine::Node* camera = warning->cameraTransform->Get();
    // Camera minus point runs from the hit towards the camera, which is the direction of travel
    // that ShowByDirection expects.
    if (camera) warning->ShowByDirection(camera->Position() - point);
}

// A shot from ahead travels against the camera's forward axis, so a negative f lights the top; one
// travelling to the right came from the left, so a positive r lights the left. For f = -0.6 and r
// = 0.8 the top flashes at 0.6 and the left at 0.8. A product of exactly zero lights neither edge
// of its pair.
void HitWarning::ShowByDirection(const engine::Vector3& direction) {
    const engine::Node* camera = cameraTransform->Get();
    if (!camera) return;
    const float f = glm::dot(camera->Forward(), direction);
    const float r = glm::dot(camera->Right(), direction);
    if (f < 0.0f)
        Flash(top.Get(), *topTween, -f);
    else if (f > 0.0f)
        Flash(bottom.Get(), *bottomTween, f);
    if (r > 0.0f)
        Flash(left.Get(), *leftTween, r);
    else if (r < 0.0f)
        Flash(right.Get(), *rightTween, -r);
}

void HitWarning::Flash(engine::ui::Image* edge, engine::Sequence& tween, float strength) {
    // The earlier flash is stopped first, so that two sequences never tint the same edge at once.
    tween.Kill();
    if (!edge) return;
    tween = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    tween.Append(engine::UiTweens::Tint(edge, FloatingMarker::WithAlpha(showColor, strength), kFadeInSeconds));
    tween.AppendInterval(kHoldSeconds);
    tween.Append(engine::UiTweens::Tint(edge, hideColor, kFadeOutSeconds));
}

}  // namespace FightUI

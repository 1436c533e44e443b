/*
 * Offers to lower the graphics settings when the average frame rate is low, and carries this out
 * in timed steps. Init creates the frame rate checker that isFpsLow reads, so it must run before
 * Show can offer anything. Action switches the panel to its progress look and starts two routines:
 * one animates the dots, the other lowers settings and finally hides the panel. Hiding the panel's
 * node is also what ends the dots.
 */
#include "game/tutorials/TutorialGraphicsOptimize.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/interface/AnimatedButton.h"
#include "game/shared/QualityWindow.h"
#include "game/tutorials/FPSChecker.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(TutorialGraphicsOptimize)

namespace {

using Type = QualityWindow::QualityType;

void SetShown(engine::Component* component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

struct Settings {
    int32_t resolution, texture, distance, shadowResolution, shadowDistance;
};

Settings Read() {
    return {QualityWindow::GetSettingStatic(Type::Resolution), QualityWindow::GetSettingStatic(Type::TextureQuality),
            QualityWindow::GetSettingStatic(Type::QualityDistance),
            QualityWindow::GetSettingStatic(Type::ShadowResolution),
            QualityWindow::GetSettingStatic(Type::ShadowDistance)};
}

// The larger of two settings goes down by one, the first on a tie.
void LowerLarger(int32_t& first, Type firstType, int32_t& second, Type secondType) {
    // Callers make sure that the larger value is above zero, so the decrement cannot go negative.
    // From 2 and 1 the pair goes to 1 and 1, then 0 and 1, then 0 and 0.
    if (first >= second)
        QualityWindow::SetSettingStatic(firstType, --first);
    else
        QualityWindow::SetSettingStatic(secondType, --second);
}

// Lowers the one setting whose turn it is; false when nothing is left to lower. The costliest settings for the
// least loss of looks go first.
bool LowerOne(Settings& s) {
    // The order of the branches is the order of the sacrifices. From resolution 2, texture 3,
    // distance 3 and both shadow settings 2, the calls bring distance to 2, texture to 2, both
    // shadows to 1 and resolution to 1; then both shadows go to 0, texture and distance take turns
    // down to 0, and resolution goes last. That is twelve calls, and the thirteenth returns false.
    if (s.distance > 2) {
        // The assignment inside the call keeps the local copy equal to the stored setting, and any
        // higher value drops to 2 in one step.
        QualityWindow::SetSettingStatic(Type::QualityDistance, s.distance = 2);
    } else if (s.texture > 2) {
        QualityWindow::SetSettingStatic(Type::TextureQuality, s.texture = 2);
    } else if (s.shadowDistance > 1 || s.shadowResolution > 1) {
        // Here the larger shadow setting is above 1, so this stage takes neither of them below 1;
        // the later shadow branch goes down to 0.
        LowerLarger(s.shadowResolution, Type::ShadowResolution, s.shadowDistance, Type::ShadowDistance);
    } else if (s.resolution > 1) {
        QualityWindow::SetSettingStatic(Type::Resolution, --s.resolution);
    } else if (s.shadowDistance > 0 || s.shadowResolution > 0) {
        LowerLarger(s.shadowResolution, Type::ShadowResolution, s.shadowDistance, Type::ShadowDistance);
    } else if (s.distance > 0 || s.texture > 0) {
        LowerLarger(s.texture, Type::TextureQuality, s.distance, Type::QualityDistance);
    } else if (s.resolution > 0) {
        QualityWindow::SetSettingStatic(Type::Resolution, --s.resolution);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void TutorialGraphicsOptimize::Init() {
    ElementAnimator::Init(false);
    // Each call creates another checker node, so this should run once for a panel.
    engine::Node* checker = engine::SceneManager::ActiveScene().CreateNode("TutorialFpsChecker");
    _fpsChecker = checker->AddComponent<FPSChecker>();
}

bool TutorialGraphicsOptimize::isFpsLow() const {
    // Without a checker the rate does not count as low, so Show hides the panel. An average of
    // exactly 25 is not low either.
    return _fpsChecker && _fpsChecker->AvgFPS() < LowFps;
}

void TutorialGraphicsOptimize::Show() {
    if (!isFpsLow()) {
        Hide();
        return;
    }
    if (MessageText) MessageText->SetText(Localizator::s("GraphicsOptimizeMessage"));
    SetShown(Dots.Get(), false);
    SetShown(ActionButton.Get(), true);
    SetShown(CloseButton.Get(), true);
    ElementAnimator::Show();
}

void TutorialGraphicsOptimize::Action() {
    if (MessageText) MessageText->SetText(Localizator::s("optimizing"));
    // Cleared before the label is shown, so dots left from an earlier run do not flash up.
    if (Dots) Dots->SetText("");
    SetShown(Dots.Get(), true);
    SetShown(ActionButton.Get(), false);
    SetShown(CloseButton.Get(), false);
    StartRoutine(DotsRoutine());
    StartRoutine(Optimize());
}

engine::Routine TutorialGraphicsOptimize::DotsRoutine() {
    // The count runs 0, 1, 2, 3 and back to 0, a full round in about a second. The loop has no
    // other end than the node becoming inactive.
    for (int32_t n = 0; GetNode()->ActiveInHierarchy(); n = (n + 1) % 4) {
        if (Dots) Dots->SetText(std::string(static_cast<size_t>(n), '.'));
        co_await engine::WaitSeconds(0.25f);
    }
}

engine::Routine TutorialGraphicsOptimize::Optimize() {
    Settings settings = Read();
    while (LowerOne(settings)) {
        // The rate gets a second to react before it is checked. The first setting is lowered
        // without a new check, since the player has already accepted.
        co_await engine::WaitSeconds(1.0f);
        if (!isFpsLow()) break;
    }
    Hide();
}

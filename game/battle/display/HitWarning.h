#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
}

namespace FightUI {

// Flashes the screen edges on the side a hit on the player's tank came from, as bright as the hit is aligned with
// that side. Made from its template at the first hit.
class HitWarning : public engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefab/Game/FightUI/HitWarning";

    HitWarning() = default;
    HitWarning(const HitWarning&) = default;

    static inline engine::Ref<HitWarning> instance;

    // ---- set in the template ----
    engine::Ref<engine::ui::Image> top;
    engine::Ref<engine::ui::Image> bottom;
    engine::Ref<engine::ui::Image> left;
    engine::Ref<engine::ui::Image> right;
    engine::Color showColor = engine::Color::White();
    engine::Color hideColor{1.0f, 1.0f, 1.0f, 0.0f};

    // `direction` points the way the hit travelled.
    static void ShowHitByDirection(const engine::Vector3& direction);
    // The same for a hit at `point`, seen from the camera.
    static void ShowHitByPoint(const engine::Vector3& point);

    void Init();

    void Awake() override;
    void OnDestroy() override;

private:
    // The warning, made under the display when there is none yet.
    static HitWarning* Instance();
    void ShowByDirection(const engine::Vector3& direction);
    void Flash(engine::ui::Image* edge, engine::Sequence& tween, float strength);

    engine::RunTimeState<engine::Sequence> topTween;
    engine::RunTimeState<engine::Sequence> bottomTween;
    engine::RunTimeState<engine::Sequence> leftTween;
    engine::RunTimeState<engine::Sequence> rightTween;
    engine::RunTimeState<engine::Ref<engine::Node>> cameraTransform;
};

}  // namespace FightUI

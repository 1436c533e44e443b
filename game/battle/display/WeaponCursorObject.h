#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"

#include <array>
#include <memory>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
}

namespace FightUI {

class FightUI;

// One aim cursor of the battle display, bound to a fire point: it sits where the weapon would hit, averaged over
// the last five frames, and is smaller the farther that point is.
class WeaponCursorObject : public engine::Component {
public:
    static constexpr int _LerpCount = 5;
    static constexpr float _MaxSize = 1.0f;
    static constexpr float _MinSize = 0.6f;
    static constexpr float _MinDistance = 100.0f;
    static constexpr float _MaxDistance = 500.0f;

    WeaponCursorObject() = default;
    WeaponCursorObject(const WeaponCursorObject&) = default;

    // ---- set in the template (else the image on the cursor's own node) ----
    engine::Ref<engine::ui::Image> _image;

    bool Active = false;

    void Init(FightUI* fightUi);
    void Show(engine::Node* target, std::shared_ptr<const engine::Sprite> sprite, const engine::Color& color);
    void Hide();
    // The averaged aim distance.
    float Distance() const;
    engine::Node* Target() const { return _target->Get(); }

    // One step of the smoothing: aims along the fire point, records the frame, places and sizes the cursor.
    void Refresh();

private:
    void LateUpdate() override;
    // The sums are taken from the buffers at every step, so one bad projection leaves with its entry and cannot
    // linger in a running total.
    void Resum();

    engine::RunTimeState<engine::Ref<engine::Node>> _target;
    engine::RunTimeState<engine::Ref<FightUI>> _fightUI;
    engine::RunTimeState<std::array<engine::Vector2, _LerpCount>> _positionPull;
    engine::RunTimeState<std::array<float, _LerpCount>> _distancePull;
    engine::RunTimeState<int> _lastPullElement;
    engine::RunTimeState<float> _distanceSum;
    engine::RunTimeState<engine::Vector2> _positionSum;
};

}  // namespace FightUI

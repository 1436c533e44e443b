#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <string>

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

// One floating damage number: it rises from the hit point, fades in and out, and shakes for a sniper hit.
class TargetDamageElement : public engine::Component {
public:
    TargetDamageElement() = default;
    TargetDamageElement(const TargetDamageElement&) = default;

    void Init();
    // Starts over when the number is still on screen.
    void Show(const std::string& text, const engine::Vector3& position, float scale);
    // Places the number on the display and sizes it.
    void Refresh();

    const engine::Vector3& Position() const { return *_position; }
    const engine::Vector2& Shaker() const { return *_shaker; }

private:
    void LateUpdate() override;

    engine::RunTimeState<engine::Ref<engine::ui::Text>> _text;
    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> _myTransform;
    engine::RunTimeState<engine::Sequence> _showSequence;
    engine::RunTimeState<bool> _prepared;
    engine::RunTimeState<engine::Vector3> _position;
    float _scale = 1.0f;
    engine::Color _showColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _hideColor{1.0f, 1.0f, 1.0f, 0.0f};
    int _startTextSize = 0;
    engine::RunTimeState<engine::Vector2> _shaker;
};

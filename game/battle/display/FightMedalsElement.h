#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"

#include <memory>
#include <string>

class FightMedals;
class TextCompressionField;
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// One medal badge of the battle display: the medal's icon, a short text with a shadow copy behind it and an
// experience icon. It pops up (0 to 1.2 to 1), holds 2 seconds and shrinks away on game time, then hands itself
// back to its controller for the next queued medal.
class FightMedalsElement : public engine::Component {
public:
    FightMedalsElement() = default;
    FightMedalsElement(const FightMedalsElement&) = default;

    // ---- set in the template ----
    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<TextCompressionField> Text;
    engine::Ref<TextCompressionField> TextBack;
    engine::Ref<engine::ui::Image> ExpIcon;

    // Called by the controller for every badge; the badge hides.
    void Init(FightMedals* medalController);
    // An empty text shows the icon alone; a badge still animating starts again from scale 0.
    void Show(std::shared_ptr<const engine::Sprite> icon, const std::string& text, bool exp);
    void Hide();
    // Scales the badge and asks the controller to lay the row out again.
    void SetScale(float scale);

    bool isActive() const { return *_isActive; }
    void isActive(bool value) { _isActive = value; }
    // The badge's width when it was initialised.
    float ShowWidth() const { return *_showWidth; }

private:
    // Bound by the controller when it starts, so a copy is bound by its own.
    engine::RunTimeState<engine::Ref<FightMedals>> _medalController;
    engine::RunTimeState<engine::Sequence> _showSequence;
    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> _myTransform;
    engine::RunTimeState<float> _showWidth;
    engine::RunTimeState<bool> _isActive;
};

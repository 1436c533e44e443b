#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"

#include <memory>
#include <string>

class FightMedals;
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// One medal pop-up of the battle display: shows an icon and a text for a moment of real time, then hides and hands
// itself back to its controller for the next queued medal.
class FightMedalsElement : public engine::Component {
public:
    // ---- set in the template ----
    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::Node> ExperienceIcon;
    // Real seconds on screen; real time, because medals also come while game time stands still.
    float ShowTime = 1.5f;

    void Init(FightMedals* controller);
    void Show(std::shared_ptr<const engine::Sprite> icon, const std::string& text, bool experience);
    // Hides at once without handing itself back.
    void Hide();

private:
    void Ready();

    // Bound by the controller when it starts, so a copy is bound by its own.
    engine::RunTimeState<engine::Ref<FightMedals>> _controller;
    engine::RunTimeState<engine::Tween> _hideCall;
};

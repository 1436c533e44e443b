#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/interface/ElementAnimator.h"

#include <cstdint>
#include <string>
#include "engine/core/Node.h"
#include "engine/ui/Text.h"

// A hint that presents one control (the stick, the fire button or the binoculars button) and then flies its image
// to where the control lives on the display.
class TutorialControlElement : public ElementAnimator {
public:
    enum class ElementType : int32_t {
        MoveControl = 0,
        FireButton = 1,
        SniperButton = 2,
    };

    // ---- set in the scene data ----
    engine::Ref<engine::ui::Text> Title;
    engine::Ref<engine::Node> MoveControl;
    engine::Ref<engine::Node> FireButton;
    engine::Ref<engine::Node> SniperButton;
    engine::Ref<engine::Node> LightAnimation;

    ElementType elementType = ElementType::MoveControl;
    engine::Ref<engine::Node> moveTo;

    void Show(const std::string& message, ElementType moveType, engine::Node* to);
    using ElementAnimator::Show;
    void PlayAnimation();

private:
    engine::Node* ImageOf(ElementType type) const;

    engine::Tween _showTween;
};

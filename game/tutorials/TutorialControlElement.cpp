/*
 * Presents a message with one of three control images, then moves that image to a destination
 * node. Show stores the control type and the destination that PlayAnimation reads, so it has to
 * come first. When the move ends, the destination node is activated and the hint hides itself.
 */
#include "game/tutorials/TutorialControlElement.h"

#include "engine/anim/NodeTweens.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(TutorialControlElement)

engine::Node* TutorialControlElement::ImageOf(ElementType type) const {
    switch (type) {
        case ElementType::MoveControl:
            return MoveControl.Get();
        case ElementType::FireButton:
            return FireButton.Get();
        case ElementType::SniperButton:
            return SniperButton.Get();
    }
    return nullptr;
}

void TutorialControlElement::Show(const std::string& message, ElementType moveType, engine::Node* to) {
    // A move still running from an earlier hint would otherwise finish later, activate the new
    // destination and hide this hint.
    if (_showTween.IsActive()) _showTween.Kill();
    elementType = moveType;
    moveTo = to;
    if (Title) Title->SetText(message);
    if (LightAnimation) LightAnimation->SetActive(true);
    // For a value outside the three controls the images keep their state and the base Show is not
    // called.
    if (moveType != ElementType::MoveControl && moveType != ElementType::FireButton &&
        moveType != ElementType::SniperButton)
        return;
    for (ElementType type : {ElementType::MoveControl, ElementType::FireButton, ElementType::SniperButton})
        if (engine::Node* image = ImageOf(type)) image->SetActive(type == moveType);
    ElementAnimator::Show();
}

void TutorialControlElement::PlayAnimation() {
    if (LightAnimation) LightAnimation->SetActive(false);
    engine::Node* image = ImageOf(elementType);
    if (!image || !moveTo) return;
    const engine::Ref<TutorialControlElement> self(this);
    _showTween = engine::NodeTweens::Move(image, moveTo->Position(), 1.5f).OnComplete([self] {
        // This runs when the move ends, so the hint and its destination are both checked again.
        if (!self) return;
        if (self->moveTo) self->moveTo->SetActive(true);
        self->Hide();
    });
}

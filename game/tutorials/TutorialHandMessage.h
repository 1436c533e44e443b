#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/interface/Window.h"

// A hand that picks a card up at one place and carries it to another, to show a drag.
class TutorialHandMessage : public Window {
public:
    engine::Ref<engine::Node> Hand;
    engine::Ref<engine::Node> Card;

    void Show(const engine::Vector3& from, const engine::Vector3& to);
    using Window::Show;
    void Hide() override;

private:
    engine::Sequence _showSequence;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

// Keeps its object on a target with an offset, every physics step.
class NotePoint : public engine::Component {
public:
    engine::Ref<engine::Node> Target;
    engine::Vector3 Offset{0.0f};
    // The offset is in the parent's space (added to the local position) rather than the world's.
    bool OffsetInLocal = false;

private:
    void FixedUpdate() override;
};

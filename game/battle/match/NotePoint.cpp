/*
 * Places the node afresh from the target's position each step, so the offset is applied once and
 * never accumulates.
 */
#include "game/battle/match/NotePoint.h"

ENGINE_REGISTER_COMPONENT(NotePoint)

void NotePoint::FixedUpdate() {
    if (!Target) return;
    engine::Node* node = GetNode();
    node->SetPosition(Target->Position());
    if (OffsetInLocal)
        node->SetLocalPosition(node->LocalPosition() + Offset);
    else
        node->SetPosition(node->Position() + Offset);
}

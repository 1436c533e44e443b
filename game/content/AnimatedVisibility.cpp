/*
 * Shows or hides a node's children on events from the Animator of the same node. The listener
 * lives from OnEnable to OnDisable, and its id is kept so that it can be removed.
 */
#include "game/content/AnimatedVisibility.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(Korvalde::Content::AnimatedVisibility)

namespace Korvalde::Content {

void AnimatedVisibility::Awake() {
    SetChildrenShown(false);
}

void AnimatedVisibility::OnEnable() {
    auto* animator = GetNode()->GetComponent<engine::Animator>();
    if (!animator) return;
    _listener = animator->AddEventListener([this](const engine::AnimationEvent& event) {
        if (event.name == ShowEvent) SetChildrenShown(true);
        if (event.name == HideEvent) SetChildrenShown(false);
    });
}

void AnimatedVisibility::OnDisable() {
    if (auto* animator = GetNode()->GetComponent<engine::Animator>(); animator && _listener)
        animator->RemoveEventListener(_listener);
    // Zero stands for no listener.
    _listener = 0;
}

// Switches the children, not the node itself, which carries the listening component.
void AnimatedVisibility::SetChildrenShown(bool shown) {
    for (size_t i = 0; i < GetNode()->ChildCount(); ++i)
        GetNode()->GetChild(i)->SetActive(shown);
}

}  // namespace Korvalde::Content

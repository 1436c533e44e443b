#pragma once

#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace engine::ui {

// Controls a whole subtree of widgets at once: its alpha multiplies the alphas of the groups above it, a
// non-interactable group makes every selectable below it non-interactable, and a group that does not block raycasts
// lets touches pass through everything below it. A group that ignores its parent groups starts the chain afresh.
// Disabled groups count for nothing. Can be added at run time.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The groups on `node` and above it, as they combine.
    static float CombinedAlpha(const Node& node);
    static bool AllowsInteraction(const Node& node);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui

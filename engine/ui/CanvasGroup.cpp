/*
 * Combines the settings of the enabled canvas groups from a node upward. CombinedAlpha and
 * AllowsInteraction differ in the visitor they hand to WalkGroups: one multiplies the alphas along
 * the chain, the other stops at the first group that forbids interaction. Nothing is cached, so a
 * changed setting counts from the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/UiTypeInfo.h"

namespace engine::ui {

namespace {

// Visits the enabled groups from `node` upward until one ignores its parents or the visitor returns false.
template <class F>
void WalkGroups(const Node& node, F&& visit) {
    for (const Node* n = &node; n; n = n->Parent())
        for (const auto& c : n->Components()) {
            if (!UiTypeInfo::Of(*c).isCanvasGroup || !c->Enabled()) continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            // The group is visited before its ignore flag is tested, so a group that ignores its
            // parents still counts itself.
            if (!visit(*group) || group->IgnoreParentGroups()) return;
        }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::CombinedAlpha(const Node& node) {
    float alpha = 1.0f;
    WalkGroups(node, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
    bool allowed = true;
    WalkGroups(node, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
    return allowed;
}

}  // namespace engine::ui

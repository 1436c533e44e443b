/*
 * Turns a bare node into a full-screen page made of a screen root, a slide animator and a
 * stretched backdrop in one colour.
 */
#include "game/content/SlidingScreen.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Palette.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"

namespace Korvalde::Content {

void SlidingScreen(engine::Node& root, int sortingOrder) {
    Korvalde::UI::Layout::ScreenRoot(root, sortingOrder);
    auto* animator = root.AddComponent<ElementAnimator>();
    // Showing and hiding use the same side, so the screen leaves the way it came, in 0.3 seconds
    // each way.
    animator->ShowType = ElementAnimator::HideSideType::MoveRight;
    animator->HideType = ElementAnimator::HideSideType::MoveRight;
    animator->ShowTime = 0.3f;
    animator->HideTime = 0.3f;
    Korvalde::UI::Layout::Stretched("Background", &root)
        ->GetNode()
        ->AddComponent<engine::ui::Image>()
        ->SetColor(Palette::Screen);
}

}  // namespace Korvalde::Content

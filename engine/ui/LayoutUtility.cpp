/*
 * Reads the enabled layout elements on a rectangle's node along one axis, width for 0 and height
 * otherwise, and merges their figures.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Node.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypeInfo.h"

#include <algorithm>

namespace engine::ui {

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
    LayoutSizes sizes;
    // A negative figure is an element's way of having no opinion: it is skipped, so -1 beside 40
    // gives 40.
    auto take = [](float& into, float v) {
        if (v >= 0.0f) into = std::max(into, v);
    };
    for (const auto& c : rect.GetNode()->Components()) {
        const ILayoutElement* element = UiTypeInfo::AsLayoutElement(*c);
        if (!element || !c->Enabled()) continue;
        take(sizes.min, axis == 0 ? element->MinWidth() : element->MinHeight());
        take(sizes.preferred, axis == 0 ? element->PreferredWidth() : element->PreferredHeight());
        take(sizes.flexible, axis == 0 ? element->FlexibleWidth() : element->FlexibleHeight());
    }
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

}  // namespace engine::ui

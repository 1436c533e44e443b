#pragma once

#include <cstddef>

namespace engine {
class Component;
}

namespace engine::ui {

class ILayoutElement;

// What the widget layer asks about a component's type, worked out once per exact type. Walking a large widget tree
// tries every component against several widget kinds, and the casts that fail are the costly part.
struct UiTypeInfo {
    bool isGraphic = false;
    bool isCanvas = false;
    bool isCanvasGroup = false;
    bool isLayoutGroup = false;
    bool isLayoutElement = false;
    bool isRectMask = false;

    static const UiTypeInfo& Of(const Component& component);
    // The component as a layout element, or none, without a cross-cast.
    static const ILayoutElement* AsLayoutElement(const Component& component);

private:
    static UiTypeInfo Examine(const Component& component);

    // Where the layout-element part sits inside an object of this exact type: the same for every object of one
    // most-derived type.
    std::ptrdiff_t layoutElementOffset = 0;
};

}  // namespace engine::ui

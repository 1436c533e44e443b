#pragma once

namespace engine::ui {

// What a widget tells the layout groups about the size it wants. A negative value means "no opinion". The layout
// asks for widths first; an element whose height depends on its width (a wrapping text) answers the height for the
// width it was given.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    // Called bottom-up before the sizes are read: groups sum up their children here.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}

    virtual float MinWidth() const { return 0.0f; }
    virtual float PreferredWidth() const { return 0.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return 0.0f; }
    virtual float PreferredHeight() const { return 0.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
};

}  // namespace engine::ui

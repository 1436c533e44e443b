#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {
class Material;
}

namespace engine::ui {

class Canvas;
class RectTransform;

// Something a canvas draws: a colour, a material (none: the default one) and whether it catches touches. Only
// graphics that catch touches are hit by pointer events; a hit graphic stops the touch from reaching anything drawn
// under it, whether or not it handles the event itself.
class Graphic : public Component {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // The node's rectangle, added when missing.
    RectTransform& GetRectTransform() const;
    // The nearest enabled canvas on this node or above, or none.
    Canvas* GetCanvas() const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

}  // namespace engine::ui

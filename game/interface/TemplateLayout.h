#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {
class Node;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine
class AnimatedButton;

// The pieces every interface template is built from, laid out for a portrait phone screen.
namespace Korvalde::UI::Layout {

// A root that covers the screen, scaled from the 1080 × 1920 reference resolution, drawn in `sortingOrder`.
void ScreenRoot(engine::Node& root, int sortingOrder);
// A rectangle that fills its parent.
engine::ui::RectTransform* Stretched(const std::string& name, engine::Node* parent);
// A rectangle of `size` at `position` from its parent's centre.
engine::ui::RectTransform* Centred(const std::string& name, engine::Node* parent, engine::Vector2 position,
                                   engine::Vector2 size);
// A rectangle of `size` at `position` from the point `anchor` (in [0, 1] of its parent).
engine::ui::RectTransform* Anchored(const std::string& name, engine::Node* parent, engine::Vector2 anchor,
                                    engine::Vector2 position, engine::Vector2 size);
// A plain coloured picture of `size` at `position` from its parent's centre; one that catches touches stops them
// reaching what lies beneath.
engine::ui::Image* Picture(const std::string& name, engine::Node* parent, engine::Vector2 position,
                           engine::Vector2 size, const engine::Color& color, bool catchesTouches = true);
// A picture of the named sprite that lets touches through: in its own colours when the sprite has a picture (tinted
// by `tint`, white by default), else plain `fallback`.
engine::ui::Image* Icon(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                        const std::string& sprite, const engine::Color& fallback,
                        const engine::Color& tint = engine::Color::White());
// A text that lets touches through to what lies beneath.
engine::ui::Text* Label(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                        int fontSize, engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// The same text, wrapping at its width onto as many lines as it needs.
engine::ui::Text* Wrapped(engine::ui::Text* text);
// A button face of `color` at `position`: it tints only itself (so a label on it stays readable), darkens to
// `pressedShade` of its colour while pressed, and springs back on release when `returnOnRelease`.
AnimatedButton* Button(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                       const engine::Color& color, float pressedShade = 0.8f, bool returnOnRelease = true);
// A label showing the localised text of `key`, in capitals when `inCapitals`.
engine::ui::Text* Caption(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                          int fontSize, const std::string& key, bool inCapitals = true);

}  // namespace Korvalde::UI::Layout

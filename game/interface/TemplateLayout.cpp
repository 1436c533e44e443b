/*
 * Builds the pieces of interface templates in code: a helper creates a named rectangle under a
 * parent, adds a widget where it needs one and returns the result for further set-up. The helpers
 * stack: Picture and Label start from Centred, Icon and Button from Picture, Caption from Label,
 * so a change to a lower one reaches those built on it. ScreenRoot differs in that it equips a
 * node the caller already has.
 */
#include "game/interface/TemplateLayout.h"

#include "engine/data/Resources.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/common/LocalizeText.h"
#include "game/interface/AnimatedButton.h"

namespace Korvalde::UI::Layout {

using engine::ui::RectTransform;

void ScreenRoot(engine::Node& root, int sortingOrder) {
    RectTransform::Of(root);
    root.AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = root.AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    // Halfway between matching the width and matching the height, so neither side alone decides
    // the scale.
    scaler->SetMatchWidthOrHeight(0.5f);
}

RectTransform* Stretched(const std::string& name, engine::Node* parent) {
    auto* rect = RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // means exactly as large as the parent, also after the parent is resized.
    rect->SetSizeDelta({0, 0});
    return rect;
}

RectTransform* Centred(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size) {
    auto* rect = RectTransform::Create(name, parent);
    // No anchors are set here, so measuring from the parent's centre rests on the anchors that
    // Create gives a new rectangle.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

RectTransform* Anchored(const std::string& name, engine::Node* parent, engine::Vector2 anchor, engine::Vector2 position,
                        engine::Vector2 size) {
    auto* rect = RectTransform::Create(name, parent);
    // Both anchors lie on one point, which makes the size delta the size itself, whatever the
    // parent's size.
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::ui::Image* Picture(const std::string& name, engine::Node* parent, engine::Vector2 position,
                           engine::Vector2 size, const engine::Color& color, bool catchesTouches) {
    auto* image = Centred(name, parent, position, size)->GetNode()->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesTouches);
    return image;
}

engine::ui::Image* Icon(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                        const std::string& sprite, const engine::Color& fallback, const engine::Color& tint) {
    auto picture = engine::Resources::Get().LoadSprite(sprite);
    // A sprite can load and still have no picture source, and then counts as not drawn: with a
    // grey fallback and a white tint the image comes out grey.
    const bool drawn = picture && !picture->source.empty();
    engine::ui::Image* image = Picture(name, parent, position, size, drawn ? tint : fallback, false);
    // The sprite is moved away here, so it must be examined before this step.
    image->SetSprite(std::move(picture));
    return image;
}

engine::ui::Text* Label(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                        int fontSize, engine::ui::TextAnchor alignment) {
    auto* text = Centred(name, parent, position, size)->GetNode()->AddComponent<engine::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetRaycastTarget(false);
    return text;
}

engine::ui::Text* Wrapped(engine::ui::Text* text) {
    text->SetHorizontalOverflow(engine::ui::Text::HorizontalWrapMode::Wrap);
    return text;
}

AnimatedButton* Button(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                       const engine::Color& color, float pressedShade, bool returnOnRelease) {
    // Picture catches touches by default, which the button needs to be pressed.
    auto* button = Picture(name, parent, position, size, color)->GetNode()->AddComponent<AnimatedButton>();
    button->AutoGetImages = true;
    button->DefaultColor = color;
    // Only the colour channels are shaded and the alpha stays: at 0.8 a red of 0.5 becomes 0.4.
    button->PressedColor = {color.r * pressedShade, color.g * pressedShade, color.b * pressedShade, color.a};
    button->ReturnOnRelease = returnOnRelease;
    return button;
}

engine::ui::Text* Caption(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                          int fontSize, const std::string& key, bool inCapitals) {
    engine::ui::Text* text = Label(name, parent, position, size, fontSize);
    // The text itself is left to this component, which gets the key.
    text->GetNode()->AddComponent<LocalizeText>(key, inCapitals);
    return text;
}

}  // namespace Korvalde::UI::Layout

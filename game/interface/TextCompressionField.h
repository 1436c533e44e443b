#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

// A text whose box width follows the text's preferred width, held between a minimum and a maximum.
class TextCompressionField : public engine::Component {
public:
    float MinWidth = 0.0f;
    float MaxWidth = 0.0f;

    std::string text();
    // Sets the text and refits the box.
    void text(const std::string& value);
    void RefreshSize();

    void Awake() override { Take(); }

private:
    // The text widget and the rectangle of this object, taken again while missing.
    void Take();

    engine::Ref<engine::ui::Text> textComponent;
    engine::Ref<engine::ui::RectTransform> rectTransform;
};

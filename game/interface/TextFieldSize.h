#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

// A text whose box width always equals the text's preferred width.
class TextFieldSize : public engine::Component {
public:
    std::string text();
    // Sets the text and fits the box's width to it.
    void text(const std::string& value);

private:
    void Take();

    engine::Ref<engine::ui::Text> textComponent;
    engine::Ref<engine::ui::RectTransform> rectTransform;
};

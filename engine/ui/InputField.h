#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

#include <string>

namespace engine::ui {

class Text;

// A text the player types. Headless, typing is setting the text: each change runs the change event with the new
// text and shows it in the linked text widget.
class InputField : public Selectable {
public:
    InputField() = default;
    InputField(const InputField& other);

    WidgetEvent<std::string> onValueChanged;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);

private:
    void Set(std::string text, bool notify);

    std::string text_;
    Ref<Text> textComponent_;
};

}  // namespace engine::ui

#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"

namespace engine::ui {

InputField::InputField(const InputField& other) = default;

void InputField::SetTextComponent(Text* text) {
    textComponent_.Reset(text);
    if (text) text->SetText(text_);
}

void InputField::Set(std::string text, bool notify) {
    if (text == text_) return;
    text_ = std::move(text);
    if (Text* shown = textComponent_.Get()) shown->SetText(text_);
    if (notify) onValueChanged.Invoke(text_);
}

}  // namespace engine::ui

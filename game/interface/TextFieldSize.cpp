/*
 * Sets a text and makes its box as wide as the text prefers, without limits. The references are
 * taken on first use, the rectangle through the text widget.
 */
#include "game/interface/TextFieldSize.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(TextFieldSize)

void TextFieldSize::Take() {
    if (textComponent) return;
    textComponent.Reset(GetNode()->GetComponent<engine::ui::Text>());
    if (textComponent) rectTransform.Reset(&textComponent->GetRectTransform());
}

std::string TextFieldSize::text() {
    Take();
    return textComponent ? textComponent->GetText() : std::string();
}

void TextFieldSize::text(const std::string& value) {
    Take();
    if (!textComponent) return;
    // Must come before the preferred width is read, which depends on the text.
    textComponent->SetText(value);
    if (rectTransform) rectTransform->SetSizeDelta({textComponent->PreferredWidth(), rectTransform->SizeDelta().y});
}

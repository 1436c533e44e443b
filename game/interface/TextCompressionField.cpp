/*
 * Fits a text's box to its preferred width within two limits. Both text accessors and the refit
 * take the references first, so they also work before Awake has run.
 */
#include "game/interface/TextCompressionField.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(TextCompressionField)

void TextCompressionField::Take() {
    if (!textComponent) textComponent.Reset(GetNode()->GetComponent<engine::ui::Text>());
    if (!rectTransform) rectTransform.Reset(engine::ui::RectTransform::Find(*GetNode()));
}

std::string TextCompressionField::text() {
    Take();
    return textComponent ? textComponent->GetText() : std::string();
}

void TextCompressionField::text(const std::string& value) {
    Take();
    if (textComponent) textComponent->SetText(value);
    RefreshSize();
}

void TextCompressionField::RefreshSize() {
    Take();
    if (!textComponent || !rectTransform) return;
    float width = textComponent->PreferredWidth();
    // With limits 100 and 300, a width of 350 becomes 300 and 40 becomes 100. Both limits start at
    // 0, which reduces a positive width to 0 until they are set.
    if (width > MaxWidth)
        width = MaxWidth;
    else if (width < MinWidth)
        width = MinWidth;
    rectTransform->SetSizeDelta({width, rectTransform->SizeDelta().y});
}

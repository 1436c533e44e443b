/*
 * Fits a name into a fixed width by measuring it at the largest font size and shrinking the font
 * in proportion.
 */
#include "game/shared/NameTextField.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shared/PlayerNameText.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(NameTextField)

NameTextField::NameTextField(const NameTextField&) = default;

void NameTextField::Awake() {
    TextComponent();
}

engine::ui::Text* NameTextField::TextComponent() {
    // The limits are read only when the label is first found, so a font size shrunk later is never
    // mistaken for the maximum.
    if (!_textComponent) {
        _textComponent.Reset(GetNode()->GetComponent<engine::ui::Text>());
        if (_textComponent) {
            _textComponent->SetSupportRichText(false);
            if (MaxSize <= 0) MaxSize = _textComponent->FontSize();
            if (MaxWidth <= 0.0f)
                if (auto* rect = GetNode()->GetComponent<engine::ui::RectTransform>()) MaxWidth = rect->Size().x;
        }
    }
    return _textComponent.Get();
}

void NameTextField::text(const std::string& value) {
    _text = PlayerNameText::Cap(value);
    engine::ui::Text* label = TextComponent();
    if (!label) return;
    label->SetText(_text);
    // Back to full size before measuring, or the previous name's smaller font would distort the
    // width.
    label->SetFontSize(MaxSize);
    const float preferred = label->PreferredWidth();
    // With MaxSize 30, MaxWidth 200 and a preferred width of 300 the font becomes 20. MinSize wins
    // over the width.
    if (preferred > MaxWidth)
        label->SetFontSize(std::max(MinSize, static_cast<int>(MaxWidth * static_cast<float>(MaxSize) / preferred)));
}

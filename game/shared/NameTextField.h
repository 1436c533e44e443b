#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine::ui {
class Text;
}

// The self-fitting name text of every name plate and row: setting the text fits the font to the field. Names come
// from other players through the server, so they are shown as plain text (markup off) and cut to the length the
// game allows a name.
class NameTextField : public engine::Component {
public:
    NameTextField() = default;
    NameTextField(const NameTextField&);

    // Font sizes; a MaxSize of 0 takes the text component's own size when the field first finds it.
    int MinSize = 10;
    int MaxSize = 0;
    // The widest the text may be; 0 takes the field's own width when it first finds its text component.
    float MaxWidth = 0.0f;

    const std::string& text() const { return _text; }
    void text(const std::string& value);

    engine::ui::Text* TextComponent();

    void Awake() override;

private:
    std::string _text;
    engine::Ref<engine::ui::Text> _textComponent;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/common/Event.h"

#include <string>

namespace engine::ui {
class InputField;
}

// The clan list's name search: every change of its text is announced.
class ClanSearchField : public engine::Component {
public:
    ClanSearchField() = default;
    ClanSearchField(const ClanSearchField&);

    engine::Ref<engine::ui::InputField> inputField;
    Event<std::string> OnTextUpdate;

    // Bound to the input's change.
    void TextUpdate();
    void Show();
    void Hide();
    std::string SearchPath() const;
};

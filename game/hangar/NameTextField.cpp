/*
 * Keeps the name and passes it on to the Text component of the same node, if there is one.
 */
#include "game/hangar/NameTextField.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(NameTextField)

void NameTextField::text(const std::string& value) {
    _text = value;
    if (auto* label = GetNode()->GetComponent<engine::ui::Text>()) label->SetText(value);
}

/*
 * Looks up the key once, when the component wakes, and hands the text, in capitals if asked, to
 * the widget.
 */
#include "game/core/common/LocalizeText.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"

ENGINE_REGISTER_COMPONENT(LocalizeText)

void LocalizeText::Awake() {
    std::string value = Localizator::s(text);
    if (upper) value = engine::text::ToUpper(value);
    if (auto* widget = GetComponent<engine::ui::Text>()) widget->SetText(std::move(value));
}

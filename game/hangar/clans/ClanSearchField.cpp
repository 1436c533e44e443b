/*
 * Passes the search text on: TextUpdate reads the input through SearchPath and sends it to the
 * OnTextUpdate listeners, as empty text when no input is set.
 */
#include "game/hangar/clans/ClanSearchField.h"

#include "engine/core/Node.h"
#include "engine/ui/InputField.h"

ENGINE_REGISTER_COMPONENT(ClanSearchField)

ClanSearchField::ClanSearchField(const ClanSearchField&) = default;

void ClanSearchField::TextUpdate() {
    OnTextUpdate.Invoke(SearchPath());
}

void ClanSearchField::Show() {
    GetNode()->SetActive(true);
}

void ClanSearchField::Hide() {
    GetNode()->SetActive(false);
}

std::string ClanSearchField::SearchPath() const {
    return inputField ? inputField->GetText() : std::string();
}

/*
 * Fills the clan's name and score labels, passing over a label that is not set, and switches the
 * node on even without a clan.
 */
#include "game/hangar/clans/ClanNameField.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"

#include <string>

ENGINE_REGISTER_COMPONENT(ClanNameField)

ClanNameField::ClanNameField(const ClanNameField&) = default;

void ClanNameField::Show(const std::optional<ClanWindow::ClanSnapshot>& clan) {
    if (name) name->SetText(clan ? clan->Name : std::string());
    if (score) score->SetText(std::to_string(clan ? clan->Score : 0));
    GetNode()->SetActive(true);
}

void ClanNameField::Hide() {
    GetNode()->SetActive(false);
}

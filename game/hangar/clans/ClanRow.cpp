/*
 * Fills one clan row and reports taps on it. Show stores the clan and the callback before it
 * writes the texts and turns the row on, and Click hands that stored clan to the callback; without
 * a callback a tap does nothing.
 */
#include "game/hangar/clans/ClanRow.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

ENGINE_REGISTER_COMPONENT(ClanRow)

ClanRow::ClanRow(const ClanRow&) = default;

void ClanRow::Show(int32_t placeNumber, int32_t experience, const ClanWindow::ClanSnapshot& clan,
                   const engine::Color& color, engine::Node* border, OnClick onClick) {
    _run->onClick = std::move(onClick);
    // Kept by value, so a tap reports the clan as it was drawn even when a reply has replaced the
    // clan list since.
    _run->clanSnapshot = clan;
    if (auto* background = GetNode()->GetComponent<engine::ui::Image>()) background->SetColor(color);
    if (border) {
        border->SetParent(GetNode(), false);
        border->SetLocalPosition({0.0f, 0.0f, 0.0f});
        border->SetActive(true);
    }
    SetPlace(placeNumber);
    if (name) name->SetText(clan.Name);
    if (members) members->SetText(std::to_string(clan.Members) + "/" + std::to_string(ClanWindow::maxMembers));
    if (exp) exp->SetText(std::to_string(experience));
    GetNode()->SetActive(true);
}

void ClanRow::Click() {
    if (_run->onClick) _run->onClick(_run->clanSnapshot);
}

void ClanRow::SetPlace(int32_t placeNumber) {
    if (place) place->SetText(std::to_string(placeNumber));
}

/*
 * Fills one row of a list and turns it on, so a row hidden earlier reappears when it is reused.
 */
#include "game/battle/display/MissionInfoString.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(MissionInfoString)

void MissionInfoString::Show(const std::string& text, std::shared_ptr<const engine::Sprite> point) {
    if (Text) Text->SetText(text);
    if (Icon) {
        // The test has to come before the move below, which leaves point null.
        Icon->GetNode()->SetActive(point != nullptr);
        Icon->SetSprite(std::move(point));
    }
    GetNode()->SetActive(true);
}

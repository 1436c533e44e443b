#include "game/battle/display/WeaponCursorObject.h"

#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(FightUI::WeaponCursorObject)

namespace FightUI {

void WeaponCursorObject::Init(FightUI* /*fightUi*/) {
    GetNode()->SetActive(false);
    Active = false;
}

void WeaponCursorObject::Show(engine::Node* /*target*/, std::shared_ptr<const engine::Sprite> /*sprite*/,
                              const engine::Color& /*color*/) {
    Active = true;
    GetNode()->SetActive(true);
}

void WeaponCursorObject::Hide() {
    Active = false;
    GetNode()->SetActive(false);
}

}  // namespace FightUI

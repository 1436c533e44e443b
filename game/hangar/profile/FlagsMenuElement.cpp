/*
 * Draws one flag row and tells a tap from a drag. The press position is remembered on pointer
 * down, leaving the row cancels the press, and a release close enough passes FlagIndex to the
 * shared menu.
 */
#include "game/hangar/profile/FlagsMenuElement.h"

#include "engine/text/CaseMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/hangar/profile/FlagsMenu.h"

ENGINE_REGISTER_COMPONENT(FlagsMenuElement)

FlagsMenuElement::FlagsMenuElement(const FlagsMenuElement&) = default;

void FlagsMenuElement::Show(const CountryFlagsList::CountryFlagInfo& flag, int32_t flagIndex, float y,
                            const engine::Color& color) {
    _run->flag = flag;
    // The menu reads this index back to learn which flags stand at the ends of its ring, so it
    // must match the flag drawn.
    FlagIndex = flagIndex;
    if (Icon) Icon->SetSprite(flag.Icon);
    if (Text)
        Text->SetText(engine::text::ToUpper(
            Localizator::GetLanguage() == engine::SystemLanguage::Russian ? flag.RuName : flag.EnName));
    if (RectTransform) {
        engine::Vector2 position = RectTransform->AnchoredPosition();
        position.y = y;
        RectTransform->SetAnchoredPosition(position);
    }
    SetColor(color);
}

void FlagsMenuElement::SetColor(const engine::Color& color) {
    if (Field) Field->SetColor(color);
}

void FlagsMenuElement::OnPointerDown(engine::ui::PointerEventData& eventData) {
    _run->pressPosition = eventData.position;
    _run->pressed = true;
}

void FlagsMenuElement::OnPointerExit(engine::ui::PointerEventData& /*eventData*/) {
    _run->pressed = false;
}

void FlagsMenuElement::OnPointerUp(engine::ui::PointerEventData& eventData) {
    const engine::Vector2 moved = eventData.position - _run->pressPosition;
    // The limit is strict: a move of (2, 2) gives 8 and counts as a tap, while (3, 1) gives 10 and
    // does not.
    if (_run->pressed && moved.x * moved.x + moved.y * moved.y < MaxTapDistanceSquared && menu) menu->Choose(FlagIndex);
    _run->pressed = false;
}

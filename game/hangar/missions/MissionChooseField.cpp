/*
 * Fills one mission entry and passes its mission to the window on a click. Show picks between an
 * open look, with name, price and bonus, and a blocked look with the reason; it must run before
 * Click, which relies on the mission and the flag it stores.
 */
#include "game/hangar/missions/MissionChooseField.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/sound/SoundManager.h"
#include "game/hangar/missions/MissionChooseWindow.h"

ENGINE_REGISTER_COMPONENT(MissionChooseField)

namespace {

// Missions kept back for a later version carry a level requirement nobody reaches.
constexpr float ComingSoonLevel = 1000.0f;

void SetShown(engine::Component* component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

}  // namespace

void MissionChooseField::Show(const ::Mission& mission) {
    _mission = mission;
    if (Icon) {
        Icon->SetSprite(mission.Icon);
        Icon->GetNode()->SetActive(mission.Icon != nullptr);
    }
    if (Name) Name->SetText(Localizator::s(mission.Name));
    _interactable = mission.Requirements.Avaible();
    // Both branches set the shared parts on or off, so an entry can be reused for another mission
    // in either state.
    if (_interactable) {
        SetShown(BlockImage.Get(), false);
        SetShown(BlockText.Get(), false);
        SetShown(Name.Get(), true);
        SetShown(PriceImage.Get(), true);
        if (PriceText) PriceText->SetText(engine::text::FormatNumber(mission.FuelCost, "F0"));
        // The coefficient is the extra share on top of the normal reward: 0 hides the bonus, and
        // 0.5 is shown as "X 1.5".
        const bool bonus = mission.BonusRewardCoef != 0.0f;
        if (BonusField) BonusField->SetActive(bonus);
        if (bonus && BonusText)
            BonusText->SetText("X " + engine::text::FormatNumber(mission.BonusRewardCoef + 1.0f, "##.##"));
        return;
    }
    if (BlockText) {
        const RequirementType& requirement = mission.Requirements;
        // The comparison is strict: a requirement of 1000 still shows the normal request text,
        // 1001 does not.
        if (requirement.Type == RequirementType::ReqType::Level && requirement.Value > ComingSoonLevel)
            BlockText->SetText(engine::text::ToUpper(Localizator::s("comming_soon")));
        else
            BlockText->SetText(Localizator::s("Request") + ": " + requirement.ToString());
    }
    SetShown(BlockImage.Get(), true);
    SetShown(BlockText.Get(), true);
    SetShown(Name.Get(), false);
    SetShown(PriceImage.Get(), false);
    if (BonusField) BonusField->SetActive(false);
}

void MissionChooseField::Click() {
    // A blocked entry ignores the click without a sound.
    if (!_interactable) return;
    Korvalde::SoundManager::PlayClick();
    if (MissionWindow) MissionWindow->SelectMission(_mission);
}

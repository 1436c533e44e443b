/*
 * Fills the reward page for a level and pays the reward in the same pass, so each Init call pays
 * again. The page becomes active when the level brings a rank, fuel, money or crystals, and the
 * window skips it otherwise. The objects are switched both on and off, because the page is reused
 * from level to level.
 */
#include "game/hangar/levelups/LevelUpWindowRewardsField.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/tables/LevelUpRewardsList.h"
#include "game/core/tables/RankList.h"
#include "game/hangar/fuel/FuelController.h"

ENGINE_REGISTER_COMPONENT(LevelUpWindowRewardsField)

namespace {

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void LevelUpWindowRewardsField::Init(int32_t level) {
    active = false;
    // A null result means that no rank belongs to this level, and the rank block is hidden.
    if (const RankInfo* rank = RankList::GetRankInfoOnLevel(level)) {
        SetActive(rankObject, true);
        if (rankIcon) rankIcon->SetSprite(rank->Icon);
        SetText(rankText, Localizator::s("new_rank") + "  " + Localizator::s(rank->Name));
        active = true;
    } else {
        SetActive(rankObject, false);
    }

    const LevelUpReward reward = LevelUpRewardsList::GetReward(level);
    // Only the reward block is hidden here; if a rank was found above, active stays true and the
    // page still shows.
    if (!reward.Fuel && reward.Money <= 0 && reward.Crystals <= 0) {
        SetActive(rewardsObject, false);
        return;
    }
    SetActive(rewardsObject, true);
    SetActive(fuelObject, reward.Fuel);
    if (reward.Fuel) {
        SetText(fuelText, Localizator::s("full_tank"));
        // Adds a whole tank's worth, whatever the player has left.
        FuelController::AddFuel(static_cast<int32_t>(Constants::MAX_FUEL));
        active = true;
    }
    // A reward of 500 money alone shows and pays 500, while the fuel and crystal objects are
    // hidden.
    SetActive(moneyObject, reward.Money > 0);
    if (reward.Money > 0) {
        SetText(moneyCount, engine::text::FormatNumber(reward.Money, "F0") + " " +
                                engine::text::ToLower(Localizator::s("coins_levelup")));
        PlayerInfo::Add(PlayerInfo::Param::Money, static_cast<float>(reward.Money));
        active = true;
    }
    SetActive(crystalObject, reward.Crystals > 0);
    if (reward.Crystals > 0) {
        SetText(crystalCount,
                std::to_string(reward.Crystals) + " " + engine::text::ToLower(Localizator::s("crystals_levelup")));
        PlayerInfo::Add(PlayerInfo::Param::PremiumMoney, static_cast<float>(reward.Crystals));
        active = true;
    }
}

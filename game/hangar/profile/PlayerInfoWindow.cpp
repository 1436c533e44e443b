/*
 * Shows the player's own profile from local data. Show reads name, region, level and tank from the
 * static profile, experience from the player state and battle totals from the statistics counter,
 * and gathers them in one Values. PlayerProfileView::Draw formats and places them before the base
 * class brings the screen up, so the figures are those of the moment of showing.
 */
#include "game/hangar/profile/PlayerInfoWindow.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/profile/PlayerNameWindow.h"
#include "game/hangar/profile/PlayerProfileView.h"
#include "game/interface/ScreenController.h"
#include "game/shared/NameTextField.h"

ENGINE_REGISTER_COMPONENT(PlayerInfoWindow)

PlayerInfoWindow::PlayerInfoWindow(const PlayerInfoWindow&) = default;

void PlayerInfoWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    using Stat = PlayerStatsCounter::StatType;
    const PlayerParams& profile = StaticData::PlayerParams;
    PlayerProfileView::Values values;
    values.region = profile.Region;
    values.name = profile.Name;
    values.level = profile.Level;
    values.exp = static_cast<int32_t>(PlayerInfo::Get(PlayerInfo::Param::Experience));
    // The bar is measured against the next level: a level 4 profile asks for ExpToLevel(5).
    values.need = static_cast<int32_t>(Constants::ExpToLevel(profile.Level + 1));
    values.kills = PlayerStatsCounter::GetStat(Stat::DeathMatchKill);
    values.deaths = PlayerStatsCounter::GetStat(Stat::Death);
    values.fights = PlayerStatsCounter::GetStat(Stat::DeathMatchStart);
    values.wins = PlayerStatsCounter::GetStat(Stat::DeathMatchWon);
    const float shots = PlayerStatsCounter::GetStat(Stat::BulletShot);
    // Without shots the division is skipped. With 30 hits from 120 shots the value is 0.25, a
    // fraction that Draw formats as a percentage.
    values.accuracy = shots > 0.0f ? PlayerStatsCounter::GetStat(Stat::BulletHit) / shots : 0.0f;
    values.tankId = profile.TankID;
    // The elements go by position, so this order must follow the fields of
    // PlayerProfileView::Elements; two swapped texts would still compile and show each other's
    // figures.
    PlayerProfileView::Draw({PlayerFlag.Get(), PlayerName.Get(), RankIcon.Get(), RankName.Get(), TankIcon.Get(),
                             TankName.Get(), LevelText.Get(), ExpText.Get(), ExpLeft.Get(), ExpFill.Get(), Fights.Get(),
                             Deaths.Get(), Kills.Get(), Wins.Get(), Accus.Get(), Effecs.Get()},
                            values);
    AbstractScreen::Show(args);
}

void PlayerInfoWindow::ShowNameChangeWindow() {
    Korvalde::UI::ScreenController::Show<PlayerNameWindow>();
}

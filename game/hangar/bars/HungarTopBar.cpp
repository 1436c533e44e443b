/*
 * Fills the top bar with the player's level, experience, rank and name, and leads from its buttons
 * to the other screens. Show rewrites the player data, while the back button also follows each
 * change of the current screen through a listener held from Start to OnDestroy. To recognise the
 * home screen the bar keeps its own reference to the bottom bar, taken from its link or searched
 * for in Start.
 */
#include "game/hangar/bars/HungarTopBar.h"

#include "engine/core/Find.h"
#include "engine/platform/AdvertisingService.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/tables/RankList.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/bars/HungarTopBarNameField.h"
#include "game/hangar/profile/PlayerInfoWindow.h"
#include "game/hangar/settings/SettingsWindow.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ScreenController.h"
#include "game/shared/LeaderboardWindow.h"

#include <string>

ENGINE_REGISTER_COMPONENT(HungarTopBar)

void HungarTopBar::Start() {
    Korvalde::UI::ScreenController::CurrentScreenChanged.AddListener({this, &HungarTopBar::RefreshBackButton});
    _hungarBottomBar = HungarBottomBar;
    // The bars come from templates of their own, so a bar without its link finds the hangar's home screen itself.
    if (!_hungarBottomBar) _hungarBottomBar.Reset(engine::FindObjectOfType<::HungarBottomBar>(true));
    // The listener hears only later changes, so the button is set once for the screen that is
    // already current.
    RefreshBackButton(Korvalde::UI::ScreenController::GetCurrentScreen());
}

void HungarTopBar::OnDestroy() {
    // Must name the same object and method as in Start, or the event would go on calling a
    // destroyed bar.
    Korvalde::UI::ScreenController::CurrentScreenChanged.RemoveListener({this, &HungarTopBar::RefreshBackButton});
}

void HungarTopBar::RefreshBackButton(Korvalde::UI::IScreen* screen) {
    if (!BackButton) return;
    // The bottom bar is cast to the interface first, so that two pointers of the same type are
    // compared. With no current screen, or no bottom bar found, this is not home and the button
    // works unless the tutorial is active.
    const bool home =
        screen && _hungarBottomBar && screen == static_cast<Korvalde::UI::IScreen*>(_hungarBottomBar.Get());
    BackButton->interactable(!TutorialProgress::hungarActive && !home);
}

void HungarTopBar::Show(const Korvalde::UI::ScreenArgs& args) {
    if (PlayerName) PlayerName->Refresh();
    const int32_t level = StaticData::PlayerParams.Level;
    if (ExpFill) {
        // The bar fills towards the next level: 150 experience with 600 needed gives 0.25. A need
        // of zero or less gives an empty bar instead of a division by zero.
        const float next = Constants::ExpToLevel(level + 1);
        // The leading colons are needed, because inside this class the plain name PlayerInfo means
        // the button's method.
        ExpFill->SetFillAmount(next > 0.0f ? ::PlayerInfo::Get(::PlayerInfo::Param::Experience) / next : 0.0f);
    }
    if (LevelText) LevelText->SetText(Localizator::s("Lv") + ". " + std::to_string(level));
    if (PlayerRankIcon) PlayerRankIcon->SetSprite(RankList::GetRankInfo(level).Icon);
    RefreshBackButton(Korvalde::UI::ScreenController::GetCurrentScreen());
    AbstractPanel::Show(args);
}

void HungarTopBar::Back() {
    Korvalde::UI::ScreenController::GoBack();
}

void HungarTopBar::Settings() {
    // The interstitial is requested before the settings window opens, and the window opens
    // whatever comes of it.
    engine::AdvertisingService::Get().ShowInterstitial(SettingsPlacement);
    SettingsWindow::Show();
}

void HungarTopBar::Leaderboard() {
    Korvalde::UI::ScreenController::Show<LeaderboardWindow>();
}

void HungarTopBar::Shop() {
    Korvalde::UI::ScreenController::Show<ShopWindow>();
}

void HungarTopBar::PlayerInfo() {
    Korvalde::UI::ScreenController::Show<PlayerInfoWindow>();
}

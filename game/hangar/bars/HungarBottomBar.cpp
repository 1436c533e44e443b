/*
 * Runs the hangar's home screen: it opens the other screens, carries the two side bars along when
 * it shows or hides, and works out the warning badges. The badges are recounted in Show, before
 * the base screen appears, while Return and InstantShow leave them as they are. The counts read
 * the player's static data and the parameter tables and ask the shop windows what has already been
 * shown. The hangar tutorial holds back both the right bar and the badges until it reaches step 13
 * and is no longer active.
 */
#include "game/hangar/bars/HungarBottomBar.h"

#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/bars/HungarLeftBar.h"
#include "game/hangar/bars/HungarRightBar.h"
#include "game/hangar/missions/MissionChooseWindow.h"
#include "game/hangar/notices/NotAwaibleWindow.h"
#include "game/hangar/shops/CamouflagesShopWindow.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ScreenController.h"
#include "game/shared/LeaderboardWindow.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(HungarBottomBar)

namespace {

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void SetText(const engine::Ref<engine::ui::Text>& text, int32_t count) {
    if (text) text->SetText(std::to_string(count));
}

}  // namespace

bool HungarBottomBar::SideBarsFree() {
    // Both conditions must hold: at step 13 with the tutorial still active the right bar stays
    // away, and so it does at step 12 with the tutorial inactive.
    return !TutorialProgress::hungarActive && TutorialProgress::HungarStep() > 12;
}

void HungarBottomBar::Init() {
    AbstractScreen::Init();
    if (rightBar) rightBar->Init();
    if (leftBar) leftBar->Init();
}

void HungarBottomBar::Show(const Korvalde::UI::ScreenArgs& args) {
    // Empty slots in the button list are allowed and skipped.
    for (auto& button : Buttons)
        if (button) button->Reset();
    ShowTechWarnings();
    AbstractScreen::Show(args);
    if (rightBar && SideBarsFree()) rightBar->Show();
    // The left bar needs no tutorial check here, because its own Refresh decides which of its
    // buttons may be seen.
    if (leftBar) leftBar->Show();
}

void HungarBottomBar::Return() {
    // The framework's return shows through Show, which here would refresh the badges as well.
    if (InstantShowAtReturn)
        AbstractScreen::InstantShow();
    else
        AbstractScreen::Show({});
    if (rightBar && SideBarsFree()) rightBar->Show();
    if (leftBar) leftBar->Show();
}

void HungarBottomBar::Hide(std::function<void()> onHideCallback) {
    AbstractScreen::Hide(std::move(onHideCallback));
    // The note goes away with the bar, and neither Show nor Return switches it back on.
    SetActive(noteMessage, false);
    // Hiding is not tied to the tutorial state, so a right bar that was shown earlier goes away
    // even if the tutorial has become active since.
    if (rightBar) rightBar->Hide();
    if (leftBar) leftBar->Hide();
}

void HungarBottomBar::InstantShow() {
    AbstractScreen::InstantShow();
    if (rightBar && SideBarsFree()) rightBar->InstantShow();
    if (leftBar) leftBar->InstantShow();
}

void HungarBottomBar::InstantHide() {
    AbstractScreen::InstantHide();
    if (rightBar) rightBar->InstantHide();
    if (leftBar) leftBar->InstantHide();
}

void HungarBottomBar::Fight() {
    Korvalde::UI::ScreenController::Show<MissionChooseWindow>();
}
void HungarBottomBar::Garage() {
    Korvalde::UI::ScreenController::Show<TankShopWindow>();
}
void HungarBottomBar::Techno() {
    Korvalde::UI::ScreenController::Show<TechnoWindow>();
}
void HungarBottomBar::League() {
    Korvalde::UI::ScreenController::Show<LeaderboardWindow>();
}
void HungarBottomBar::Cards() {
    NotAwaibleWindow::Show();
}
void HungarBottomBar::Camouflages() {
    Korvalde::UI::ScreenController::Show<CamouflagesShopWindow>();
}

// Looks at one step per technology, the one after the level the player holds. The stored level n
// doubles as the index of that step in both the level and price lists: with n = 2 and three
// levels, entry 2 is tested, while with n = 3 nothing is left to buy.
int32_t HungarBottomBar::CountAvaibleTechnologies() {
    const TankParams& tank = TankParamsList::GetTank(StaticData::PlayerParams.TankID);
    const auto id = static_cast<size_t>(tank.ID);
    int32_t count = 0;
    for (const Technology& technology : TechnologiesList::Instance().Technologies) {
        // A tank class outside this technology's list has no levels to offer; the negative test
        // comes first because the cast would turn a negative class into a huge index.
        if (tank.Class < 0 || static_cast<size_t>(tank.Class) >= technology.TankClass.size()) continue;
        const auto& levels = technology.TankClass[static_cast<size_t>(tank.Class)].Levels;
        // A tank or technology with no stored entry counts as level 0, and a negative stored level
        // is raised to 0, so n can be used as an index.
        int32_t n = 0;
        const auto techIndex = static_cast<size_t>(technology.ID);
        if (id < StaticData::Technologies.size() && techIndex < StaticData::Technologies[id].size())
            n = std::max(0, StaticData::Technologies[id][techIndex]);
        if (static_cast<size_t>(n) >= levels.size()) continue;
        // A step the technology window has already shown is no longer news: with n = 2, a shown
        // mark of 2 skips it and a mark of 1 still counts it.
        if (TechnoWindow::GetShowedTechnology(technology.TechnoType) >= n) continue;
        // A tank without a price for this level cannot buy it.
        if (static_cast<size_t>(n) >= tank.UpgradePrices.size() || !PlayerInfo::Check(tank.UpgradePrices[n])) continue;
        if (!levels[static_cast<size_t>(n)].Requirement.Avaible()) continue;
        ++count;
    }
    return count;
}

int32_t HungarBottomBar::CountAvaibleTanks() {
    int32_t count = 0;
    for (const TankParams& tank : TankParamsList::Instant().TankParams) {
        // A tank counts only if it passes all three tests below, so buying it, seeing it in the
        // shop or lacking the money each takes it off the badge.
        const auto& bought = StaticData::BoughtTanks;
        if (std::find(bought.begin(), bought.end(), tank.ID) != bought.end()) continue;
        if (TankShopWindow::GetShowedTank(tank.ID)) continue;
        if (!PlayerInfo::Check(tank.Price)) continue;
        ++count;
    }
    return count;
}

void HungarBottomBar::ShowTechWarnings() {
    // This is the exact opposite of SideBarsFree, so badges and right bar become available at the
    // same step. The badges are switched off here because an earlier call may have left them on.
    if (TutorialProgress::hungarActive || TutorialProgress::HungarStep() < 13) {
        SetActive(technoWarningDelivered, false);
        SetActive(technoWarningAvaible, false);
        SetActive(tanksWarningAvaible, false);
        return;
    }
    // The two technology badges exclude each other. A finished delivery comes first, a delivery
    // under way hides both, and only with neither is the number of available technologies worked
    // out.
    if (!StaticData::TechnologiesDelivered.empty()) {
        SetActive(technoWarningDelivered, true);
        SetActive(technoWarningAvaible, false);
    } else {
        SetActive(technoWarningDelivered, false);
        if (StaticData::TechnologyDelivery) {
            SetActive(technoWarningAvaible, false);
        } else {
            const int32_t technologies = CountAvaibleTechnologies();
            SetActive(technoWarningAvaible, technologies > 0);
            if (technologies > 0) SetText(technoWarningAvaibleText, technologies);
        }
    }
    // Tanks are counted whatever the state of the technology deliveries.
    const int32_t tanks = CountAvaibleTanks();
    SetActive(tanksWarningAvaible, tanks > 0);
    SetText(tanksWarningAvaibleText, tanks);
}

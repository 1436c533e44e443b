/*
 * Lays the missions of the current match type over a fixed set of card nodes. Opening goes through
 * Show, which may leave before a card is touched, either for the training scene or straight into
 * the one available deathmatch. The tab handlers change the type and run Show again. SelectMission
 * stores the mission ID and has the hangar controller start it. _showedOneTime records that the
 * screen itself got to open, and Return falls back to the bottom bar while it is false.
 */
#include "game/hangar/missions/MissionChooseWindow.h"

#include "engine/core/Node.h"
#include "engine/data/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/core/common/Utils.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/HungarController.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/missions/MissionChooseField.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ScreenController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(MissionChooseWindow)

namespace {

// Before this tutorial step the player has not seen a battle yet: the training ground comes first.
constexpr int32_t TrainingStep = 2;
// The level at which the winter map opens; its card is pointed out until it has been played once.
constexpr int32_t WinterLevel = 5;

}  // namespace

void MissionChooseWindow::Init() {
    // Show calls this on each full opening, so the guard keeps a repeat from setting the match
    // type back to deathmatch and collecting the cards again.
    if (*_initialized) return;
    *_initialized = true;
    _currentType = Mission::MissionType::Deathmatch;
    _missionFields->clear();
    if (MissionCards)
        for (MissionChooseField* field : Utils::GetListOf<MissionChooseField>(MissionCards.Get(), true))
            _missionFields->emplace_back(field);
    _lastMission = Korvalde::SavePrefs::GetInt("LastMission", 1, false);
    _showedOneTime = false;
    AbstractScreen::Init();
}

void MissionChooseWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    if (TutorialProgress::hungarActive && TutorialProgress::HungarStep() <= TrainingStep) {
        StaticData::CurrentScene = "Tutorial";
        // Without a level loader nothing is loaded, yet the mission screen still stays closed.
        if (StaticController::LoadLevel) StaticController::LoadLevel->LoadScene();
        return;
    }
    RefreshTabs();
    _missions.clear();
    int32_t available = 0;
    const Mission* lastAvailable = nullptr;
    for (const Mission& mission : MissionData::Missions()) {
        if (mission.Type != _currentType) continue;
        _missions.push_back(mission);
        if (mission.Requirements.Avaible()) {
            ++available;
            lastAvailable = &mission;
        }
    }
    // Locked missions are in _missions but not in this count: with five deathmatch missions and
    // one available, that one starts at once and no cards appear. Team deathmatch shows its cards
    // even for a single available mission.
    if (_currentType == Mission::MissionType::Deathmatch && available == 1) {
        SelectMission(*lastAvailable);
        Korvalde::UI::ScreenController::Show<HungarBottomBar>();
        return;
    }
    if (offlineWarning) offlineWarning->SetActive(!DataBasePing::IsOnline());
    Init();
    MissionChooseField::MissionWindow.Reset(this);
    for (size_t i = 0; i < _missionFields->size(); ++i) {
        MissionChooseField* field = (*_missionFields)[i].Get();
        if (!field) continue;
        // Missions beyond the number of cards get no card, and cards beyond the number of missions
        // are switched off.
        const bool shown = i < _missions.size();
        if (shown) field->Show(_missions[i]);
        field->GetNode()->SetActive(shown);
    }
    AbstractScreen::Show(args);
    _showedOneTime = true;

    if (!_missions.empty()) {
        const auto count = static_cast<int32_t>(_missions.size());
        // The saved value serves as an index into this type's list and is clamped to it: with 4
        // missions, 1 picks the second, 7 picks index 3 and -1 picks index 0.
        const int32_t position = _lastMission < count ? std::max(_lastMission, 0) : count - 1;
        StaticData::CurrentMission = _missions[static_cast<size_t>(position)].ID;
    }
    const int32_t level = StaticData::PlayerParams.Level;
    if (level <= 2)
        PlaceQuadWave(0);
    else if (level == WinterLevel && !engine::Prefs::Get().HasKey("WinterLevelDone"))
        PlaceQuadWave(1);
    else
        HideQuadWaveSelect();
}

void MissionChooseWindow::PlaceQuadWave(size_t card) {
    if (!QuadWaveSelect) return;
    // With no card to point at, the mark is hidden rather than left on an earlier card.
    if (card >= _missionFields->size() || !(*_missionFields)[card]) {
        HideQuadWaveSelect();
        return;
    }
    QuadWaveSelect->SetParent((*_missionFields)[card]->GetNode(), false);
    if (auto* rect = QuadWaveSelect->GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
    ShowQuadWaveSelect();
}

void MissionChooseWindow::Return() {
    if (_showedOneTime)
        AbstractScreen::Return();
    else
        Korvalde::UI::ScreenController::Show<HungarBottomBar>();
}

void MissionChooseWindow::ShowDM() {
    _currentType = Mission::MissionType::Deathmatch;
    Show({});
}

void MissionChooseWindow::ShowTeamDM() {
    _currentType = Mission::MissionType::TeamDeathmatch;
    Show({});
    RefreshTabs();
}

void MissionChooseWindow::RefreshTabs() {
    const size_t pressed = _currentType == Mission::MissionType::TeamDeathmatch ? 1 : 0;
    for (size_t i = 0; i < Tabs.size(); ++i) {
        if (!Tabs[i]) continue;
        if (i == pressed)
            Tabs[i]->SetPress();
        else
            Tabs[i]->SetRelease();
    }
}

void MissionChooseWindow::SelectMission(const Mission& mission) {
    // The ID is stored before StartMission runs; with no controller it stays stored and nothing
    // starts.
    StaticData::CurrentMission = mission.ID;
    // A screen made from its template has no scene references: the hangar that is up is the one.
    ::HungarController* controller = HungarController ? HungarController.Get() : ::HungarController::instance.Get();
    if (controller) controller->StartMission();
}

void MissionChooseWindow::Next() {
    Hide(nullptr);
}

void MissionChooseWindow::ShowQuadWaveSelect() {
    if (QuadWaveSelect) QuadWaveSelect->SetActive(true);
}

void MissionChooseWindow::HideQuadWaveSelect() {
    if (QuadWaveSelect) QuadWaveSelect->SetActive(false);
}

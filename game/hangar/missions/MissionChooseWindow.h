#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/tables/MissionData.h"
#include "game/hangar/HungarController.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/AnimatedButton.h"

#include <cstdint>
#include <vector>

class MissionChooseField;

// The mission choice screen of the hangar: the missions of one match type as cards; the chosen one goes to the
// hangar controller, which starts the battle.
class MissionChooseWindow : public Korvalde::UI::AbstractScreen {
public:
    MissionChooseWindow() = default;
    MissionChooseWindow(const MissionChooseWindow&) = default;

    engine::Ref<engine::Node> MissionCards;
    // Tab 0 is the deathmatch, tab 1 the team deathmatch.
    std::vector<engine::Ref<AnimatedButton>> Tabs;
    engine::Ref<engine::Node> QuadWaveSelect;
    engine::Ref<::HungarController> HungarController;
    engine::Ref<engine::Node> offlineWarning;

    void Init() override;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    void Return() override;

    void ShowDM();
    void ShowTeamDM();
    void RefreshTabs();
    void SelectMission(const Mission& mission);
    void Next();
    void ShowQuadWaveSelect();
    void HideQuadWaveSelect();

    Mission::MissionType CurrentType() const { return _currentType; }
    const std::vector<Mission>& Missions() const { return _missions; }
    const std::vector<engine::Ref<MissionChooseField>>& Fields() const { return *_missionFields; }

private:
    void PlaceQuadWave(size_t card);

    engine::RunTimeState<std::vector<engine::Ref<MissionChooseField>>> _missionFields;
    std::vector<Mission> _missions;
    int32_t _lastMission = 1;
    engine::RunTimeState<bool> _initialized;
    Mission::MissionType _currentType = Mission::MissionType::Deathmatch;
    bool _showedOneTime = false;
};

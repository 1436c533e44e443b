#pragma once

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/hangar/levelups/LevelUpWindowMaps.h"
#include "game/hangar/levelups/LevelUpWindowRewardsField.h"
#include "game/hangar/levelups/LevelUpWindowTanks.h"
#include "game/hangar/levelups/LevelUpWindowTechnologies.h"
#include "game/interface/BasePopup.h"

#include <array>
#include <functional>

// The popup of a new level: it pays the level's reward and then shows, one tap at a time, the reward (with a new
// rank), the technologies, the tanks and the maps the level unlocks. Made once per hangar scene from
// "Prefab/Hungar/LevelWindow" and reused for every level.
class LevelUpWindow : public BasePopup {
public:
    static constexpr const char* TemplateName = "Prefab/Hungar/LevelWindow";

    LevelUpWindow() = default;
    LevelUpWindow(const LevelUpWindow&) = default;

    // The light rays, played once the popup has shown.
    engine::Ref<engine::LegacyAnimation> lightAnimation;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<LevelUpWindowRewardsField> rewards;
    engine::Ref<LevelUpWindowTechnologies> technologies;
    engine::Ref<LevelUpWindowTanks> tanks;
    engine::Ref<LevelUpWindowMaps> maps;

    using BasePopup::Init;
    void Init(bool callCallbackAfterAnimation) override;
    // Shows the popup for the player's level; onHidden runs once it has hidden.
    void Show(std::function<void()> onHidden);
    void Show() override;
    // The tap control: the next page, or the close after the last one.
    void NextStep();
    // The close control.
    void Hide();
    using BasePopup::Hide;

private:
    enum Part { Light = 0, Rewards = 1, Technologies = 2, Tanks = 3, Maps = 4 };

    engine::ui::CanvasGroup* Group(Part part) const { return _groups[part].Get(); }
    bool Visible(Part part) const;
    engine::Sequence NewStep();

    std::array<engine::Ref<engine::ui::CanvasGroup>, 5> _groups;
    engine::RunTimeState<engine::Sequence> stepSequence;
};

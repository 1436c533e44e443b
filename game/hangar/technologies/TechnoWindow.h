#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/tables/Technology.h"
#include "game/interface/AbstractScreen.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class TechnoEquipedPopup;
class TechnoInfo;

// The technology shop: one card per technology for the current tank. While it is shown it looks at the running
// delivery twice a second, so the countdown and the arrival show live.
class TechnoWindow : public Korvalde::UI::AbstractScreen {
public:
    engine::Ref<engine::Node> technoInfoParent;
    engine::Ref<TechnoEquipedPopup> EquipedPopup;
    float updateTimer = 0.0f;

    static constexpr float CheckInterval = 0.5f;

    TechnoWindow() = default;
    TechnoWindow(const TechnoWindow& other);

    void Init() override;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    using AbstractScreen::Hide;
    void Hide(std::function<void()> onHideCallback) override;

    // Moves a finished delivery to the delivered list (saved), drops one whose level is already at the top, and
    // folds duplicate delivered entries into one.
    static void CheckDelivery();
    void RefreshListElements();
    // Expands the card of that kind and collapses the others.
    void Refresh(Technology::Type type);
    // Collapses every card.
    void RefreshEmpty();
    void RefreshWarnings() {}

    // The level whose "new" mark the player has seen for that kind in this hangar visit; -1 for none.
    static int32_t GetShowedTechnology(Technology::Type type);
    static void SetShowedTechnology(Technology::Type type, int32_t level);

    const std::vector<engine::Ref<TechnoInfo>>& Cards() const { return *cards; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Update() override;
    static std::map<Technology::Type, int32_t>& ShowedTechnologies();
    static void ResetShowedTechnologies();

    engine::RunTimeState<std::vector<engine::Ref<TechnoInfo>>> cards;

    static inline std::optional<std::map<Technology::Type, int32_t>> showedTechnologies;
};

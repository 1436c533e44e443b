#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/AbstractScreen.h"

#include <cstdint>
#include <map>
#include <vector>

struct TankParams;
class TankShopBoughtPopup;
class TankShopInfo;
class TankShopListElement;
class TankShopParamField;
class TankSkinController;

// The garage: every tank of the catalogue in a list, the selected one's stats against the current tank's, buying
// and choosing the tank to drive. While it is open the hangar shows the selected tank's model in its saved paint;
// when it closes the current tank comes back.
class TankShopWindow : public Korvalde::UI::AbstractScreen {
public:
    // The hangar scene's placeholder model; its parent holds every tank model. Looked up by this name when the
    // screen comes from a template.
    static constexpr const char* DefaultTankObjectName = "DefaultTankObject";

    engine::Ref<TankShopParamField> TankParams;
    engine::Ref<engine::Node> ElementsParent;
    engine::Ref<TankShopInfo> TankInfo;
    engine::Ref<engine::Node> ListElementSelect;
    engine::Ref<engine::Node> DefaultTankObject;
    engine::Ref<TankShopBoughtPopup> BoughtPopup;

    TankShopWindow() = default;
    TankShopWindow(const TankShopWindow& other);

    void Init() override;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    using AbstractScreen::Hide;
    void Hide(std::function<void()> onHideCallback) override;

    // Selects a tank: panel, stats, selection frame, model, and marks it as looked at.
    void Refresh(const ::TankParams& tank);
    void ShowCurrentTank();
    void ShowTankObject(int32_t tankID);

    // The paint controller of the model on display, or none.
    static TankSkinController* CurrentTank() { return currentTank.Get(); }
    // True while no screen exists; otherwise whether that tank was selected since the screen was made.
    static bool GetShowedTank(int32_t tankID);
    static TankShopWindow* Instance() { return instance.Get(); }

    // The tanks in list order: by price, then grouped by class from class 0 up.
    static std::vector<const ::TankParams*> ListOrder();

    const std::vector<engine::Ref<TankShopListElement>>& Elements() const { return *elements; }
    const std::map<int32_t, engine::Ref<engine::Node>>& TanksObjects() const { return *tanksObjects; }

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowListElements();

    engine::RunTimeState<std::map<int32_t, engine::Ref<engine::Node>>> tanksObjects;
    engine::RunTimeState<std::vector<engine::Ref<TankShopListElement>>> elements;
    engine::RunTimeState<std::map<int32_t, bool>> showedTanks;

    static inline engine::Ref<TankSkinController> currentTank;
    static inline engine::Ref<TankShopWindow> instance;
};

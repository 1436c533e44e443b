#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/AbstractScreen.h"

#include <cstdint>
#include <vector>

class AnimatedButton;
class CamouflagesShopElement;

// The paint shop: camouflages and decals for the current tank, on two tabs. Tapping an item that is not owned
// tries it on the tank on display; closing the screen puts the tank's saved paint back.
class CamouflagesShopWindow : public Korvalde::UI::AbstractScreen {
public:
    enum class PlaceType : int32_t { Camouflage = 0, Decal = 1 };

    engine::Ref<engine::Node> elementsParent;
    engine::Ref<engine::Node> elementSelector;
    engine::Ref<engine::Node> tabsParent;
    PlaceType Place = PlaceType::Camouflage;

    CamouflagesShopWindow() = default;
    CamouflagesShopWindow(const CamouflagesShopWindow& other);

    void Init() override;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    // The tab buttons: the list of that tab.
    void Show(PlaceType place);
    void Show(int32_t tabIndex);
    using AbstractScreen::Hide;
    void Hide(std::function<void()> onHideCallback) override;

    void Refresh();
    void SelectElement(CamouflagesShopElement* element);

    const std::vector<engine::Ref<CamouflagesShopElement>>& Elements() const { return *elements; }

private:
    // The item at that index, copied from the first item when the list has none there yet.
    CamouflagesShopElement* ElementAt(size_t index);
    void HideFrom(size_t index);

    engine::RunTimeState<std::vector<engine::Ref<CamouflagesShopElement>>> elements;
    engine::RunTimeState<std::vector<engine::Ref<AnimatedButton>>> tabs;
};

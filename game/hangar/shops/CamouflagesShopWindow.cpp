/*
 * Lists the catalogue of the chosen tab in a pool of cells that grows by copying the first one.
 * Refresh sorts the items, fills the cells in order, moves the selection frame to a worn item and
 * hides the cells left over. Init has to come first: it finds the cell to copy and gives the cells
 * the window they call back when an item is selected or installed. Hide returns the camera and
 * repaints the tank from its stored slots, which drops a try-on.
 */
#include "game/hangar/shops/CamouflagesShopWindow.h"

#include "engine/core/Node.h"
#include "game/battle/world/looks/CamouflageList.h"
#include "game/battle/world/looks/DecalsList.h"
#include "game/battle/world/tank/TankSkinController.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/HungarCamera.h"
#include "game/hangar/shops/CamouflagesShopElement.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/interface/AnimatedButton.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(CamouflagesShopWindow)

namespace {

// The catalogue's items by sort order, catalogue order between equals.
template <class Item>
std::vector<const Item*> SortedItems(const typename PaintCatalogue<Item>::Entries& entries) {
    std::vector<const Item*> items;
    // These point into the entries passed in, and the cells keep them after this vector is gone,
    // so the entries must outlive the display.
    for (const auto& entry : entries)
        items.push_back(&entry.second);
    std::stable_sort(items.begin(), items.end(),
                     [](const Item* a, const Item* b) { return a->SortOrder < b->SortOrder; });
    return items;
}

}  // namespace

CamouflagesShopWindow::CamouflagesShopWindow(const CamouflagesShopWindow&) = default;

void CamouflagesShopWindow::Init() {
    HungarCamera::MovePositionStatic(HungarCamera::CameraPositionType::Top);
    // Emptied first, so a second Init does not list the same cell twice. Only one cell is
    // collected; without it the list stays empty.
    elements->clear();
    if (elementsParent)
        if (auto* first = elementsParent->GetComponentInChildren<CamouflagesShopElement>(true))
            elements->emplace_back(first);
    CamouflagesShopElement::window.Reset(this);
    tabs->clear();
    if (tabsParent)
        for (engine::Node* child : tabsParent->Children())
            if (auto* tab = child->GetComponent<AnimatedButton>()) tabs->emplace_back(tab);
    AbstractScreen::Init();
}

void CamouflagesShopWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    Refresh();
    AbstractScreen::Show(args);
}

void CamouflagesShopWindow::Show(PlaceType place) {
    Place = place;
    Refresh();
}

void CamouflagesShopWindow::Show(int32_t tabIndex) {
    Show(static_cast<PlaceType>(tabIndex));
}

void CamouflagesShopWindow::Hide(std::function<void()> onHideCallback) {
    HungarCamera::MovePositionStatic(HungarCamera::CameraPositionType::Center);
    // A try-on changed only the tank on display, so the stored row still has the paint to go back
    // to.
    if (TankSkinController* tank = TankShopWindow::CurrentTank())
        tank->Refresh(HangarPurchase::Equipment(StaticData::PlayerParams.TankID));
    AbstractScreen::Hide(std::move(onHideCallback));
}

void CamouflagesShopWindow::SelectElement(CamouflagesShopElement* element) {
    if (!elementSelector || !element) return;
    // The frame becomes a child of the cell and so moves with it; whatever copies or destroys that
    // cell takes the frame along.
    elementSelector->SetParent(element->GetNode(), false);
    elementSelector->SetLocalPosition(engine::Vector3(0.0f));
}

CamouflagesShopElement* CamouflagesShopWindow::ElementAt(size_t index) {
    // Destroyed cells are dropped before counting, so that an index cannot land on one.
    std::erase_if(*elements, [](const auto& element) { return !element; });
    if (elements->empty()) return nullptr;
    while (elements->size() <= index) {
        CamouflagesShopElement* first = elements->front().Get();
        engine::Node* firstNode = first->GetNode();
        // A frame inside the first cell would be copied with it, so it is moved out for the copy
        // and put back afterwards.
        const bool frameInFirst = elementSelector && elementSelector->Parent() == firstNode;
        if (frameInFirst) elementSelector->SetParent(firstNode->Parent(), false);
        engine::Node* copy = engine::Instantiate(firstNode, elementsParent.Get());
        if (frameInFirst) elementSelector->SetParent(firstNode, false);
        auto* element = copy ? copy->GetComponent<CamouflagesShopElement>() : nullptr;
        if (!element) return nullptr;
        elements->emplace_back(element);
    }
    return (*elements)[index].Get();
}

void CamouflagesShopWindow::HideFrom(size_t index) {
    for (size_t i = index; i < elements->size(); ++i)
        if ((*elements)[i]) (*elements)[i]->Hide();
}

void CamouflagesShopWindow::Refresh() {
    // EquipedCards fills missing slots with 0, so reading entry 0 below is valid even for a player
    // with no paint.
    const std::vector<int32_t> cards = HangarPurchase::EquipedCards();
    if (Place == PlaceType::Camouflage) {
        const auto items = SortedItems<Camouflage>(CamouflageList::Camouflages().All());
        for (size_t i = 0; i < items.size(); ++i) {
            CamouflagesShopElement* element = ElementAt(i);
            if (!element) return;
            element->Show(*items[i]);
            if (items[i]->ID == cards[0]) SelectElement(element);
        }
        HideFrom(items.size());
        return;
    }
    const auto items = SortedItems<Decal>(DecalsList::Decals().All());
    CamouflagesShopElement* worn = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        CamouflagesShopElement* element = ElementAt(i);
        if (!element) return;
        element->Show(*items[i]);
        // A head and a side decal can be worn together but there is one frame, so the later in
        // sort order gets it: with worn decals at 2 and 5, the one at 5.
        if (element->Worn()) worn = element;
    }
    if (worn) SelectElement(worn);
    // Cells from a longer list stay in the pool: going from 12 camouflages to 8 decals hides cells
    // 8 to 11.
    HideFrom(items.size());
}

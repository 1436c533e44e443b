/*
 * Drives the tank list, the selection and the hangar model that follows it. Init collects the
 * rows, Show fills them and selects the player's current tank, and later selections go through
 * Refresh, which updates the panels, the frame and the model. Models are created on first display
 * and kept by tank ID, so switching back toggles nodes instead of loading again. The static
 * instance and currentTank let other code ask about the live screen without holding it. Hide puts
 * the current tank's model back before the base screen closes.
 */
#include "game/hangar/shops/TankShopWindow.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "game/battle/world/tank/TankSkinController.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/HungarCamera.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"
#include "game/hangar/shops/TankShopInfo.h"
#include "game/hangar/shops/TankShopListElement.h"
#include "game/hangar/shops/TankShopParamField.h"

#include <algorithm>
#include <stdexcept>

ENGINE_REGISTER_COMPONENT(TankShopWindow)

namespace {

// The last step of the first-visit tutorial: until it is over, every model wears the tutorial paint.
constexpr int32_t kLastTutorialPaintStep = 12;

}  // namespace

TankShopWindow::TankShopWindow(const TankShopWindow&) = default;

void TankShopWindow::Awake() {
    // A template copy never lives in a scene, so only a live screen takes the static place.
    if (!GetNode()->GetScene()) return;
    showedTanks->clear();
    for (const ::TankParams& tank : TankParamsList::Instant().TankParams)
        (*showedTanks)[tank.ID] = false;
    instance.Reset(this);
}

// The static references are dropped only by the screen that holds them, so destroying an older
// screen cannot clear a newer one's registration.
void TankShopWindow::OnDestroy() {
    if (instance == this) {
        instance.Reset();
        currentTank.Reset();
    }
}

bool TankShopWindow::GetShowedTank(int32_t tankID) {
    if (!instance) return true;
    // A lookup with find adds no entry, so an ID missing from the catalogue reads as not looked
    // at.
    const auto found = instance->showedTanks->find(tankID);
    return found != instance->showedTanks->end() && found->second;
}

void TankShopWindow::Init() {
    elements->clear();
    // The list is rebuilt in child order, and ShowListElements pairs rows with tanks by that
    // index. Children without a list element component are skipped and take no index.
    if (ElementsParent)
        for (engine::Node* child : ElementsParent->Children())
            if (auto* element = child->GetComponent<TankShopListElement>()) elements->emplace_back(element);
    AbstractScreen::Init();
}

void TankShopWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    TankShopInfo::ShopWindow.Reset(this);
    TankShopListElement::ShopWindow.Reset(this);
    // Rows receive their tanks before Refresh, which finds the row for the selection frame by the
    // tank it carries.
    ShowListElements();
    Refresh(TankParamsList::GetTank(StaticData::PlayerParams.TankID));
    HungarCamera::MovePositionStatic(HungarCamera::CameraPositionType::Top);
    AbstractScreen::Show(args);
}

void TankShopWindow::Hide(std::function<void()> onHideCallback) {
    HungarCamera::MovePositionStatic(HungarCamera::CameraPositionType::Center);
    ShowCurrentTank();
    AbstractScreen::Hide(std::move(onHideCallback));
}

// The pointers refer to entries of the catalogue itself. Both sorts are stable, so tanks equal in
// class and price keep catalogue order. For example, prices 300 and 100 in class 1 and 200 in
// class 0 sort to 100, 200, 300 and then to 200, 100, 300.
std::vector<const ::TankParams*> TankShopWindow::ListOrder() {
    std::vector<const ::TankParams*> byPrice;
    for (const ::TankParams& tank : TankParamsList::Instant().TankParams)
        byPrice.push_back(&tank);
    std::stable_sort(byPrice.begin(), byPrice.end(),
                     [](const ::TankParams* a, const ::TankParams* b) { return a->Price.Value < b->Price.Value; });
    // Grouping by class keeps the price order inside each class.
    std::stable_sort(byPrice.begin(), byPrice.end(),
                     [](const ::TankParams* a, const ::TankParams* b) { return a->Class < b->Class; });
    return byPrice;
}

void TankShopWindow::ShowListElements() {
    const auto tanks = ListOrder();
    for (size_t i = 0; i < elements->size(); ++i) {
        const auto& row = (*elements)[i];
        if (!row) continue;
        // Rows beyond the number of tanks are hidden; tanks beyond the number of rows get no row.
        if (i < tanks.size())
            row->Show(*tanks[i]);
        else
            row->Hide();
    }
}

void TankShopWindow::Refresh(const ::TankParams& tank) {
    if (TankInfo) TankInfo->Show(tank);
    if (TankParams) TankParams->Show(tank);
    if (ListElementSelect) {
        const auto row = std::find_if(elements->begin(), elements->end(), [&](const auto& element) {
            return element && element->GetTankParams() && element->GetTankParams()->ID == tank.ID;
        });
        // When no row carries this tank, the frame stays where it was.
        if (row != elements->end()) {
            ListElementSelect->SetParent((*row)->GetNode(), true);
            ListElementSelect->SetPosition((*row)->GetNode()->Position());
        }
    }
    ShowTankObject(tank.ID);
    (*showedTanks)[tank.ID] = true;
}

void TankShopWindow::ShowCurrentTank() {
    ShowTankObject(StaticData::PlayerParams.TankID);
}

void TankShopWindow::ShowTankObject(int32_t tankID) {
    if (!DefaultTankObject) DefaultTankObject.Reset(engine::FindNode(DefaultTankObjectName));
    engine::Node* place = DefaultTankObject ? DefaultTankObject->Parent() : nullptr;
    const ::TankParams& tank = TankParamsList::GetTank(tankID);
    auto& models = *tanksObjects;
    // References whose model has been destroyed are dropped first, so the check below creates that
    // model anew and the loops after it meet no empty reference.
    std::erase_if(models, [](const auto& entry) { return !entry.second; });
    if (!models.contains(tankID) && !tank.HungarPrefab.empty()) {
        auto* resources = engine::Runtime::Current().FindService<engine::Resources>();
        engine::Node* model = resources ? resources->Instantiate(tank.HungarPrefab, place) : nullptr;
        if (model) {
            model->SetLocalPosition(engine::Vector3(0.0f));
            model->SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
            models[tankID] = engine::Ref<engine::Node>(model);
        }
    }
    // The other models stay loaded but inactive, which leaves at most one of the cached models on
    // display.
    for (auto& [id, model] : models)
        if (id != tankID) model->SetActive(false);
    const auto shown = models.find(tankID);
    if (shown != models.end()) {
        shown->second->SetActive(true);
        if (auto* skin = shown->second->GetComponentInChildren<TankSkinController>(true)) {
            // Step 12 still gets the tutorial paint; from step 13 on the tank's own saved cards
            // are used.
            if (TutorialProgress::HungarStep() <= kLastTutorialPaintStep) {
                skin->Init({-1});
            } else {
                const std::vector<int32_t>& cards = HangarPurchase::Equipment(tankID);
                skin->Init(cards);
                // The player's equipped cards follow the model on display, so selecting a tank
                // replaces them with that tank's cards until ShowCurrentTank runs.
                StaticData::PlayerParams.EquipedCards = cards;
            }
            currentTank.Reset(skin);
        }
    }
    // The placeholder is visible just when the requested tank has no model, be it for an empty
    // prefab name or a failed instantiation.
    if (DefaultTankObject) DefaultTankObject->SetActive(shown == models.end());
}

/*
 * Runs the technology screen: Init collects the cards, Show and the periodic Update settle the
 * running delivery and then refill the cards from the technology table. Delivery state lives in
 * StaticData, so CheckDelivery is static and must run before RefreshListElements for an arrival to
 * appear in the same pass. The seen levels per kind are static as well, shared by all windows and
 * reset when a window in a scene wakes or is destroyed.
 */
#include "game/hangar/technologies/TechnoWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/HungarCamera.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoEquipedPopup.h"
#include "game/hangar/technologies/TechnoInfo.h"

#include <string>

ENGINE_REGISTER_COMPONENT(TechnoWindow)

TechnoWindow::TechnoWindow(const TechnoWindow&) = default;

namespace {

constexpr Technology::Type kAllTypes[] = {Technology::Type::Armor, Technology::Type::Gun,   Technology::Type::Engine,
                                          Technology::Type::Tower, Technology::Type::Track, Technology::Type::Defence};

}  // namespace

std::map<Technology::Type, int32_t>& TechnoWindow::ShowedTechnologies() {
    // The map is built on first use, so the getters also work before a window has woken.
    if (!showedTechnologies) ResetShowedTechnologies();
    return *showedTechnologies;
}

void TechnoWindow::ResetShowedTechnologies() {
    showedTechnologies.emplace();
    for (Technology::Type type : kAllTypes)
        (*showedTechnologies)[type] = -1;
}

int32_t TechnoWindow::GetShowedTechnology(Technology::Type type) {
    return ShowedTechnologies()[type];
}

void TechnoWindow::SetShowedTechnology(Technology::Type type, int32_t level) {
    ShowedTechnologies()[type] = level;
}

void TechnoWindow::Awake() {
    // A window that belongs to no scene leaves the shared marks alone.
    if (GetNode()->GetScene()) ResetShowedTechnologies();
}

void TechnoWindow::OnDestroy() {
    if (GetNode()->GetScene()) ResetShowedTechnologies();
}

void TechnoWindow::Init() {
    // Clearing first keeps a repeated Init from listing the cards twice.
    cards->clear();
    if (technoInfoParent)
        for (engine::Node* child : technoInfoParent->Children())
            if (auto* card = child->GetComponent<TechnoInfo>()) cards->emplace_back(card);
    const size_t technologies = TechnologiesList::Instance().Technologies.size();
    if (cards->size() < technologies)
        engine::Log::Error("TechnoWindow: " + std::to_string(technologies) + " technologies but only " +
                           std::to_string(cards->size()) + " cards; the rest are not shown");
    AbstractScreen::Init();
}

void TechnoWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    CheckDelivery();
    RefreshListElements();
    // Collapsing comes after the refill because it touches just the cards that report themselves
    // active.
    RefreshEmpty();
    HungarCamera::MovePositionStatic(HungarCamera::CameraPositionType::Right);
    AbstractScreen::Show(args);
}

void TechnoWindow::Hide(std::function<void()> onHideCallback) {
    HungarCamera::MovePositionStatic(HungarCamera::CameraPositionType::Center);
    AbstractScreen::Hide(std::move(onHideCallback));
}

void TechnoWindow::Update() {
    updateTimer += engine::Time::DeltaTime();
    // The test is strict and the timer restarts from zero: with frames of 0.2 seconds the check
    // runs on the third, at 0.6.
    if (updateTimer <= CheckInterval) return;
    CheckDelivery();
    RefreshListElements();
    updateTimer = 0.0f;
}

void TechnoWindow::CheckDelivery() {
    auto& delivery = StaticData::TechnologyDelivery;
    if (delivery) {
        const TankParams& tank = TankParamsList::GetTank(delivery->SecondValue);
        const int32_t technologyID = delivery->Key;
        const auto& technologies = TechnologiesList::Instance().Technologies;
        // An unknown technology or tank class leaves both level and levels at 0 or levels at 0, so
        // the test below drops the delivery instead of indexing past a table.
        const bool known = technologyID >= 0 && static_cast<size_t>(technologyID) < technologies.size();
        const auto& installed = HangarPurchase::Technologies(delivery->SecondValue);
        const int32_t level = known ? installed[technologyID] : 0;
        const bool hasClass =
            known && tank.Class >= 0 && static_cast<size_t>(tank.Class) < technologies[technologyID].TankClass.size();
        const int32_t levels =
            hasClass ? static_cast<int32_t>(technologies[technologyID].TankClass[tank.Class].Levels.size()) : 0;
        if (level >= levels) {
            delivery.reset();
            return;
        }
        // The installed level is the index of the time for the next one: with level 2 installed,
        // UpgradeTimes[2] applies. A level without an entry takes 0 seconds and arrives at this
        // check.
        const float time = static_cast<size_t>(level) < tank.UpgradeTimes.size() ? tank.UpgradeTimes[level] : 0.0f;
        // The elapsed time is read while the delivery is still set, since it is 0 without one. The
        // entry is likewise pushed before the reset, because it needs the delivery's tank.
        if (TechnoInfo::DeliveryElapsed() >= static_cast<double>(time)) {
            StaticData::TechnologiesDelivered.push_back(StaticData::Delivered(technologyID, delivery->SecondValue));
            delivery.reset();
            StaticData::Save();
        }
    }
    auto& delivered = StaticData::TechnologiesDelivered;
    // Fewer than two entries cannot hold a duplicate.
    if (delivered.size() < 2) return;
    std::vector<StaticData::Delivered> unique;
    for (const StaticData::Delivered& entry : delivered) {
        // The first of equal entries stays and the order is kept: (1,4), (2,4), (1,4) becomes
        // (1,4), (2,4).
        const bool seen = std::any_of(unique.begin(), unique.end(), [&](const StaticData::Delivered& u) {
            return u.Key == entry.Key && u.Value == entry.Value;
        });
        if (!seen) unique.push_back(entry);
    }
    delivered = std::move(unique);
}

void TechnoWindow::RefreshListElements() {
    const TankParams& tank = TankParamsList::GetTank(StaticData::PlayerParams.TankID);
    const auto& technologies = TechnologiesList::Instance().Technologies;
    for (size_t i = 0; i < cards->size(); ++i) {
        const auto& card = (*cards)[i];
        if (!card) continue;
        // Card i shows technology i, so the order of the child nodes must follow the table;
        // surplus cards are hidden.
        if (i < technologies.size())
            card->Show(technologies[i], tank, this);
        else
            card->Hide();
    }
}

void TechnoWindow::Refresh(Technology::Type type) {
    // Each active card gets a call, with true for the matching kind and false for the rest.
    for (const auto& card : *cards)
        if (card && card->IsActive()) card->Expand(card->TechnologyType() == type);
}

void TechnoWindow::RefreshEmpty() {
    for (const auto& card : *cards)
        if (card && card->IsActive()) card->Expand(false);
}

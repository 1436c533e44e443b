#pragma once

#include "engine/core/Ref.h"
#include "engine/text/TimeSpan.h"
#include "game/interface/BasePopup.h"

#include <cstdint>
#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class TankShopBoughtPopup;

// The starter offer: one bundle (silver, crystals and a tank) for one day of the game clock, offered to a player
// past the tutorial who still drives only the starter tanks and came back from a battle that was not won. Bought
// through the purchaser; the grant comes back through the currency shop's grant routine.
class SalePopup : public BasePopup {
public:
    // The purchaser's product of the bundle.
    static constexpr const char* OfferName = "offer_1";
    static constexpr const char* TemplateName = "Prefab/SalePopup";
    // The bundle.
    static constexpr float OfferMoney = 150000.0f;
    static constexpr float OfferCrystals = 550.0f;
    static constexpr int32_t OfferTankID = 5;
    // The start of the offer's day, in ticks of the game clock (save store, encrypted).
    static constexpr const char* OfferStartKey = "SaleOffer1";
    // 1 once the popup has shown (engine preference store).
    static constexpr const char* ShowedKey = "SalePopupShowed";

    engine::Ref<engine::ui::Text> packName;
    engine::Ref<engine::ui::Image> money;
    engine::Ref<engine::ui::Image> crystal;
    engine::Ref<engine::ui::Image> tank;
    engine::Ref<engine::ui::Text> moneyText;
    engine::Ref<engine::ui::Text> crystalText;
    engine::Ref<engine::ui::Text> tankText;
    engine::Ref<engine::ui::Text> buttonPrice;
    engine::Ref<TankShopBoughtPopup> tankBoughtPopup;

    SalePopup() = default;
    SalePopup(const SalePopup& other);

    // Shows the offer when it is available and its day runs; `callFrom` only tags the caller.
    static void ShowStatic(const std::string& callFrom);
    // Shown in this run of the game.
    static bool Showed() { return showed; }
    // Whether the offer may be shown. The loss rule compares with the previous check of this run, so every call
    // counts, the left bar's included.
    static bool CheckAvaible();
    // Whether the offer's day runs; the first call starts it.
    static bool CheckTime();
    // The end of the offer's day minus the game clock; negative once it is over.
    static engine::text::TimeSpan TimeLeft();
    // The purchaser's price text of the product, or empty.
    static std::string GetPrice(const std::string& purchaseId);
    // Grants the bundle and ends the offer for good.
    static void Bought(const std::string& packName);

    // The buy button.
    void Buy();
    // The close button; also the end of the bought confirmation.
    using BasePopup::Hide;
    void Hide();

    static SalePopup* Instance() { return instance.Get(); }
    // The run's counters back at their start, as in a new run of the game.
    static void ResetForTests();

    void OnDestroy() override;

private:
    static inline engine::Ref<SalePopup> instance;
    static inline int32_t losesCount = -1;
    static inline bool showed = false;
};

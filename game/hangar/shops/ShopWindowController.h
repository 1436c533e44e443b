#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "game/services/purchasing/IPurchaser.h"
#include "game/services/purchasing/Purchaser.h"

#include <string>

namespace engine::ui {
class Text;
}

// The store's test screen: a loading text until the store says it is available, then the product list with titles,
// prices and first rewards. Nothing in the game makes it.
class ShopWindowController : public engine::Component {
public:
    engine::Ref<engine::Node> LoadingText;
    engine::Ref<engine::Node> MainWindow;
    engine::Ref<engine::ui::Text> Logger;

    // The product lines as Logger shows them once the store is available.
    static std::string PurchasesText();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForStore();
    static void AppendToLog(const std::string& line);

    engine::RunTimeState<Korvalde::Purchasing::IPurchaser::BuyedListener> listener;
    engine::Ref<Korvalde::Purchasing::Purchaser> purchaser;

    static inline engine::Ref<ShopWindowController> instance;
};

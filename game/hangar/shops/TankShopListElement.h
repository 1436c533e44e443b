#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

struct TankParams;
class TankShopWindow;

// One row of the tank shop's list: name, icon, class, and a lock with the requirement while the tank can be
// neither bought nor driven.
class TankShopListElement : public engine::Component {
public:
    engine::Ref<engine::ui::Text> name;
    engine::Ref<engine::ui::Text> classText;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> classIcon;
    engine::Ref<engine::Node> lockObject;
    engine::Ref<engine::ui::Text> lockText;
    engine::Ref<engine::ui::Text> lockText2;

    // The screen that owns the rows.
    static inline engine::Ref<TankShopWindow> ShopWindow;

    void Show(const TankParams& tank);
    void Hide();
    // The row's tap: the click sound, then the screen selects the row's tank.
    void Click();

    const TankParams* GetTankParams() const { return *tankParams; }

private:
    engine::RunTimeState<const TankParams*> tankParams;
};

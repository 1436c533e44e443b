#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "game/interface/BasePopup.h"

#include <functional>
#include <memory>

namespace engine::ui {
class Image;
}

// The popup that shows a bought item's picture; it closes on its own after a delay or by its close button.
class TankShopBoughtPopup : public engine::Component {
public:
    engine::Ref<engine::ui::Image> TankIcon;

    // Once: takes the popup animator of its object (hide callbacks run when the hide starts) and hides at once.
    void Init();
    void Show(std::shared_ptr<const engine::Sprite> tankIcon, bool selfHide, float selfHideDelay);
    void Hide();
    // Forwarded to the popup animator when there is one.
    void OnShow(std::function<void()> callback);
    void OnHide(std::function<void()> callback);

private:
    engine::Ref<BasePopup> popup;
    bool initialized = false;
};

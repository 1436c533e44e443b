/*
 * Shows a picture popup through the BasePopup on the same object, or by switching the object on
 * and off when there is none. Show, OnShow and OnHide each call Init themselves, so callers may
 * use them in any order.
 */
#include "game/hangar/shops/TankShopBoughtPopup.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/core/common/Timer.h"
#include "game/interface/BasePopup.h"

ENGINE_REGISTER_COMPONENT(TankShopBoughtPopup)

void TankShopBoughtPopup::Init() {
    if (initialized) return;
    initialized = true;
    popup.Reset(GetNode()->GetComponent<BasePopup>());
    if (popup) popup->Init(false);
}

void TankShopBoughtPopup::Show(std::shared_ptr<const engine::Sprite> tankIcon, bool selfHide, float selfHideDelay) {
    Init();
    if (TankIcon) TankIcon->SetSprite(std::move(tankIcon));
    if (!popup) {
        GetNode()->SetActive(true);
        return;
    }
    if (selfHide) {
        // The timer holds a Ref and tests it when it fires, so a popup destroyed during the delay
        // is left alone. The delay starts counting when the popup runs its show callback.
        engine::Ref<TankShopBoughtPopup> self(this);
        popup->OnShow([self, selfHideDelay] {
            Timer::StartTimer(
                selfHideDelay,
                [self] {
                    if (self) self->Hide();
                },
                true);
        });
    }
    popup->Show();
}

void TankShopBoughtPopup::Hide() {
    if (popup)
        popup->Hide(nullptr);
    else
        GetNode()->SetActive(false);
}

void TankShopBoughtPopup::OnShow(std::function<void()> callback) {
    Init();
    if (popup) popup->OnShow(std::move(callback));
}

void TankShopBoughtPopup::OnHide(std::function<void()> callback) {
    Init();
    if (popup) popup->OnHide(std::move(callback));
}

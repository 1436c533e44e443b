#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interface/IScreen.h"

#include <functional>
#include <typeindex>

namespace Korvalde::UI {

// How the navigation holds a screen: a weak reference that also remembers what the screen was (its kind and exact
// type), so that a screen whose object has gone with its scene can still be stacked, compared and closed. Once the
// object is gone, every operation does nothing except Hide, which still runs its callback, so that a transition
// away from a vanished screen goes on.
class ScreenRef {
public:
    ScreenRef() = default;
    // The screen must be a component.
    explicit ScreenRef(IScreen* screen);

    // The screen while its object lives; none before and after.
    IScreen* Get() const;
    // Set to a screen, whether or not its object still lives.
    bool IsSet() const { return set_; }
    bool IsGone() const;

    bool IsPopup() const { return popup_; }
    bool IsPanel() const { return panel_; }
    // Of the AbstractPopup family, not only a screen that answers IsPopup.
    bool IsPopupFamily() const { return popupFamily_; }
    bool IsOfType(std::type_index type) const { return set_ && type_ == type; }

    // The same live screen.
    bool operator==(const ScreenRef& other) const;

    void Show(const ScreenArgs& args) const;
    void Return() const;
    void Hide(std::function<void()> onHideCallback) const;
    void OnBackPressed() const;

private:
    engine::Ref<engine::Component> component_;
    IScreen* screen_ = nullptr;
    std::type_index type_ = typeid(void);
    bool set_ = false;
    bool popup_ = false;
    bool panel_ = false;
    bool popupFamily_ = false;
};

}  // namespace Korvalde::UI

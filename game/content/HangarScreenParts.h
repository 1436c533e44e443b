#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/interface/TemplateLayout.h"

#include <string>

class BasePopup;

// What the hangar's screens and popups share: the shops' fading screen root and back button, the popups' blurred
// backdrop.
namespace Korvalde::Content::HangarScreenParts {

// The shop screens draw over the bottom bar and beneath the top bar, which stays on show beside them; their
// contents start below its strip.
constexpr int kShopScreenOrder = 11;
constexpr float kBelowTopBar = 600.0f;
constexpr engine::Color kButton{0.85f, 0.6f, 0.15f, 1.0f};

// A plain button: its own click calls `call` on `target`, and copies of the template keep that.
template <class T, class F>
engine::Node* ButtonTo(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                       const engine::Color& color, T* target, F call) {
    engine::ui::Image* image = Korvalde::UI::Layout::Picture(name, parent, position, size, color);
    auto* button = image->GetNode()->AddComponent<engine::ui::Button>();
    button->onClick.AddKeptListener(target, call);
    return image->GetNode();
}

// The root of a shop screen: it fades in and out over a dimmed hangar.
void FadingScreen(engine::Node& root);

// At the foot of the screen, clear of the top bar's own back button.
template <class Screen>
void BackButton(engine::Node& root, Screen* screen) {
    engine::Node* back = ButtonTo("BackButton", &root, {-400.0f, -850.0f}, {220.0f, 110.0f}, kButton, screen,
                                  [](Screen& s) { s.OnBackPressed(); });
    Korvalde::UI::Layout::Caption("Caption", back, {0, 0}, {300.0f, 70.0f}, 34, "close");
}

// A popup's shade over what lies behind, blurred while it shows.
void Backdrop(engine::Node& root, BasePopup& popup);

}  // namespace Korvalde::Content::HangarScreenParts

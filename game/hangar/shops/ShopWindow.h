#pragma once

#include "game/interface/AbstractScreen.h"

#include <cstdint>

// The currency shop. For now only its type and its pages, so that the hangar's purchases can open it on the page
// of the missing currency; the shop itself comes with the shops of packs.
class ShopWindow : public Korvalde::UI::AbstractScreen {
public:
    enum class ShopType : int32_t {
        Money = 0,
        Gold = 1,
        Fuel = 2,
    };

    ShopWindow() = default;
    ShopWindow(const ShopWindow&) = default;
};

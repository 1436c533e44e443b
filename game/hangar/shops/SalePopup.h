#pragma once

#include <string>

// The starter offer. For now only its entry points, so that the hangar can offer it; the offer itself comes with
// the shops of packs.
class SalePopup {
public:
    // Shown in this run of the game.
    static inline bool Showed = false;
    // Shows the offer when it is available and within its time; `caller` tags where it was asked from.
    static void ShowStatic(const std::string& caller);
};

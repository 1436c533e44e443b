#pragma once

#include <string>

namespace FightUI {

// The centre message of the battle display. For now it logs the text and keeps the last one.
class FightMessages {
public:
    static void Show(const std::string& text);
    // Hides the message at once and drops the queue.
    static void Clear() {}

    static inline std::string LastText;
};

}  // namespace FightUI

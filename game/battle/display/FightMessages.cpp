#include "game/battle/display/FightMessages.h"

#include "engine/core/Log.h"

namespace FightUI {

void FightMessages::Show(const std::string& text) {
    LastText = text;
    engine::Log::Info(text);
}

}  // namespace FightUI

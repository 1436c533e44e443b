/*
 * Takes the caller's name and returns without touching any state.
 */
#include "game/hangar/SalePopup.h"

void SalePopup::ShowStatic(const std::string& /*caller*/) {}

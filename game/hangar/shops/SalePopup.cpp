#include "game/hangar/shops/SalePopup.h"

void SalePopup::ShowStatic(const std::string& /*caller*/) {}

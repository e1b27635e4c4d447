#pragma once
// The layout of the stock panels (the box look-at panel's contents, the set-price panel), read
// from assets/ui/stock_panels.json in the HUD layout's format; a bad or missing element is logged
// and drawn at a default place.
#include "player_stock/interaction/HudLayout.h"

namespace garmora {

HudLayout LoadStockPanelsLayout();

}  // namespace garmora

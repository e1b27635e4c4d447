#pragma once
// The shop level. For now the debug panel's level-up.
#include "engine/core/Component.h"

namespace garmora {

class ShopLevelController : public eng::Component {
public:
    // Scene values.
    int maxShopLevel = 50;
    int customersPerLevelMultiplier = 5;  // customers needed for the next level, per level

    // Below the maximum: n levels up, XP 0 and the next level's customer count; the progress is
    // saved in every case.
    void LevelUp_Testing(int n);
    // One customer served at the checkout.
    void ServeCustomer() {}
    // The level-up pop-up's opening, raised after every level-up (LevelUpCanvas.onLevelUpShow,
    // when it has listeners).
    void ShowPanelOnLevelUp();
};

}  // namespace garmora

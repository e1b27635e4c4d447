#pragma once
// The checkout-count ad caller, held by the ad orchestrator. Counting checkouts towards an ad is
// not in the game yet: for now it records the resets the orchestrator asks for.
#include "engine/core/Component.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

class CheckOutsAdCaller : public eng::Component {
public:
    int checkOutsDone = 0;
    int resets = 0;
    // Checkouts per ad without and with a hired cashier (remote "playerCOCount", "cashierCOCount").
    int playerCOCount = 5, cashierCOCount = 10;
    void SetRemoteCoCounts() {
        playerCOCount = PrefsManager::playerCOCount();
        cashierCOCount = PrefsManager::cashierCOCount();
    }
    // checkOutsDone = 0 (the threshold is chosen with the counting).
    void ResetCheckOuts() {
        checkOutsDone = 0;
        ++resets;
    }
};

}  // namespace garmora

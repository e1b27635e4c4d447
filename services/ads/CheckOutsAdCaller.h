#pragma once
// Counts the checkouts towards the checkout ad, held by the ad orchestrator: every N completed
// checkouts (N = cashierCOCount with a hired cashier, else playerCOCount) the ad-break controller
// shows an interstitial at once. The count restarts when the player goes to the counter and
// leaves it. The test is for equality: a count already above a threshold lowered meanwhile brings
// no ad until the next reset.
//
//   Start   the remote counts read, the count 0, the threshold chosen.
#include "engine/core/Component.h"

namespace garmora {

class AdsDebugger;

class CheckOutsAdCaller : public eng::Component {
public:
    AdsDebugger* adsDebugger = nullptr;
    int checkOutCount_Player = 5;
    int checkOutCount_Cashier = 10;
    int checkOutAdShowCount = 5;
    int checkOutsDone = 0;
    int resets = 0;  // ResetCheckOuts calls, for tests

    void SetRemoteCoCounts();
    void UpdateCheckOuts();
    void ResetCheckOuts();
    void UpdateCOsThresholdCount(int count);

protected:
    void Start() override;

private:
    void ChooseThreshold();
};

}  // namespace garmora

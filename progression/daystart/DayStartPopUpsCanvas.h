#pragma once
// The popups of a new day, one after another: the rate-us panel (once, when `showRateUs` is 1),
// then one more step 1 s after it closes (at once when it cannot open): on the first day start
// that reaches it the store-name offer ("isStoreNameChangePopUpShown" marks it used, whether or
// not the offer opens), on every later one the cashier re-hire offer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace garmora {

class RateUsCaller;
class StoreNamePopupCanvas;

class DayStartPopUpsCanvas : public eng::Component {
public:
    RateUsCaller* rateUsCaller = nullptr;
    StoreNamePopupCanvas* storeNamePopupCanvas = nullptr;

    void ShowDayStartPopUps();
    // The rate-us panel has closed; the delay is not used.
    void ContinueDayStartPopUps(float delay);
    eng::Routine ShowNextPopUpRoutine(float delay);
    void Show_StoreNameRewPopUp_OR_CashierReHirePopUp();

    // Where the chain stands: "idle", "rateUs" (waiting for the panel), "next" (the last step is
    // due), "storeName", "cashierReHire" (the last step ran).
    const std::string& step() const { return step_; }

private:
    std::string step_ = "idle";
};

}  // namespace garmora

#pragma once
// The tutorials' controller. For now the licence-purchase tutorial's gate, which every change of
// the player's cash asks while that tutorial is not done.
#include "engine/core/Component.h"

namespace garmora {

class CustomersPoolManager;
class TutorialCustomers;

class TutorialController : public eng::Component {
public:
    // Scene values.
    bool isDebug = false;
    int firstLicensePrice = 250;   // cash needed before the licence tutorial starts
    int licenseCardLicenseNum = 1; // the licence its licence card sells
    int tutorialCheckOuts = 3;     // tutorial customers to serve at the counter
    CustomersPoolManager* CustomerPoolManagerTut = nullptr;  // the tutorial's own customer pool
    // The tutorial customers' start, their count on the objective line and the regular
    // customers after them (store_operation/customers/TutorialCustomers.h).
    TutorialCustomers* tutorialCustomers = nullptr;

    // Starts the licence-purchase tutorial when every condition holds; marks it done when its
    // licence is already owned.
    void TriggerLicensePurchaseTutorial();
    // The beginning of the licence-purchase tutorial.
    void Activate_UnlockLicenseTut();
    // The licence-purchase tutorial is closed (the day ended while it ran).
    void DeActivateUnlockLicenseTut(bool /*closeObj*/) {}
    // The licences tab's page buttons: the hand on its licences page shown or hidden.
    void SetLicenseInnerTabHandActive(bool /*state*/) {}
    // A licence was bought while the licence tutorial ran.
    void OnUnlockLicenseDone() {}
    // The first-time tutorial's open-the-store step is done (the sign was used at its step).
    void OnOpenStoreDone() {}
    // The first-time tutorial's dump-the-box step is done (the emptied box went into a dustbin).
    void OnDumpBoxDone() {}
    // The small store's tutorial: the place-on-the-new-rack step is done, then its closing ad.
    void OnPlaceOnNewRackTutDone() {}
    void ShowAfterTutorialDirectAd() {}
    // A checkout of the counter step was made: the objective line's count is refreshed.
    void UpdatePerformedCOsObjText() {}
    // The counter step's checkouts are all done: the leave-counter step follows.
    void ActivateLeaveCounterTut() {}
    // The counter camera arrived at stored step 11 or 12: the counter step is done.
    void OnEnteringCheckOutTableDone() {}
    // The player left the counter with every tutorial checkout made: the leave step is done.
    void OnLeaveCheckOutCounterDone() {}
};

}  // namespace garmora

#pragma once
// Applies the economy variants at every start of the gameplay scene: the price set the stored
// "isNewEconomyActive" asks for (so a remote change takes effect one start later), then, in the
// small store ("isSmallStoreActive" 1), the small store's places and numbers and the new licences.
// The small store's walls and signs are the layout's "small" objects (the builder makes the
// variant's objects only, so the navigation mesh follows); what moves is placed here.
//
//   Awake  after PrefsManager's (the assignment and the first-run values are written) and before
//          any manager starts with the prices, the licences or the layout it changes.
#include "engine/core/Component.h"
#include "progression/economy/EconomySettings.h"

namespace garmora {

class NewEconomyTestManager;
class NewLicensesTestManager;

class SmallStoreTestManager : public eng::Component {
public:
    static inline bool isDebug = false;

    // Editor overrides.
    bool isActivationDebug = false;
    bool isSmallStoreActiveDebug = false;
    bool isDebugActive = false;
    SmallStoreSettings settings;  // scene values
    NewEconomyTestManager* newEconomy = nullptr;
    NewLicensesTestManager* newLicenses = nullptr;
    // The applied state, read by other parts.
    bool isSmallStoreActive = false;

    void SetOrderProductIndex();
    void SetCheckOutTutCustomers();
    void SetCustomersPoolSpawning();
    void SetBinsExpansionNos();
    void ActivateSecondFurniture();

    int ExecutionOrder() const override;

protected:
    void Awake() override;

private:
    void SetUpSmallStore();
};

}  // namespace garmora

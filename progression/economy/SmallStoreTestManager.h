#pragma once
// Applies the economy variants at every start of the gameplay scene: the price set the stored
// "isNewEconomyActive" asks for (so a remote change takes effect one start later), then, in the
// small store ("isSmallStoreActive" 1), the small store's places and numbers and the new licences.
// The small store's walls and signs are the layout's "small" objects (the builder makes the
// variant's objects only, so the navigation mesh follows); what moves is placed here.
//
//   Awake  after PrefsManager's (the assignment and the first-run values are written) and before
//          any manager starts with the prices, the licences or the layout it changes.
#include <vector>

#include "engine/core/Component.h"
#include "progression/economy/EconomySettings.h"
#include "progression/licenses/LicenseData.h"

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
    // The two replaced starting licences: the records there were (A) and the small store's (B),
    // with the B licences' product templates; made only for a start that plays them.
    LicenseData* license_0_A = nullptr;
    LicenseData* license_0_B = nullptr;
    LicenseData* license_1_A = nullptr;
    LicenseData* license_1_B = nullptr;
    LicenseProductsList license_0_Products, license_1_Products;
    // The applied state, read by other parts.
    bool isSmallStoreActive = false;

    // The B licences and the A ones they replaced, locked and without the player's prices (their
    // files belong to the licence numbers and stay).
    void ResetLicenses();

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
    void ReplaceLicenses();
    void SetExpansionCards();
};

}  // namespace garmora

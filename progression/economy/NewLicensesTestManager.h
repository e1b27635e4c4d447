#pragma once
// The new licence set, applied inside the small store: its licence records replace the standard
// set's in the licence registry (with the first-run ownership written when the set is new to the
// save), its cards replace the licences page's, its product templates the product lists, and the
// level-up panel, the first box and the tutorial take its values.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "progression/economy/EconomySettings.h"
#include "progression/licenses/LicenseData.h"

namespace garmora {

class Product;
class ReferenceManager;

// The level-up panel's licence cards (title and picture by licence number) from the licence
// registry's records, after a variant changed them.
void LevelUpLicenceCardsFromRegistry(ReferenceManager& refs);

class NewLicensesTestManager : public eng::Component {
public:
    static inline bool isDebug = false;

    // Editor overrides.
    bool isActivationDebug = false;
    bool isNewLicensesActiveDebug = false;
    bool isDebugActive = false;
    NewLicensesSettings settings;  // scene values
    std::vector<LicenseData*> allNewLicenses;             // the new set's records by number
    std::vector<LicenseProductsList> newProductsList;     // its product templates by licence
    // The applied state, read by the tutorial.
    bool isNewLicensesActive = false;

    // Working values.
    int newLicensesCount = 0;
    LicenseData* firstProdNew_myLicense = nullptr;
    Product* firstProdNew_product = nullptr;

    void ActivateNewLicenses();
    // The first box holds the first product of licence firstProdLicenseIndex of the new set.
    void SetFirstBoxProdLicense();
    void SetOrderProductIndex();

private:
    void MakeNewInitLicensesPrefs();
};

}  // namespace garmora

#pragma once
// The two price sets. The old economy is what the content tables give; the new economy gives
// every licence of every set its price from one list by number, the store expansions, storage
// expansions and counter updates theirs by number, every furniture, storage and decor piece its
// own "newEconomyPrice" (so saved pieces keep their template index in both economies), the two
// starter units and the first storage unit their prices, and the cashier and storage room other
// unlock levels.
#include <vector>

#include "engine/core/Component.h"
#include "progression/economy/EconomySettings.h"

namespace garmora {

struct LicenseData;

class NewEconomyTestManager : public eng::Component {
public:
    // Editor override: when isTestingBuild, "isNewEconomyActive" = testingState.
    bool isTestingBuild = false;
    int testingState = 0;
    NewEconomySettings prices;  // scene values
    // The licence records of every set (the standard set's and the new one's).
    std::vector<LicenseData*> allLicenses;
    bool applied = false;  // SetNewEconomy ran this start

    void SetNewEconomy();
    // The scene holds the old economy as built from the tables: nothing to write back.
    void ReSetToOldEconomy();
};

}  // namespace garmora

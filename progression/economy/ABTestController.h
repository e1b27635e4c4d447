#pragma once
// The economy variants' assignment: once per install, "isSmallStoreActive" and
// "isNewLicensesActive" are written with 1 for a new install (no "playerCash" yet) and 0 for a
// save that existed before the keys did, and reported with the day. A stored value is never
// changed. The scene's diagnostic switches are copied to statics that other parts read only to
// print diagnostic lines.
//
//   Awake  copies the switches (it wakes before the economy manager, which assigns).
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class ABTestController : public eng::Component {
public:
    // Scene values (assets/economy/economy.json).
    bool smallStoreDebug = false, openStoreBtnDebug = false, newLicensesDebug = false, newEconomyDebug = false;

    static inline bool isSmallStoreDebugActive = false, isOpenStoreBtnDebugActive = false,
                       isNewLicensesDebugActive = false, isNewEconomyDebugActive = false;
    // Set by the assignment: "playerCash" did not exist.
    static inline bool isNewUser = false;

    static void SetSmallStoreStatus();
    static void SetNewLicensesStatus();
    // The value the assignment gives (or gave) the key: the stored one, else 1 for a new install
    // and 0 for an older save. Writes nothing.
    static int AssignedValue(const std::string& key);

    int ExecutionOrder() const override;

protected:
    void Awake() override;
};

}  // namespace garmora

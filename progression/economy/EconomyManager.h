#pragma once
// Start-up of the economy: assigns the economy variants once per install, migrates saves of
// builds that kept no version, flags the furniture-index correction and stamps the app version.
//
//   Awake  runs before PrefsManager's (it tells a new player by the absence of "playerCash",
//          which the first-run step writes); relies on the licence registry and the save store
//          being in the scene for the migration.
#include <optional>

#include "engine/core/Component.h"

namespace garmora {

class EconomyManager : public eng::Component {
public:
    // Scene values.
    int economyMultiplier = 1;
    int versionCodeOfCheck = 100;
    bool isDebug = false;

    int ExecutionOrder() const override;

protected:
    void Awake() override;

private:
    void AssignVariants();
    void MultiplyEconomy();
    void FurnitureIndexCorrection();
};

}  // namespace garmora

#pragma once
// Start-up of the economy: assigns the economy variants once per install, migrates saves of
// builds that kept no version, flags the furniture-index correction and stamps the app version.
//
//   Awake  runs before PrefsManager's (it tells a new player by the absence of "playerCash",
//          which the first-run step writes); relies on the licence registry and the save store
//          being in the scene for the migration.
//
// The migration survives a kill at any point without multiplying anything twice: each licence
// file it rewrites carries the multiplier it was rewritten with (a marked file is left alone),
// and the multiplied cash, "LicenseTutPref" and the version stamp are one commit, made after the
// files.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

struct LicenseData;

class EconomyManager : public eng::Component {
public:
    // Scene values.
    int economyMultiplier = 1;
    int versionCodeOfCheck = 100;
    bool isDebug = false;

    std::vector<LicenseData*> allLicenses;  // the licence records by number, for the migration
    std::vector<int> unlockedLicensesIndices;
    std::vector<LicenseData*> unlockedLicenses;
    // What the last wake-up did: a save of an older build was migrated.
    bool migrated = false;

    // The key a rewritten licence file carries: the multiplier its prices were multiplied by.
    static constexpr const char* kMultipliedMark = "economyMultiplied";
    // Tests stop the migration here as a kill would: step 0 before anything, n after the n-th
    // licence file, -1 before the final commit. Returns true to stop.
    static inline std::function<bool(int step)> stopAt;

    int ExecutionOrder() const override;

protected:
    void Awake() override;

private:
    bool MultiplyEconomy();
    void GetUnlockedLicensesIndices();
    void FurnitureIndexCorrection();
};

}  // namespace garmora

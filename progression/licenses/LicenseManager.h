#pragma once
// The registry of product licences: every licence record of the store's set by number, and the
// owned ones. The records are built from the content tables and live as long as the manager.
//
//   Start  every licence locked, then InitLicenses: the player's prices come back from the
//          licence files before any product copy starts or any rack shows a price (it starts
//          early, order::kLicenseManager).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "progression/licenses/LicenseData.h"

namespace garmora {

struct LicenseSet;
class SmallStoreTestManager;

// Prefix of the preference keys "productLicenses" + number (1: the licence is owned).
inline constexpr const char* kProductLicensesPref = "productLicenses";

// The owned licence numbers from the preference store: 0 first, always, then every number from
// 1 to licenseCount - 1 whose key holds 1, ascending.
std::vector<int> UnlockedLicenseIndexes(int licenseCount);

class LicenseManager : public eng::SceneSingleton<LicenseManager> {
public:
    std::vector<LicenseData*> allLicenses;       // by licence number
    SmallStoreTestManager* smallStoreTestManager = nullptr;  // resets the small store's own records too
    std::vector<LicenseData*> unlockedLicenses;  // owned, in number order
    std::vector<int> unlockedLicensesIndices;    // their numbers

    // Builds the licence records of a content set (numbered as the set numbers them) and keeps
    // them; the first set built also becomes allLicenses. Returns the records by number.
    std::vector<LicenseData*> MakeLicenseAssets(const LicenseSet& set);

    // The licence of that number; null (with a warning) when there is none.
    LicenseData* GetLicenseAt(int index) const;
    // The licence's name as its card shows it; empty when it has none.
    std::string LicenseName(const LicenseData* license) const;

    // Merges the licence files into the records and rebuilds the owned lists. A licence's
    // products take the saved price, its flag, the energy paid for it and the gift claim, by
    // position; of a licence not owned only the gift products keep a price. A missing file
    // clears the price state; a file that does not read, or holds fewer products than its
    // licence, is moved aside (one line) and counts as missing. The product templates then take
    // the merged prices.
    void InitLicenses();

    // Every licence locked, its products' price state cleared and its file deleted. Gift
    // claims stay in memory.
    void ResetLicenses();

    int ExecutionOrder() const override;

protected:
    void Start() override;

private:
    std::vector<std::unique_ptr<LicenseData>> assets_;
    std::map<const LicenseData*, std::string> names_;
};

}  // namespace garmora

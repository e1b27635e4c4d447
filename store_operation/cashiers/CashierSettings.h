#pragma once
// The cashiers' numbers and places as content (assets/cashiers/cashiers.json): the pay range,
// the demanded pays (shuffled against the job-seeker templates), the shift lengths, the scan and
// checkout waits, the pool's sizes and pauses, the rewarded pair, and the markers drawn over
// cashiers and at the rewarded spot. The cashiers' places are store.json's own objects
// (cashierSpawn, cashierCounterPos, cashierFrontDir, rewardedCashierSpot); the content check
// asks the layout for them.
//
// Every fault is collected as "cashiers/cashiers.json: /json/pointer: reason".
#include <filesystem>
#include <string>
#include <vector>

#include "store_operation/cashiers/CashierMarkers.h"

namespace garmora {

struct CashierSettings {
    float cashierPayRangeFactor = 100.f;
    std::vector<float> demandPays;
    float cashierWorkHours = 12.001f;
    float rewardedCashierWorkHours = 6.001f;
    float initDelayCashierScanning = 0.2f, midDelayCashierScanning = 0.1f;
    float initDelayFastCashierScanning = 0.2f, midDelayFastCashierScanning = 0.1f;
    float initDelay = 1.5f, midDelay = 1.5f;
    float reactionAnimDelayHire = 1.2f, reactionAnimDelayReject = 1.2f, sadWalkSpeed = 0.8f;
    float rotateDuration = 0.5f;
    int totalPooledCashiers = 10;
    float minDelay = 1.f, maxDelay = 3.f;
    int maxActiveCashiers = 2;
    float animChangeTime = 0.5f, shuffleDelayIdleType = 4.f;
    std::string rewardedFemale, rewardedMale;
    float rewardedInitialDelay = 0;
    CashierMarkerSet markers;  // none drawn when the file has no "markers"
};

struct CashierSettingsLoad {
    CashierSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kCashierSettingsName = "cashiers/cashiers.json";
// templateCount: the cashier templates of the character table (the pays need one each at least);
// templateNames: their names (the rewarded pair must name two of them).
CashierSettingsLoad ParseCashierSettings(const std::string& text, const std::string& fileName, std::size_t templateCount,
                                         const std::vector<std::string>& templateNames);
CashierSettingsLoad LoadCashierSettings(const std::filesystem::path& assetsDir);
// The settings checked against the character table, and the store layout's cashier places.
std::vector<std::string> CashierContentErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora

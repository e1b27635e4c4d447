#pragma once
// Wake-up order of the gameplay scene's managers where one relies on another (lower wakes first).
// Everything not listed wakes at 0, after these, in creation order.
namespace garmora::order {

// The long-lived analytics objects before everything, so the first-run reports of the other
// wake-ups reach them.
inline constexpr int kAnalyticsServices = -400;
// The registry first, so every later wake-up finds ReferenceManager::Instance() set.
inline constexpr int kReferenceManager = -300;
// The economy manager tells a new player by the absence of "playerCash" and reads
// "currentBuildVersion": both are written by the preference layer's first-run step, so it wakes
// before PrefsManager.
inline constexpr int kEconomyManager = -200;
// The economy variants' diagnostic switches are copied before the assignment prints by them.
inline constexpr int kABTestController = -210;
// Clears the run-time flags and writes the first-run values before any other manager reads them.
inline constexpr int kPrefsManager = -100;
// Applies the stored economy variants after the first-run values are written and before any
// manager reads the licence set, the prices or the layout it changes.
inline constexpr int kSmallStoreTestManager = -90;
// The player's prices come back from the licence files at the licence registry's start, before
// the product copies start (each copies its licence entry's price) and before the restored racks
// show their price tags.
inline constexpr int kLicenseManager = -50;
// The shopping service reads the stocked racks of the placed furniture at its start: after the
// furniture has been placed and restored.
inline constexpr int kShoppingController = 100;
// The check that customers can reach every place they walk to: after the furniture stands.
inline constexpr int kCustomerPlacesCheck = 110;

}  // namespace garmora::order

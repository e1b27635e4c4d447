#pragma once
// Typed access to the preference store: one static property per key of the game's main state
// (a getter that returns the Absent value for a missing key, a setter that writes and saves at
// once; the cash and energy setters commit with their counters), the first-run values, and the
// first-run reset of the save files.
//
// As a component of the gameplay scene:
//   Awake  clears the run-time flags, gives refused stored numbers their safe values, writes the
//          first-run value of every absent key and, on a new preference store, resets the
//          licences and moves the earlier save files into the store's aside folder (never
//          deleting them), all in one commit. Relies on: the
//          economy manager awake before it (it tells a new player by the absence of "playerCash");
//          the licence registry and the save store present in the scene.
//   Start  records the app version.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

// Property lists: (getter, setter, key-name field of GameConstants, value when absent). The two
// currencies are declared on their own: their setters do more.
#define GM_PREFS_FLOAT_PROPERTIES(X)                                                      \
    X(playerTutOrderCash, setPlayerTutOrderCash, playerTutOrderCash, 0.f)                 \
    X(levelCashSpent, setLevelCashSpent, levelCashSpentPref, 0.f)                         \
    X(levelCashEarned, setLevelCashEarned, levelCashEarnedPref, 0.f)                      \
    X(levelPlayTime, setLevelPlayTime, levelPlayTimePrefs, 0.f)                           \
    X(dayCashSpent, setDayCashSpent, dayCashSpentPref, 0.f)                               \
    X(dayCashEarned, setDayCashEarned, dayCashEarnedPref, 0.f)                            \
    X(dayPlayTime, setDayPlayTime, dayPlayTimePrefs, 0.f)                                 \
    X(userPlayTime, setUserPlayTime, userPlayTimePrefs, 0.f)                              \
    X(adRevenue, setAdRevenue, adRevenuePrefs, 0.f)                                       \
    X(tipAmount, setTipAmount, tipAmountPref, 0.f)                                        \
    X(cashierRemainingTime, setCashierRemainingTime, cashierRemTimePref, 0.f)             \
    X(lastCashierCostCash, setLastCashierCostCash, cashierCostCashPref, 0.f)              \
    X(cameraLookSensitivity, setCameraLookSensitivity, cameraLookSensitivityPref, 0.f)

#define GM_PREFS_INT_PROPERTIES(X)                                                          \
    X(levelEnergySpent, setLevelEnergySpent, levelEnergySpentPref, 0)                       \
    X(levelEnergyEarned, setLevelEnergyEarned, levelEnergyEarnedPref, 0)                    \
    X(levelRewardedCount, setLevelRewardedCount, levelRewardedCountPref, 0)                 \
    X(levelInterCount, setLevelInterCount, levelInterCountPref, 0)                          \
    X(dayEnergySpent, setDayEnergySpent, dayEnergySpentPref, 0)                             \
    X(dayEnergyEarned, setDayEnergyEarned, dayEnergyEarnedPref, 0)                          \
    X(dayRewardedCount, setDayRewardedCount, dayRewardedCountPref, 0)                       \
    X(dayInterCount, setDayInterCount, dayInterCountPref, 0)                                \
    X(sessionCount, setSessionCount, sessionCountPrefs, 0)                                  \
    X(shopLevel, setShopLevel, shopLevelPref, 0)                                            \
    X(playerXP, setPlayerXP, playerXPPref, 0)                                               \
    X(customersServed, setCustomersServed, customersServedPref, 0)                          \
    X(customersToLevelUp, setCustomersToLevelUp, customersToLevelUpPref, 0)                 \
    X(currentDay, setCurrentDay, currentDayPref, 1)                                         \
    X(tutorialCompleted, setTutorialCompleted, isTutorialCompletedPref, 0)                  \
    X(tutorialStep, setTutorialStep, tutorialStepCounterPref, 0)                            \
    X(licenseTut, setLicenseTut, licenseTutPref, 0)                                         \
    X(numOfPurchasedLicenses, setNumOfPurchasedLicenses, numOfPurchasedLicensesPref, 0)     \
    X(currentExpansionNum, setCurrentExpansionNum, currentExpansionPref, 0)                 \
    X(currentStorageExpansionNum, setCurrentStorageExpansionNum, currentStorageExpansionPref, 0) \
    X(storage, setStorage, storagePref, 0)                                                  \
    X(coQueueCount, setCoQueueCount, coQueuePref, 0)                                        \
    X(coQueueUpdateLicense, setCoQueueUpdateLicense, coQueueUpdaterLicensePref, 0)          \
    X(cashierLicense, setCashierLicense, cashierLicensePref, 0)                             \
    X(isStoreOpen, setIsStoreOpen, isStoreOpenPref, 0)                                      \
    X(numOfInstRacks, setNumOfInstRacks, numOfInstRacksPref, 0)                             \
    X(numOfInstDecor, setNumOfInstDecor, numOfInstDecorPref, 0)                             \
    X(numOfInstStorageRacks, setNumOfInstStorageRacks, numOfInstStorageRacksPref, 0)        \
    X(numOfInstBoxes, setNumOfInstBoxes, numOfInstBoxesPref, 0)                             \
    X(deliveryPosIndex, setDeliveryPosIndex, deliveryPosIndexPref, 0)                       \
    X(currentFloorTexture, setCurrentFloorTexture, currentFloorTexturePref, 0)              \
    X(currentWallTexture, setCurrentWallTexture, currentWallTexturePref, 0)                 \
    X(firstFurnitureSold, setFirstFurnitureSold, isFirstFurnitureSoldPref, 0)               \
    X(secondFurnitureSold, setSecondFurnitureSold, isSecondFurnitureSoldPref, 0)            \
    X(boxesStackClaimedForLifeTime, setBoxesStackClaimedForLifeTime, boxesStackClaimedLTPref, 0) \
    X(boxesStackClaimedForDay, setBoxesStackClaimedForDay, boxesStackClaimedDayPref, 0)     \
    X(blackFridayPopUpShown, setBlackFridayPopUpShown, blackFridayPopUpShownPref, 0)        \
    X(isCashierHired, setIsCashierHired, cashierHiredPref, 0)                               \
    X(isCashierHiredOnRewarded, setIsCashierHiredOnRewarded, cashierHiredOnRewardedPref, 0) \
    X(lastCashierHiredOnRewarded, setLastCashierHiredOnRewarded, lastCashierHiredOnRewardedPref, 0) \
    X(cashierHiredId, setCashierHiredId, cashierHiredIdPref, 0)                             \
    X(cashierSpawnPosId, setCashierSpawnPosId, cashierSpawnPosIdPref, 0)                    \
    X(savedCashierInstantiated, setSavedCashierInstantiated, savedCashierInstPref, 0)       \
    X(rewardedCashierId, setRewardedCashierId, rewardedCashierIdPref, 0)                    \
    X(showCashierHirePopUp, setShowCashierHirePopUp, showCashierHirePopUpPrefs, 0)          \
    X(lastCashierCostEnergy, setLastCashierCostEnergy, cashierCostEnergyPref, 0)            \
    X(graphicsSettings, setGraphicsSettings, graphicsPref, 0)                               \
    X(isMusicOn, setIsMusicOn, musicPref, 0)                                                \
    X(isHapticsOn, setIsHapticsOn, hapticsPref, 0)                                          \
    X(isSfxOn, setIsSfxOn, sfxPref, 0)                                                      \
    X(playerLanguageIndex, setPlayerLanguageIndex, playerLanguagePref, 0)                   \
    X(lastNetPanelFetchedValue, setLastNetPanelFetchedValue, lastNetPanelFetchedValuePref, 0) \
    X(shopLvlForAdTimer, setShopLvlForAdTimer, shopLvlForAdTimerPrefs, 2)                   \
    X(adShowTimerThresholdSL, setAdShowTimerThresholdSL, shopLvlAdTimerThresholdPrefs, 120) \
    X(showRateUs, setShowRateUs, showRateUsPrefs, 0)                                        \
    X(levelUpRewardFetchedValue, setLevelUpRewardFetchedValue, levelUpRewardFetchedValuePref, 0) \
    X(interAdTimerOnRewarded, setInterAdTimerOnRewarded, interAdTimerOnRewardedPref, 40)    \
    X(isStoreNameOnRewarded, setIsStoreNameOnRewarded, isStoreNameOnRewardedPref, 0)        \
    X(isRewardedCashierON, setIsRewardedCashierON, isRewardedCashierONPref, 0)              \
    X(isBlackFridayON, setIsBlackFridayON, isBlackFridayONPref, 0)                          \
    X(shopLvlForBlackFriday, setShopLvlForBlackFriday, shopLvlForBFPrefs, 5)                \
    X(isShowTipBox, setIsShowTipBox, isShowTipBoxPref, 0)                                   \
    X(cashierCOCount, setCashierCOCount, cashierCOCountPrefs, 10)                           \
    X(playerCOCount, setPlayerCOCount, playerCOCountPrefs, 5)                               \
    X(isOpenShopBtnON, setIsOpenShopBtnON, isOpenShopBtnPref, 0)                            \
    X(rewardedCashierShopLevel, setRewardedCashierShopLevel, rewardedCashierShopLevelPref, 0) \
    X(is3DCashEnergyON, setIs3DCashEnergyON, is3DCashEnergyPref, 0)                         \
    X(is3DInteriorDesignON, setIs3DInteriorDesignON, is3DInteriorDesignPref, 0)             \
    X(boxesStackType, setBoxesStackType, boxesStackTypePref, 0)                             \
    X(isNewEconomyActive, setIsNewEconomyActive, isNewEconomyActivePref, 0)                 \
    X(isInGameAdsActive, setIsInGameAdsActive, isInGameAdsActivePref, 0)                    \
    X(showAppOpenAd, setShowAppOpenAd, showAppOpenAdPref, 1)                                \
    X(isSmallStoreActive, setIsSmallStoreActive, isSmallStoreActivePref, 0)                 \
    X(isNewLicensesActive, setIsNewLicensesActive, isNewLicensesActivePref, 0)              \
    X(hasUserConsent, setHasUserConsent, hasUserConsentPref, 0)                             \
    X(notifyPerReqNewUser, setNotifyPerReqNewUser, notifyPerReqNewUserPrefs, 0)             \
    X(isPrefsDataDeleted, setIsPrefsDataDeleted, isPrefsDataDeletedPref, 0)

#define GM_PREFS_STRING_PROPERTIES(X)                                          \
    X(hiredCashierName, setHiredCashierName, hiredCashierNamePref, "John")     \
    X(currentBuildVersion, setCurrentBuildVersion, currentBuildVersionPref, "")

class PrefsManager : public eng::Component {
public:
    // Scene values.
    float defaultLookSensitivity = 9.f;  // the middle of the settings slider's 6..12
    float initialCash = 500.f;
    int initialEnergy = 20;

    // The last currency change (read by this class only).
    static inline float cashBefore = 0, cashAfter = 0, cashChange = 0;
    static inline int energyBefore = 0, energyAfter = 0, energyChange = 0;

#define GM_DECLARE_PREF(type, get, set)  \
    static type get();                   \
    static void set(type value);
#define GM_DECLARE_FLOAT(get, set, field, absent) GM_DECLARE_PREF(float, get, set)
#define GM_DECLARE_INT(get, set, field, absent) GM_DECLARE_PREF(int, get, set)
#define GM_DECLARE_STRING(get, set, field, absent) \
    static std::string get();                      \
    static void set(const std::string& value);
    // "playerCash" (dollars) and "energy": stored clamped at 0; a write refreshes the top bar and
    // adds the size of the change to the level and day earned or spent counters.
    static float playerCash();
    static void setPlayerCash(float value);
    // Cash plus an amount (minus a negative one), worked in whole cents.
    static void AddPlayerCash(float dollars);
    static int energy();
    static void setEnergy(int value);
    GM_PREFS_FLOAT_PROPERTIES(GM_DECLARE_FLOAT)
    GM_PREFS_INT_PROPERTIES(GM_DECLARE_INT)
    GM_PREFS_STRING_PROPERTIES(GM_DECLARE_STRING)
#undef GM_DECLARE_FLOAT
#undef GM_DECLARE_INT
#undef GM_DECLARE_STRING
#undef GM_DECLARE_PREF

    // "productLicenses" + index; the set does not save by itself. 1 = the licence is owned.
    static void SetLicenseAt(int index, int value);
    static int GetLicenseAt(int index);
    // 0 first, always, then every owned licence index from 1 up, ascending.
    static std::vector<int> GetUnlockedLicensesIndexes();
    // Once per preference store: licence 0 owned, every other licence not.
    static void MakeInitLicensesPrefs();

    // Per-cashier name index under "cashierNameIndex" + id, wrapping at totalNames.
    static void UpdateCashierNameIndexForCashier(int cashierId, int totalNames);
    static int GetCashierNameIndexForCashier(int cashierId, int totalNames);

    // Direct access for the keys their owners write themselves (no save of their own).
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // First-run values of every absent key.
    void MakePrefs();
    // On a new preference store: licences reset and the save files of an earlier store moved
    // into the store's aside folder.
    static void DeleteJsonData();
    // Keys whose stored numbers were refused get the value a missing key reads as; negative cash
    // or energy becomes 0.
    static void RepairStoredValues();
    // Writes the running app version when the stored one differs.
    static void StoreCurrentBuildPref();

    int ExecutionOrder() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Moves every save file present into the aside folder; false when one could not be moved.
    static bool KeepSaveFilesAside();
};

}  // namespace garmora

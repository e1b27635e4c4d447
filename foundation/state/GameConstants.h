#pragma once
// Process-wide state shared by every subsystem: the names of the preference keys, the run-time
// flags one class raises and others test, and a few constants. Nothing here is saved; flags are
// cleared by ResetAll when the gameplay scene wakes. Main thread only.
#include <string>

namespace garmora {

class GameConstants {
public:
    GameConstants() = delete;

    // ---- layers of the game's layer table
    static inline const std::string kCheckOutProductsLayerName = "CheckOutProducts";
    static inline const std::string kBoxLayerName = "Box";
    // A box put down, thrown or binned, its items and the items on racks.
    static inline int coProductLayerIndex = 8;
    // A box held by the player and its items.
    static inline int boxLayerIndex = 9;
    // Copied over by the cashier manager; read by the cashier-hire panel.
    static inline float cashierPayRangeFactor = 100.f;

    // ---- run-time flags (cleared by ResetAll unless noted)
    static inline bool isTutorial = false;
    static inline bool isLicenseTutorial = false;
    static inline bool tutAdLimit = false;  // cleared only once the tutorial is completed
    static inline bool tutCloseOpenBtnLimit = false;
    static inline bool isDayActive = false;
    static inline bool isDayEnded = false;
    static inline bool isCheckOutEmpty = false;
    static inline int noOfCustomersAtCheckout = 0;
    static inline bool isQueueAdvancing = false;
    static inline bool isCashierAtCounter = false;
    static inline bool allProductsSpawned = false;
    static inline bool playerAtCounter = false;
    static inline bool instantDeliveryRewarded = false;
    static inline bool deliveryRewardedInProgress = false;
    static inline bool processingSavedDeliveries = false;
    static inline bool isBlackFridayActive = false;
    static inline bool isTipJarFullPanelShownOnce = false;
    static inline bool productsAvailable = false;
    // Not touched by ResetAll:
    // Set by the loading screen; read and cleared by GameManager's start.
    static inline bool isComingFromSplash = false;
    static inline bool rackWaitingIndexNegated = false;
    static inline bool isObjectiveActive = false;
    static inline bool permissionScheduled = false;
    static inline int maxQtyPerProductInCart = 0;
    static inline bool isGameUpdated = false;
    static inline bool isConsentShown = false;
    static inline bool playerAtInteriorDesign = false;

    // ---- preference-key names
    // Currencies
    static inline const std::string playerCashPref = "playerCash";
    static inline const std::string energyPref = "energy";
    static inline const std::string playerTutOrderCash = "playerTutOrderCash";
    // Level and day counters
    static inline const std::string levelCashSpentPref = "levelCashSpent";
    static inline const std::string levelCashEarnedPref = "levelCashEarned";
    static inline const std::string levelEnergySpentPref = "levelEnergySpent";
    static inline const std::string levelEnergyEarnedPref = "levelEnergyEarned";
    static inline const std::string levelRewardedCountPref = "levelRewardedCount";
    static inline const std::string levelInterCountPref = "levelInterCount";
    static inline const std::string levelPlayTimePrefs = "levelPlayTime";
    static inline const std::string dayCashSpentPref = "dayCashSpent";
    static inline const std::string dayCashEarnedPref = "dayCashEarned";
    static inline const std::string dayEnergySpentPref = "dayEnergySpent";
    static inline const std::string dayEnergyEarnedPref = "dayEnergyEarned";
    static inline const std::string dayRewardedCountPref = "dayRewardedCount";
    static inline const std::string dayInterCountPref = "dayInterCount";
    static inline const std::string dayPlayTimePrefs = "dayPlayTime";
    static inline const std::string sessionCountPrefs = "sessionCount";
    static inline const std::string userPlayTimePrefs = "userPlayTime";
    static inline const std::string adRevenuePrefs = "adRevenue";
    // Progression
    static inline const std::string shopLevelPref = "shopLevel";
    static inline const std::string playerXPPref = "playerXP";
    static inline const std::string customersServedPref = "customersServed";
    static inline const std::string customersToLevelUpPref = "customersToLevelUp";
    static inline const std::string currentDayPref = "currentDay";
    static inline const std::string isTutorialCompletedPref = "TutorialCompleted";
    static inline const std::string tutorialStepCounterPref = "TutorialStepCounter";
    static inline const std::string licenseTutPref = "LicenseTutPref";
    static inline const std::string numOfPurchasedLicensesPref = "numOfPurchasedLicenses";
    static inline const std::string productLicensesPref = "productLicenses";  // + licence index
    static inline const std::string currentExpansionPref = "currentExpansion";
    static inline const std::string currentStorageExpansionPref = "currentStorageExpansion";
    static inline const std::string storagePref = "storage";
    static inline const std::string coQueuePref = "coQueue";
    static inline const std::string coQueueUpdaterLicensePref = "coQueueLicense";
    static inline const std::string cashierLicensePref = "cashierLicense";
    // Store state
    static inline const std::string isStoreOpenPref = "isStoreOpen";
    static inline const std::string numOfInstRacksPref = "numOfInstRacks";
    static inline const std::string numOfInstDecorPref = "numOfInstDecor";
    static inline const std::string numOfInstStorageRacksPref = "numOfInstStorageRacks";
    static inline const std::string numOfInstBoxesPref = "numOfInstBoxes";
    static inline const std::string deliveryPosIndexPref = "deliveryPosIndex";
    static inline const std::string currentFloorTexturePref = "currentFloorTexture";
    static inline const std::string currentWallTexturePref = "currentWallTexture";
    static inline const std::string isFirstFurnitureSoldPref = "isFirstFSold";
    static inline const std::string isSecondFurnitureSoldPref = "isSecondFSold";
    static inline const std::string boxesStackClaimedLTPref = "BoxesStackClaimedLT";
    static inline const std::string boxesStackClaimedDayPref = "BoxesStackClaimedDay";
    static inline const std::string blackFridayPopUpShownPref = "blackFridayPopUpShown";
    static inline const std::string tipAmountPref = "tipAmount";
    // Cashier
    static inline const std::string cashierHiredPref = "cashierHired";
    static inline const std::string cashierHiredOnRewardedPref = "cashierHiredOnRew";
    static inline const std::string lastCashierHiredOnRewardedPref = "lastCashierHiredOnRew";
    static inline const std::string cashierRemTimePref = "cashierRemTime";
    static inline const std::string cashierHiredIdPref = "cashierHiredId";
    static inline const std::string cashierSpawnPosIdPref = "cashierSpawnedPosId";
    static inline const std::string hiredCashierNamePref = "hiredCashierName";
    // Pointed at "cashierNameIndex" + a cashier id before each per-cashier access.
    static inline std::string cashierNameIdPref = "cashierNameIndex";
    static inline const std::string savedCashierInstPref = "savedCashierInst";
    static inline const std::string rewardedCashierIdPref = "rewardedCashierId";
    static inline const std::string showCashierHirePopUpPrefs = "showCashierHirePopUp";
    static inline const std::string cashierCostCashPref = "cashierCostCash";
    static inline const std::string cashierCostEnergyPref = "cashierCostEnergy";
    // Settings
    static inline const std::string cameraLookSensitivityPref = "cameraLookSensitivity";
    static inline const std::string graphicsPref = "graphics";
    static inline const std::string musicPref = "music";
    static inline const std::string hapticsPref = "haptics";
    static inline const std::string sfxPref = "sfx";
    static inline const std::string playerLanguagePref = "playerLanguage";
    // Remote-configuration mirrors
    static inline const std::string lastNetPanelFetchedValuePref = "netPanelFetched";
    static inline const std::string shopLvlForAdTimerPrefs = "shopLvlForAdTimer";
    static inline const std::string shopLvlAdTimerThresholdPrefs = "shopLvlAdTimerThreshold";
    static inline const std::string showRateUsPrefs = "showRateUs";
    static inline const std::string levelUpRewardFetchedValuePref = "levelUpRewardFetched";
    static inline const std::string interAdTimerOnRewardedPref = "interAdTimerOnRewarded";
    static inline const std::string isStoreNameOnRewardedPref = "isStoreNameOnRewarded";
    static inline const std::string isRewardedCashierONPref = "isRewardedCashierON";
    static inline const std::string isBlackFridayONPref = "isBlackFridayON";
    static inline const std::string shopLvlForBFPrefs = "shopLvlForBF";
    static inline const std::string isShowTipBoxPref = "isTipBox";
    static inline const std::string cashierCOCountPrefs = "cashierCOCount";
    static inline const std::string playerCOCountPrefs = "playerCOCount";
    static inline const std::string isOpenShopBtnPref = "isOpenShopBtn";
    static inline const std::string rewardedCashierShopLevelPref = "rewardedCashierShopLevel";
    static inline const std::string is3DCashEnergyPref = "is3DCashEnergy";
    static inline const std::string is3DInteriorDesignPref = "is3DInteriorDesign";
    static inline const std::string boxesStackTypePref = "BoxesStackType";
    static inline const std::string isNewEconomyActivePref = "isNewEconomyActive";
    static inline const std::string isInGameAdsActivePref = "isInGameAdsActive";
    static inline const std::string showAppOpenAdPref = "showAppOpenAd";
    // Variants, consent and bookkeeping
    static inline const std::string isSmallStoreActivePref = "isSmallStoreActive";
    static inline const std::string isNewLicensesActivePref = "isNewLicensesActive";
    static inline const std::string hasUserConsentPref = "hasUserConsent";
    static inline const std::string notifyPerReqNewUserPrefs = "notifyPerReqNewUser";
    static inline const std::string isPrefsDataDeletedPref = "isPrefsDataDeleted";
    static inline const std::string camSensitivityUpdatedPref = "camSensitivityUpdated";
    static inline const std::string currentBuildVersionPref = "currentBuildVersion";
    // Keys their owners read and write directly
    static inline const std::string PolicyShown = "PolicyShown";
    static inline const std::string ConsentShown = "ConsentShown";
    static inline const std::string isGameUpdatedPrefForFirstFurniture = "isGameUpdated";
    static inline const std::string isFirstRackSavedPref = "isFirstRackSaved";
    static inline const std::string isStoreNameChangedOncePref = "isStoreNameChangedOnce";
    static inline const std::string isStoreNameChangePopUpShownPref = "isStoreNameChangePopUpShown";
    // Present once the player has seen a day end (the hand on the day-end button shows only then).
    static inline const std::string endDayTutShownPref = "endDayTutShown";

    // ---- operations
    // Clears the run-time flags; the gameplay scene's preference layer calls it first at wake-up.
    static void ResetAll();
    // Both delivery-reward flags false: every asker of a rewarded ad starts from a clean state.
    static void ResetDeliveryRewardedInProgressStatus();
    // A rewarded ad starts showing: marks it in progress when it is for an instant delivery.
    static void SetDeliveryRewardedInProgressStatus();
};

}  // namespace garmora

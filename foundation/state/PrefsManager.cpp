/*
 * Reads and writes the game's main state in one shared preference store, and prepares that store
 * when the scene wakes. Macros expand the property lists into plain accessors, while the cash and
 * energy setters also clamp, refresh the displays and feed the earned and spent counters through
 * those plain setters. Awake repairs stored numbers, fills in absent keys and then handles save
 * files left from an earlier store. Much of this turns on whether a key exists, so a write placed
 * too early can make a new player look like a returning one.
 */
#include "foundation/state/PrefsManager.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/Preferences.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "progression/economy/CashDisplayController.h"
#include "progression/economy/EnergyDisplayController.h"
#include "progression/licenses/LicenseManager.h"
#include "progression/tutorial/TutorialController.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "services/analytics/JsonEventsAnalytics.h"

namespace garmora {

namespace {
void SaveNow() { eng::Prefs().Save(); }
int LicenseCount() {
    LicenseManager* lm = LicenseManager::Instance();
    return lm ? static_cast<int>(lm->allLicenses.size()) : 0;
}
// Index 3 gives productLicenses3, a form PreferenceKeyType recognises as an Int key.
std::string LicenseKey(int index) { return GameConstants::productLicensesPref + std::to_string(index); }
}  // namespace

// ---- plain properties: write, then save at once
#define GM_DEFINE_FLOAT(get, set, field, absent)                                              \
    float PrefsManager::get() { return eng::Prefs().GetFloat(GameConstants::field, absent); } \
    void PrefsManager::set(float value) {                                                     \
        eng::Prefs().SetFloat(GameConstants::field, value);                                   \
        SaveNow();                                                                            \
    }
// The absent value is the fallback of a read, not the first-run value: shopLevel reads 0 without
// its key, but MakePrefs stores 1.
#define GM_DEFINE_INT(get, set, field, absent)                                              \
    int PrefsManager::get() { return eng::Prefs().GetInt(GameConstants::field, absent); }   \
    void PrefsManager::set(int value) {                                                     \
        eng::Prefs().SetInt(GameConstants::field, value);                                   \
        SaveNow();                                                                          \
    }
#define GM_DEFINE_STRING(get, set, field, absent)                                                    \
    std::string PrefsManager::get() { return eng::Prefs().GetString(GameConstants::field, absent); } \
    void PrefsManager::set(const std::string& value) {                                               \
        eng::Prefs().SetString(GameConstants::field, value);                                         \
        SaveNow();                                                                                   \
    }
GM_PREFS_FLOAT_PROPERTIES(GM_DEFINE_FLOAT)
GM_PREFS_INT_PROPERTIES(GM_DEFINE_INT)
GM_PREFS_STRING_PROPERTIES(GM_DEFINE_STRING)
#undef GM_DEFINE_FLOAT
#undef GM_DEFINE_INT
#undef GM_DEFINE_STRING

// ---- currencies
float PrefsManager::playerCash() { return eng::Prefs().GetFloat(GameConstants::playerCashPref, 0.f); }

// The change is measured between what the store held before and what it holds after, not from the
// argument, so clamping is taken into account. With 30 stored, a value of -10 stores 0, and 30 is
// added to the level and day spent counters. An unchanged amount touches no counter.
void PrefsManager::setPlayerCash(float value) {
    // The cash and its earned/spent counters are one change: one commit.
    eng::Preferences::Transaction change(eng::Prefs());
    const float before = playerCash();
    cashBefore = before;
    ReferenceManager* refs = ReferenceManager::Instance();
    // The old amount is handed over before the write, since the store no longer has it when
    // UpdateCashTexts runs.
    if (refs && refs->CashDisplayController) refs->CashDisplayController->cashBeforeUpdate = before;

    // NaN counts as bad input, like a negative amount.
    eng::Prefs().SetFloat(GameConstants::playerCashPref, (value < 0.f || std::isnan(value)) ? 0.f : value);
    SaveNow();

    if (refs) {
        if (refs->CashDisplayController) refs->CashDisplayController->UpdateCashTexts(true);
        // Asked on each cash write until licenseTut is 1. The level and day counters do not yet
        // include this change.
        if (licenseTut() != 1 && refs->TutorialController) refs->TutorialController->TriggerLicensePurchaseTutorial();
    }

    const float after = playerCash();
    cashAfter = after;
    cashChange = std::fabs(after - before);
    if (after > before) {
        setLevelCashEarned(levelCashEarned() + cashChange);
        setDayCashEarned(dayCashEarned() + cashChange);
    } else if (after < before) {
        setLevelCashSpent(levelCashSpent() + cashChange);
        setDayCashSpent(dayCashSpent() + cashChange);
    }
}

void PrefsManager::AddPlayerCash(float dollars) {
    const long long cents = eng::ToCents(playerCash()) + eng::ToCents(dollars);
    setPlayerCash(static_cast<float>(static_cast<double>(cents) / 100.0));
}

int PrefsManager::energy() { return eng::Prefs().GetInt(GameConstants::energyPref, 0); }

// Follows the same steps as setPlayerCash, without the tutorial trigger. With 5 stored, a value of
// -3 stores 0 and adds 5 to the spent counters.
void PrefsManager::setEnergy(int value) {
    eng::Preferences::Transaction change(eng::Prefs());
    const int before = energy();
    energyBefore = before;
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->EnergyDisplayController) refs->EnergyDisplayController->energyBeforeUpdate = before;

    eng::Prefs().SetInt(GameConstants::energyPref, value < 0 ? 0 : value);
    SaveNow();

    if (refs && refs->EnergyDisplayController) refs->EnergyDisplayController->UpdateEnergyTexts(true);

    const int after = energy();
    energyAfter = after;
    // Widened: the difference of two stored ints may not fit in one.
    const long long diff = static_cast<long long>(after) - before;
    // The sign is dropped while still in the wide type, where negation cannot overflow. With both
    // amounts at 0 or above, the size fits back into an int.
    energyChange = static_cast<int>(diff < 0 ? -diff : diff);
    if (after > before) {
        setLevelEnergyEarned(levelEnergyEarned() + energyChange);
        setDayEnergyEarned(dayEnergyEarned() + energyChange);
    } else if (after < before) {
        setLevelEnergySpent(levelEnergySpent() + energyChange);
        setDayEnergySpent(dayEnergySpent() + energyChange);
    }
}

// ---- licences
void PrefsManager::SetLicenseAt(int index, int value) { eng::Prefs().SetInt(LicenseKey(index), value); }
int PrefsManager::GetLicenseAt(int index) { return eng::Prefs().GetInt(LicenseKey(index), 0); }

std::vector<int> PrefsManager::GetUnlockedLicensesIndexes() { return UnlockedLicenseIndexes(LicenseCount()); }

// The key of licence 0 stands for the whole set: once it exists, nothing more is written here. A
// licence added to the registry later has no key, which GetLicenseAt reads as 0, the same as not
// owned.
void PrefsManager::MakeInitLicensesPrefs() {
    if (eng::Prefs().HasKey(LicenseKey(0))) return;
    SetLicenseAt(0, 1);
    const int count = LicenseCount();
    for (int i = 1; i < count; ++i) SetLicenseAt(i, 0);
}

// ---- cashier names
void PrefsManager::UpdateCashierNameIndexForCashier(int cashierId, int totalNames) {
    // With 4 names, a stored 3 goes to 4 and wraps to 0. A totalNames of 0 or less also ends at 0.
    int next = GetCashierNameIndexForCashier(cashierId, totalNames) + 1;
    if (next >= totalNames) next = 0;
    // The key was set as a side effect of the getter call above, so that call must stay before
    // this write.
    eng::Prefs().SetInt(GameConstants::cashierNameIdPref, next);
    SaveNow();
}

// A stored index outside the name list (an edited or older preference) is wrapped into it.
int PrefsManager::GetCashierNameIndexForCashier(int cashierId, int totalNames) {
    // This shared field names the cashier asked for last; reading another cashier's index changes
    // it.
    GameConstants::cashierNameIdPref = "cashierNameIndex" + std::to_string(cashierId);
    const int stored = eng::Prefs().GetInt(GameConstants::cashierNameIdPref, 0);
    if (totalNames <= 0) return 0;
    // In C++ the remainder keeps the sign of the left side, so one % is not enough. With 5 names,
    // -1 gives -1 + 5 = 4, and 7 gives 2, then 7, then 2.
    return ((stored % totalNames) + totalNames) % totalNames;
}

bool PrefsManager::HasKey(const std::string& key) { return eng::Prefs().HasKey(key); }
void PrefsManager::DeleteKey(const std::string& key) { eng::Prefs().DeleteKey(key); }

// ---- start-up
int PrefsManager::ExecutionOrder() const { return order::kPrefsManager; }

void PrefsManager::Awake() {
    // The first-run values (and the repairs) reach the disk in one commit.
    eng::Preferences::Transaction firstRun(eng::Prefs());
    GameConstants::ResetAll();
    // Must come before MakePrefs: a refused cash value is still an absent key here, and would
    // otherwise be filled with initialCash instead of 0.
    RepairStoredValues();
    MakePrefs();
    // Comes last because MakePrefs sets the flag it reads. On a new store that flag is absent
    // until then and would read as 0, meaning nothing to do.
    DeleteJsonData();
}

void PrefsManager::RepairStoredValues() {
    auto& p = eng::Prefs();
    using GC = GameConstants;
    // A stored number that did not fit its type was not loaded: the key takes the value a missing
    // key reads as, so it is not mistaken for a key of a first run.
    for (const std::string& key : p.refusedKeys()) {
        // The macros below continue this chain with one else-if per property, so no other
        // statement may come between. A key in none of the lists, such as a licence, is left as it
        // is.
        if (key == GC::playerCashPref) p.SetFloat(key, 0.f);
        else if (key == GC::energyPref) p.SetInt(key, 0);
#define GM_REPAIR_FLOAT(get, set, field, absent) else if (key == GC::field) p.SetFloat(key, absent);
// A refused currentDay becomes 1 and interAdTimerOnRewarded 40. isPrefsDataDeleted becomes 0, so a
// refused flag does not set off the save-file reset.
#define GM_REPAIR_INT(get, set, field, absent) else if (key == GC::field) p.SetInt(key, absent);
        GM_PREFS_FLOAT_PROPERTIES(GM_REPAIR_FLOAT)
        GM_PREFS_INT_PROPERTIES(GM_REPAIR_INT)
#undef GM_REPAIR_FLOAT
#undef GM_REPAIR_INT
    }
    if (p.HasKey(GC::playerCashPref) && p.GetFloat(GC::playerCashPref) < 0.f) {
        GM_WARN("preferences: \"", GC::playerCashPref, "\" holds a negative amount; it is set to 0");
        // Written straight to the store: setPlayerCash would see -50 rise to 0 as 50 earned and
        // add it to the counters. The energy repair below bypasses its setter in the same way.
        p.SetFloat(GC::playerCashPref, 0.f);
    }
    if (p.HasKey(GC::energyPref) && p.GetInt(GC::energyPref) < 0) {
        GM_WARN("preferences: \"", GC::energyPref, "\" holds a negative amount; it is set to 0");
        p.SetInt(GC::energyPref, 0);
    }
}

// On a first run Awake has already stored the version, so there is nothing to change. After an
// update, the earlier version can be read until this point.
void PrefsManager::Start() { StoreCurrentBuildPref(); }

void PrefsManager::MakePrefs() {
    auto& p = eng::Prefs();
    auto absent = [&](const std::string& key) { return !p.HasKey(key); };
    using GC = GameConstants;

    // Has to run before the key is written further down. A new store lacks it as a matter of
    // course, so only an existing one gives the warning.
    if (absent(GC::isPrefsDataDeletedPref) && p.start() == eng::Preferences::Start::Existing)
        GM_WARN("preferences: ", p.file().string(), " has no \"", GC::isPrefsDataDeletedPref,
                "\" key; starting as a first run");

    // A player whose data predates the sensitivity key gets the default sensitivity once.
    if (!absent(GC::playerCashPref) && absent(GC::camSensitivityUpdatedPref)) {
        p.SetInt(GC::camSensitivityUpdatedPref, 1);
        setCameraLookSensitivity(defaultLookSensitivity);
    }

    // From here on the cash key exists, so the sensitivity test above cannot move below this line.
    // On a new store, going from no cash to the default 500 counts as income: setPlayerCash also
    // creates the level and day earned counters with 500, and the absent tests for those further
    // down then pass them over.
    if (absent(GC::playerCashPref)) setPlayerCash(initialCash);
    if (absent(GC::playerTutOrderCash)) setPlayerTutOrderCash(0);
    if (absent(GC::numOfInstRacksPref)) setNumOfInstRacks(0);
    if (absent(GC::numOfInstDecorPref)) setNumOfInstDecor(0);
    if (absent(GC::numOfInstStorageRacksPref)) setNumOfInstStorageRacks(0);
    if (absent(GC::numOfInstBoxesPref)) setNumOfInstBoxes(0);
    if (absent(GC::isStoreOpenPref)) setIsStoreOpen(0);
    if (absent(GC::isPrefsDataDeletedPref)) setIsPrefsDataDeleted(1);
    if (absent(GC::currentDayPref)) setCurrentDay(1);
    // As with cash, the default 20 on a new store is counted as earned in the level and day energy
    // counters.
    if (absent(GC::energyPref)) setEnergy(initialEnergy);
    if (absent(GC::currentExpansionPref)) setCurrentExpansionNum(0);
    if (absent(GC::currentStorageExpansionPref)) setCurrentStorageExpansionNum(0);
    if (absent(GC::isTutorialCompletedPref)) setTutorialCompleted(0);
    if (absent(GC::tutorialStepCounterPref)) setTutorialStep(0);
    if (absent(GC::licenseTutPref)) setLicenseTut(0);
    // Music, haptics and sound read as 0 without a key, so these writes are what turns them on for
    // a new player.
    if (absent(GC::musicPref)) setIsMusicOn(1);
    if (absent(GC::hapticsPref)) setIsHapticsOn(1);
    if (absent(GC::sfxPref)) setIsSfxOn(1);
    // The reports are tied to the creation of the key, so the start of level 1 is not reported
    // again at each launch.
    if (absent(GC::shopLevelPref)) {
        setShopLevel(1);
        const std::string level = std::to_string(shopLevel());
        JsonEventsAnalytics::ReportProgressionCustomEvent(LevelStatus::LevelStarted, {level, level});
        GameEventsAnalytics::Report_Progression(ProgressionStatus::Started, shopLevel());
        GameEventsAnalytics::Report_Level(ProgressionStatus::Started);
    }

    if (absent(GC::playerXPPref)) setPlayerXP(0);
    if (absent(GC::customersServedPref)) setCustomersServed(0);
    if (absent(GC::customersToLevelUpPref)) setCustomersToLevelUp(5);
    if (absent(GC::cameraLookSensitivityPref)) setCameraLookSensitivity(defaultLookSensitivity);
    if (absent(GC::graphicsPref)) setGraphicsSettings(2);
    if (absent(GC::deliveryPosIndexPref)) setDeliveryPosIndex(0);
    if (absent(GC::storagePref)) setStorage(0);
    if (absent(GC::cashierLicensePref)) setCashierLicense(0);
    if (absent(GC::cashierHiredPref)) setIsCashierHired(0);
    if (absent(GC::cashierHiredOnRewardedPref)) setIsCashierHiredOnRewarded(0);
    if (absent(GC::lastCashierHiredOnRewardedPref)) setLastCashierHiredOnRewarded(0);
    if (absent(GC::cashierRemTimePref)) setCashierRemainingTime(0);
    if (absent(GC::cashierHiredIdPref)) setCashierHiredId(0);
    if (absent(GC::cashierSpawnPosIdPref)) setCashierSpawnPosId(0);
    if (absent(GC::hiredCashierNamePref)) setHiredCashierName("John");
    if (absent(GC::savedCashierInstPref)) setSavedCashierInstantiated(0);
    if (absent(GC::rewardedCashierIdPref)) setRewardedCashierId(0);
    if (absent(GC::coQueueUpdaterLicensePref)) setCoQueueUpdateLicense(0);
    if (absent(GC::coQueuePref)) setCoQueueCount(5);
    if (absent(GC::currentFloorTexturePref)) setCurrentFloorTexture(0);
    if (absent(GC::currentWallTexturePref)) setCurrentWallTexture(0);
    if (absent(GC::currentBuildVersionPref)) setCurrentBuildVersion(AppVersion());
    if (absent(GC::levelUpRewardFetchedValuePref)) setLevelUpRewardFetchedValue(0);
    // Matches MakeInitLicensesPrefs, which marks licence 0 as owned.
    if (absent(GC::numOfPurchasedLicensesPref)) setNumOfPurchasedLicenses(1);
    if (absent(GC::isStoreNameOnRewardedPref)) setIsStoreNameOnRewarded(0);
    if (absent(GC::isRewardedCashierONPref)) setIsRewardedCashierON(0);
    if (absent(GC::isBlackFridayONPref)) setIsBlackFridayON(0);
    if (absent(GC::shopLvlForBFPrefs)) setShopLvlForBlackFriday(5);
    if (absent(GC::cashierCOCountPrefs)) setCashierCOCount(10);
    if (absent(GC::playerCOCountPrefs)) setPlayerCOCount(5);
    if (absent(GC::blackFridayPopUpShownPref)) setBlackFridayPopUpShown(0);
    if (absent(GC::isShowTipBoxPref)) setIsShowTipBox(0);
    if (absent(GC::tipAmountPref)) setTipAmount(0);
    if (absent(GC::showCashierHirePopUpPrefs)) setShowCashierHirePopUp(0);
    if (absent(GC::cashierCostCashPref)) setLastCashierCostCash(780);
    if (absent(GC::cashierCostEnergyPref)) setLastCashierCostEnergy(5);
    if (absent(GC::sessionCountPrefs)) setSessionCount(0);
    if (absent(GC::userPlayTimePrefs)) setUserPlayTime(0);
    if (absent(GC::isFirstFurnitureSoldPref)) setFirstFurnitureSold(0);
    if (absent(GC::isSecondFurnitureSoldPref)) setSecondFurnitureSold(0);

    // Set without a test, so a new player has the marker too. Without it the next start would take
    // that player for one with older data and reset a sensitivity chosen since.
    p.SetInt(GC::camSensitivityUpdatedPref, 1);

    if (absent(GC::isOpenShopBtnPref)) setIsOpenShopBtnON(0);
    if (absent(GC::rewardedCashierShopLevelPref)) setRewardedCashierShopLevel(0);
    if (absent(GC::playerLanguagePref)) setPlayerLanguageIndex(0);
    if (absent(GC::is3DCashEnergyPref)) setIs3DCashEnergyON(0);
    if (absent(GC::is3DInteriorDesignPref)) setIs3DInteriorDesignON(0);
    if (absent(GC::boxesStackTypePref)) setBoxesStackType(0);
    if (absent(GC::boxesStackClaimedLTPref)) setBoxesStackClaimedForLifeTime(0);
    if (absent(GC::boxesStackClaimedDayPref)) setBoxesStackClaimedForDay(0);
    if (absent(GC::isInGameAdsActivePref)) setIsInGameAdsActive(0);
    if (absent(GC::levelCashSpentPref)) setLevelCashSpent(0);
    if (absent(GC::levelCashEarnedPref)) setLevelCashEarned(0);
    if (absent(GC::levelEnergySpentPref)) setLevelEnergySpent(0);
    if (absent(GC::levelEnergyEarnedPref)) setLevelEnergyEarned(0);
    if (absent(GC::levelRewardedCountPref)) setLevelRewardedCount(0);
    if (absent(GC::levelInterCountPref)) setLevelInterCount(0);
    if (absent(GC::dayCashSpentPref)) setDayCashSpent(0);
    if (absent(GC::dayCashEarnedPref)) setDayCashEarned(0);
    if (absent(GC::dayEnergySpentPref)) setDayEnergySpent(0);
    if (absent(GC::dayEnergyEarnedPref)) setDayEnergyEarned(0);
    if (absent(GC::dayRewardedCountPref)) setDayRewardedCount(0);
    if (absent(GC::dayInterCountPref)) setDayInterCount(0);
    if (absent(GC::levelPlayTimePrefs)) setLevelPlayTime(0);
    if (absent(GC::dayPlayTimePrefs)) setDayPlayTime(0);

    MakeInitLicensesPrefs();
}

// Stops at the first file that cannot be moved and returns false; files moved before it stay in
// the aside folder. If two of three go through, the log names those two and then reports the
// failure.
bool PrefsManager::KeepSaveFilesAside() {
    eng::DataFolder& folder = eng::Engine::Current().data();
    std::vector<std::string> saves;
    for (const std::string& name : folder.List())
        if (SaveData::IsSaveFileName(name)) saves.push_back(name);
    if (saves.empty()) return true;  // a fresh install
    const std::filesystem::path aside = eng::Prefs().AsideFolder();
    std::string moved;
    // An empty aside path counts as a failure: the first pass leaves the loop with nothing moved.
    bool all = !aside.empty();
    for (const std::string& name : saves) {
        if (!all || !folder.MoveInto(name, aside)) {
            all = false;
            break;
        }
        moved += (moved.empty() ? "" : ", ") + name;
    }
    if (!moved.empty())
        GM_WARN("preferences: a first run over earlier save files; moved ", moved, " to ",
                aside.filename().string(), "/");
    if (!all)
        GM_ERROR("preferences: save files cannot be moved aside (", folder.lastError(),
                 "); they are left where they are");
    return all;
}

void PrefsManager::DeleteJsonData() {
    // A store whose flag was already cleared stops here, so its licences and save files are not
    // touched.
    if (isPrefsDataDeleted() != 1) return;
    // The saves of a store that was lost are kept, never deleted: a damaged, emptied or wiped
    // store must not cost the player's progress for good.
    if (!KeepSaveFilesAside()) {
        // The flag is cleared on failure too. Left at 1, it would make the next start try again
        // and move whatever had been saved in the meantime.
        setIsPrefsDataDeleted(0);
        return;
    }
    if (LicenseManager* lm = LicenseManager::Instance()) {
        lm->ResetLicenses();
    } else {
        GM_WARN("preferences: no licence registry in the scene; licence files are left as they are");
    }
    // Runs after the move, so the files IsSaveFileName recognises are no longer in the data folder
    // when these deletions are called.
    if (SaveData* save = SaveData::Instance()) {
        save->DeleteFurnitureData();
        save->DeleteStorageFurnitureData();
        save->DeleteDecorData();
        save->DeleteBoxesData();
        save->DeleteDayTimeData();
        save->DeleteCOCustomersData();
        save->DeleteDayEndStatsData();
        save->DeleteDeliveryData();
        save->DeleteStoreInteriorData();
        save->DeleteProgressionObjectiveData();
    } else {
        GM_WARN("preferences: no save store in the scene; save files are left as they are");
    }
    setIsPrefsDataDeleted(0);
}

void PrefsManager::StoreCurrentBuildPref() {
    // Compared first, so an unchanged version causes no save.
    if (currentBuildVersion() != AppVersion()) setCurrentBuildVersion(AppVersion());
}

}  // namespace garmora

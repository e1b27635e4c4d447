/*
 * Turns level-ups and store purchases into a queue of goals and announces its head. Both paths run
 * in the same order: change the queue, let GetCurrentObjectiveText drop met heads and set the
 * current pair and text, save when something changed, then let InvokeProgressionObjective send the
 * result. The announcement reads just the stored pair and text, so the rebuild has to come first.
 * ApplyLevelLists has to run before the first level-up that should queue goals, and ApplyTexts
 * before the rebuild that should use its texts.
 */
#include "progression/objectives/ProgressionObjectiveController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/store/CounterUpdateCard.h"
#include "player_stock/store/ServiceLicenseCard.h"
#include "player_stock/store/UnlockStorageRoomCard.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/StorageExpansionCard.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/level/LevelUpTable.h"
#include "progression/licenses/LicenseCard.h"

namespace garmora {
namespace {

using T = ProgressionObjectiveType;

// The first position of the level in the list, or -1.
int IndexOf(const std::vector<int>& levels, int level) {
    // With a level listed twice the first position wins, so one level-up takes at most one goal
    // from a list: level 5 in {2, 5, 5} gives 1.
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it == levels.end() ? -1 : static_cast<int>(it - levels.begin());
}

// The item at that position of its parallel list; false when the list is shorter.
bool ItemAt(const std::vector<int>& items, int index, int& out) {
    // The -1 of IndexOf also ends here, so a level that is not listed and an item list that is too
    // short are handled alike; out keeps its old value then.
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    out = items[static_cast<std::size_t>(index)];
    return true;
}

// Every "{0}" of the text replaced by the value.
std::string ReplaceSlot(const std::string& text, const std::string& value) {
    std::string out = text;
    // The search goes on behind the inserted value, so a value that itself holds "{0}" is not
    // expanded again and the loop ends.
    for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

}  // namespace

const char* ProgressionObjectiveTypeName(ProgressionObjectiveType type) {
    switch (type) {
        case T::licenseAvailable: return "licenseAvailable";
        case T::storeExpansionAvailable: return "storeExpansionAvailable";
        case T::counterAvailable: return "counterAvailable";
        case T::counterUpdateAvailable: return "counterUpdateAvailable";
        case T::cashierAvailable: return "cashierAvailable";
        case T::storageAvailable: return "storageAvailable";
        case T::storageExpansionAvailable: return "storageExpansionAvailable";
        case T::none: return "none";
    }
    return "none";
}

// Takes copies, so a later change of the table has no effect until this runs again. Goals already
// queued stay as they are; the lists are read at the next level-up.
void ProgressionObjectiveController::ApplyLevelLists(const LevelUpTable& table) {
    licAvailableLevels = table.licAvailableLevels;
    availableLicensesList = table.availableLicensesList;
    storeExpansionAvailableLevels = table.storeExpansionAvailableLevels;
    availableStoreExpansionsList = table.availableStoreExpansionsList;
    storageExpansionAvailableLvls = table.storageExpansionAvailableLvls;
    availableStorageExpansionsList = table.availableStorageExpansionsList;
    cocUpdateAvailableLvls = table.cocUpdateAvailableLvls;
    availableCounterUpdatesList = table.availableCocUpdateList;
    checkOutCounterUnlockLevel = table.checkOutCounterUnlockLevel;
    cashierUnlockLevel = table.cashierUnlockLevel;
    storageUnlockLevel = table.storageUnlockLevel;
}

// The text on show was formatted earlier and stays until GetCurrentObjectiveText runs again.
void ProgressionObjectiveController::ApplyTexts(const ObjectiveTexts& texts) {
    isDebug = texts.debug;
    default_inst = texts.default_inst;
    license_inst = texts.license_inst;
    storeExpansion_inst = texts.storeExpansion_inst;
    counterLicense_inst = texts.counterLicense_inst;
    counterUpdate_inst = texts.counterUpdate_inst;
    cashierLicense_inst = texts.cashierLicense_inst;
    storageLicense_inst = texts.storageLicense_inst;
    storageExpansion_inst = texts.storageExpansion_inst;
}

// ---- lifecycle

void ProgressionObjectiveController::Start() {
    defaultKVP = {-1, T::none};
    objectiveTypesAndNumbersKVPs.clear();
    if (SaveData* save = SaveData::Instance())
        for (const auto& [number, type] : save->LoadFromJsonProgressionObjective())
            objectiveTypesAndNumbersKVPs.emplace_back(number, type);
    // A rebuild can only shorten the queue, so comparing lengths is enough to tell whether goals
    // met since the last save were dropped and the saved queue is out of date.
    const std::size_t loaded = objectiveTypesAndNumbersKVPs.size();
    GetCurrentObjectiveText();
    if (objectiveTypesAndNumbersKVPs.size() != loaded) SaveQueue();
    Invoke("InvokeProgressionObjective", 1.f, [this] { InvokeProgressionObjective(); });
}

void ProgressionObjectiveController::OnEnable() {
    // One handler serves the seven purchase events, since the type sent with the event tells them
    // apart. The lambda also picks the two-argument overload of AdvanceObjectiveByOne.
    auto advance = [this](int n, ProgressionObjectiveType t) { AdvanceObjectiveByOne(n, t); };
    LevelUpCanvas::onLevelUpShow.Subscribe(this, [this] { OnLevelUp(); });
    LicenseCard::onLicensePurchased.Subscribe(this, advance);
    ExpansionCard::onStoreExpansionPurchased.Subscribe(this, advance);
    StorageExpansionCard::onStorageExpansionPurchased.Subscribe(this, advance);
    CounterUpdateCard::onCOCUpdatePurchased.Subscribe(this, advance);
    COQueueLicenseCard::onCOCLicensePurchased.Subscribe(this, advance);
    HireCashierLicenseCard::onCashierLicensePurchased.Subscribe(this, advance);
    UnlockStorageRoomCard::onStorageLicensePurchasedWithNumber.Subscribe(this, advance);
}

// Must mirror OnEnable event for event: a subscription added there and left out here would keep
// calling this object while it is disabled.
void ProgressionObjectiveController::OnDisable() {
    LevelUpCanvas::onLevelUpShow.Unsubscribe(this);
    LicenseCard::onLicensePurchased.Unsubscribe(this);
    ExpansionCard::onStoreExpansionPurchased.Unsubscribe(this);
    StorageExpansionCard::onStorageExpansionPurchased.Unsubscribe(this);
    CounterUpdateCard::onCOCUpdatePurchased.Unsubscribe(this);
    COQueueLicenseCard::onCOCLicensePurchased.Unsubscribe(this);
    HireCashierLicenseCard::onCashierLicensePurchased.Unsubscribe(this);
    UnlockStorageRoomCard::onStorageLicensePurchasedWithNumber.Unsubscribe(this);
}

void ProgressionObjectiveController::OnApplicationPause(bool paused) {
    if (paused) SaveQueue();
}

void ProgressionObjectiveController::SaveQueue() const {
    // Without a SaveData instance the queue lives on in memory and nothing is written.
    SaveData* save = SaveData::Instance();
    if (!save) return;
    KeyedList<ProgressionObjectiveType> list(objectiveTypesAndNumbersKVPs.begin(), objectiveTypesAndNumbersKVPs.end());
    save->SaveIntoJsonProgressionObjective(list);
}

// ---- the queue

void ProgressionObjectiveController::OnLevelUp() {
    // The level is read from the preferences, so they must already hold the new level when the
    // event arrives.
    const int level = PrefsManager::shopLevel();
    std::vector<ProgressionObjectiveKVP>& q = objectiveTypesAndNumbersKVPs;
    const std::size_t before = q.size();
    // Queues the item that this level offers. With levels {3, 5}, items {0, 1} and level 5 the
    // index is 1 and the goal is (1, type); a level outside the list queues nothing.
    auto appendListed = [&](const std::vector<int>& levels, const std::vector<int>& items, T type) {
        const int index = IndexOf(levels, level);
        int item = 0;
        if (!ItemAt(items, index, item)) return;
        q.emplace_back(item, type);
        availableItemIndex = index;
    };
    // For goals without a number: -1 fills the place, and AdvanceObjectiveByOne skips the number
    // comparison for these types.
    auto appendSingle = [&](bool holds, T type) {
        if (!holds) return;
        q.emplace_back(-1, type);
        availableItemIndex = -1;
    };
    appendListed(licAvailableLevels, availableLicensesList, T::licenseAvailable);
    appendListed(storeExpansionAvailableLevels, availableStoreExpansionsList, T::storeExpansionAvailable);
    // Storage expansions need the storage room, so without it this level queues no such goal.
    if (PrefsManager::storage() == 1)
        appendListed(storageExpansionAvailableLvls, availableStorageExpansionsList, T::storageExpansionAvailable);
    appendSingle(level == checkOutCounterUnlockLevel, T::counterAvailable);
    appendSingle(level == cashierUnlockLevel, T::cashierAvailable);
    appendSingle(level == storageUnlockLevel && PrefsManager::storage() == 0, T::storageAvailable);
    appendListed(cocUpdateAvailableLvls, availableCounterUpdatesList, T::counterUpdateAvailable);
    // The length after appending is kept because the rebuild may drop as many goals as were added.
    // With 2 goals before, 1 added and 1 dropped the length is 2 again though the contents differ;
    // the 3 noted here still triggers the save.
    const std::size_t appended = q.size();
    GetCurrentObjectiveText();
    if (q.size() != before || appended != before) SaveQueue();
    InvokeProgressionObjective();
}

void ProgressionObjectiveController::AdvanceObjectiveByOne(int itemNumber, ProgressionObjectiveType type) {
    // A purchase of another kind than the current goal leaves the queue alone. If it met a goal
    // further back, IsMet drops that goal once it reaches the head.
    if (type != currentObjectiveTypeAndNumberKVP.second) return;
    std::vector<ProgressionObjectiveKVP>& q = objectiveTypesAndNumbersKVPs;
    // These goals are queued with -1, so the number sent by the event says nothing about a match.
    const bool anyNumber = type == T::counterAvailable || type == T::cashierAvailable || type == T::storageAvailable;
    const std::size_t before = q.size();
    // The head is compared with the current pair as well, because that pair can be the default, or
    // its initial value before Start, and then stands for no queued goal.
    if ((anyNumber || itemNumber == currentObjectiveTypeAndNumberKVP.first) && !q.empty() &&
        q.front() == currentObjectiveTypeAndNumberKVP) {
        q.erase(q.begin());
        currentObjectiveTypeAndNumberKVP = q.empty() ? defaultKVP : q.front();
    }
    // Runs even when nothing was removed, since the purchase may have met the head under another
    // number: a storeExpansionAvailable head of 2 is dropped when the expansion count has reached
    // 3.
    GetCurrentObjectiveText();
    if (q.size() != before) SaveQueue();
    InvokeProgressionObjective();
}

// Skips a goal without asking whether it was met. On an empty queue the erase is left out and the
// default text is set again.
void ProgressionObjectiveController::AdvanceObjectiveByOne() {
    std::vector<ProgressionObjectiveKVP>& q = objectiveTypesAndNumbersKVPs;
    if (!q.empty()) {
        q.erase(q.begin());
        currentObjectiveTypeAndNumberKVP = q.empty() ? defaultKVP : q.front();
    }
    GetCurrentObjectiveText();
    SaveQueue();
    InvokeProgressionObjective();
}

// Counted goals compare with >=, so a player who is already further on has met the earlier ones
// too, while licences are looked up one by one by their number.
bool ProgressionObjectiveController::IsMet(const ProgressionObjectiveKVP& goal) {
    const int n = goal.first;
    switch (goal.second) {
        case T::licenseAvailable: return PrefsManager::GetLicenseAt(n) != 0;
        case T::storeExpansionAvailable: return PrefsManager::currentExpansionNum() >= n;
        case T::counterAvailable: return PrefsManager::coQueueUpdateLicense() != 0;
        case T::counterUpdateAvailable: return GetCurrentCOCNumber() >= n;
        case T::cashierAvailable: return PrefsManager::cashierLicense() != 0;
        case T::storageAvailable: return PrefsManager::storage() != 0;
        case T::storageExpansionAvailable: return PrefsManager::currentStorageExpansionNum() >= n;
        case T::none: return true;
    }
    return true;  // a value outside the enum (a hand-edited save) is dropped
}

void ProgressionObjectiveController::GetCurrentObjectiveText() {
    std::vector<ProgressionObjectiveKVP>& q = objectiveTypesAndNumbersKVPs;
    // Counts only the met goals at the front. For met, met, unmet, met it stops at 2, and the last
    // one waits until it becomes the head.
    std::size_t met = 0;
    while (met < q.size() && IsMet(q[met])) ++met;
    q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(met));
    // Pair and text are reset together, so listeners do not get the default text with the type of
    // an old goal.
    if (q.empty()) {
        currentObjectiveTypeAndNumberKVP = defaultKVP;
        currentProgressionObjectiveText = default_inst;
        return;
    }
    currentObjectiveTypeAndNumberKVP = q.front();
    const int n = q.front().first;
    // Licences and both kinds of expansion are shown one higher than they are stored, counter
    // updates as stored: a storeExpansionAvailable goal of 2 reads "number 3", a
    // counterUpdateAvailable goal of 2 reads "number 2".
    switch (q.front().second) {
        case T::licenseAvailable:
            currentProgressionObjectiveText =
                GetFormattedMessageLicense(license_inst, n + 1, PrefsManager::isNewLicensesActive() != 0);
            break;
        case T::storeExpansionAvailable: currentProgressionObjectiveText = GetFormattedMessage(storeExpansion_inst, n + 1); break;
        case T::counterAvailable: currentProgressionObjectiveText = counterLicense_inst; break;
        case T::counterUpdateAvailable: currentProgressionObjectiveText = GetFormattedMessage(counterUpdate_inst, n); break;
        case T::cashierAvailable: currentProgressionObjectiveText = cashierLicense_inst; break;
        case T::storageAvailable: currentProgressionObjectiveText = storageLicense_inst; break;
        case T::storageExpansionAvailable:
            currentProgressionObjectiveText = GetFormattedMessage(storageExpansion_inst, n + 1);
            break;
        case T::none: break;  // met above
    }
}

// Sends what the last rebuild stored; with an empty queue that is the default text, and the type
// none with -1.
void ProgressionObjectiveController::InvokeProgressionObjective() {
    SendDebug("Invoked : with msg : " + currentProgressionObjectiveText);
    if (onObjectiveUpdated.Count() > 0) onObjectiveUpdated.Invoke(currentProgressionObjectiveText, ObjectiveType::objective);
    if (onObjectiveUpdatedWithType.Count() > 0)
        onObjectiveUpdatedWithType.Invoke(currentObjectiveTypeAndNumberKVP.second, currentObjectiveTypeAndNumberKVP.first);
}

// ---- texts

std::string ProgressionObjectiveController::GetFormattedMessage(const std::string& message, int index) {
    return ReplaceSlot(message, std::to_string(index));
}

std::string ProgressionObjectiveController::GetFormattedMessageLicense(const std::string& message, int index,
                                                                       bool newLicenses) const {
    // The caller passes the goal's number plus one, so goal 4 arrives as index 5 and reads entry
    // 3. Goal 0 gives entry -1 and falls back to the numbered text.
    const int entry = index - 2;
    if (!newLicenses || entry < 0 || entry >= static_cast<int>(newLicensesNames.size()))
        return GetFormattedMessage(message, index);
    return ReplaceSlot(message, newLicensesNames[static_cast<std::size_t>(entry)]);
}

// Counts from a queue count of 5: a count of 7 gives 2 and meets counter update goals up to 2.
// Below 5 the result is negative and meets no goal numbered 0 or higher.
int ProgressionObjectiveController::GetCurrentCOCNumber() { return PrefsManager::coQueueCount() - 5; }

void ProgressionObjectiveController::SendDebug(const std::string& text) const {
    if (isDebug) GM_ERROR("POS :- ", text);
}

}  // namespace garmora

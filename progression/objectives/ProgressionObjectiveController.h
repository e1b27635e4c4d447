#pragma once
// The player's next purchase goals: a first-in-first-out queue of (number, type) pairs. Each
// level-up appends the goals the new shop level makes available; the head is announced to the
// objective line as its text and to the store alerts as its type and number; goals already met
// are dropped whenever the text is rebuilt; a purchase from a store card advances the queue.
//
// The queue is kept in ProgressionObjectiveSaveData.json in queue order, head first. It is handed
// to the save writer after every change as well as when the app is left, so a crash after a
// level-up keeps that level's goals (the level is not reached again).
//
//   Start    loads the queue, rebuilds, announces 1 s of game time later.
//   enable   joins LevelUpCanvas::onLevelUpShow and the seven purchase events; disable leaves them.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "progression/objectives/ObjectiveTexts.h"
#include "progression/objectives/ObjectiveType.h"
#include "progression/objectives/ProgressionObjectiveType.h"

namespace garmora {

struct LevelUpTable;

// One goal: (number, type), compared by both members.
using ProgressionObjectiveKVP = std::pair<int, ProgressionObjectiveType>;

class ProgressionObjectiveController : public eng::Component {
public:
    // Raised with the goal's text and kind; the objective line shows it when nothing holds it back.
    static inline eng::StaticEvent<const std::string&, ObjectiveType> onObjectiveUpdated;
    // Raised with the goal's type and number; the store alerts lead to it.
    static inline eng::StaticEvent<ProgressionObjectiveType, int> onObjectiveUpdatedWithType;

    bool isDebug = false;

    // ---- the level lists (parallel: the level at position i offers the item at position i)
    std::vector<int> licAvailableLevels, availableLicensesList;
    std::vector<int> storeExpansionAvailableLevels, availableStoreExpansionsList;
    std::vector<int> storageExpansionAvailableLvls, availableStorageExpansionsList;
    std::vector<int> cocUpdateAvailableLvls, availableCounterUpdatesList;
    int checkOutCounterUnlockLevel = 0, cashierUnlockLevel = 0, storageUnlockLevel = 0;

    // ---- the texts
    std::string default_inst = ObjectiveTexts{}.default_inst;
    std::string license_inst = ObjectiveTexts{}.license_inst;
    std::string storeExpansion_inst = ObjectiveTexts{}.storeExpansion_inst;
    std::string counterLicense_inst = ObjectiveTexts{}.counterLicense_inst;
    std::string counterUpdate_inst = ObjectiveTexts{}.counterUpdate_inst;
    std::string cashierLicense_inst = ObjectiveTexts{}.cashierLicense_inst;
    std::string storageLicense_inst = ObjectiveTexts{}.storageLicense_inst;
    std::string storageExpansion_inst = ObjectiveTexts{}.storageExpansion_inst;
    // The new licence set's names, by licence number - 1 (the economy variant fills them); read
    // only while the preference isNewLicensesActive is on.
    std::vector<std::string> newLicensesNames;

    // ---- state
    std::vector<ProgressionObjectiveKVP> objectiveTypesAndNumbersKVPs;  // head first
    ProgressionObjectiveKVP currentObjectiveTypeAndNumberKVP{0, ProgressionObjectiveType::licenseAvailable};
    ProgressionObjectiveKVP defaultKVP{-1, ProgressionObjectiveType::none};
    std::string currentProgressionObjectiveText;
    int availableItemIndex = -1;  // index in its level list of the last goal appended

    void ApplyLevelLists(const LevelUpTable& table);
    void ApplyTexts(const ObjectiveTexts& texts);

    // LevelUpCanvas::onLevelUpShow: appends this level's goals, rebuilds, announces.
    void OnLevelUp();
    // A purchase event: removes the head when it matches, rebuilds, announces.
    void AdvanceObjectiveByOne(int itemNumber, ProgressionObjectiveType progressionObjectiveType);
    // Removes the head whatever it is, rebuilds, announces.
    void AdvanceObjectiveByOne();
    // Announces the current goal to the objective line and the store alerts.
    void InvokeProgressionObjective();
    // Drops met heads; the first unmet head (or the default) becomes the current goal.
    void GetCurrentObjectiveText();
    static std::string GetFormattedMessage(const std::string& message, int index);
    // With newLicenses the index names entry index - 2 of newLicensesNames; outside the list
    // (a hand-edited save) the plain numbered text shows.
    std::string GetFormattedMessageLicense(const std::string& message, int index, bool newLicenses) const;
    static int GetCurrentCOCNumber();
    void SendDebug(const std::string& text) const;

    // Hands the queue to the save writer.
    void SaveQueue() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    // Whether the goal is already met by what the player owns.
    static bool IsMet(const ProgressionObjectiveKVP& goal);
};

// The type's enum name ("licenseAvailable" ... "none"); "none" for a value outside the enum.
const char* ProgressionObjectiveTypeName(ProgressionObjectiveType type);

}  // namespace garmora

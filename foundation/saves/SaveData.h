#pragma once
// The JSON save store: turns the managers' records into one file per kind in the data folder
// and back. It owns no game state. Writes go through the data folder's crash-safe write, so a
// failed save leaves the previous file whole. No operation raises: failures are logged as
// "SAVE-DATA : " lines and a missing, blank or unreadable file loads as an empty list or no record.
// A damaged file (unreadable, not JSON, of another shape, or with a record that cannot be taken)
// is moved aside as NAME.corrupt-<time> before anything writes that name again.
//
// Keyed lists travel as (key, record) pairs; furniture, storage furniture, decor and boxes come
// back sorted by key, progression objectives in file order.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/ListTexts.h"
#include "foundation/saves/BoxData.h"
#include "foundation/saves/DecorData.h"
#include "foundation/saves/DeliveryData.h"
#include "foundation/saves/FurnitureData.h"
#include "foundation/saves/StoreInteriorData.h"
#include "progression/licenses/LicenseData.h"
#include "progression/objectives/ProgressionObjectiveType.h"
#include "store_operation/customers/COCData.h"
#include "store_operation/day/DayEndStatsData.h"
#include "store_operation/day/DayTimeData.h"

namespace garmora {

template <class T>
using KeyedList = std::vector<std::pair<int, T>>;

// Removes every entry under the key.
template <class T>
void EraseKeyed(KeyedList<T>& list, int key) {
    std::erase_if(list, [key](const std::pair<int, T>& e) { return e.first == key; });
}
// The save lists' replace step: every entry under the key goes, then (key, value) is appended,
// so a refreshed record stands last.
template <class T>
void ReplaceKeyed(KeyedList<T>& list, int key, const T& value) {
    EraseKeyed(list, key);
    list.emplace_back(key, value);
}

class SaveData : public eng::SceneSingleton<SaveData> {
public:
    // Scene value: writes the store's optional diagnostic lines.
    bool isDebug = false;

    // File names in the data folder.
    static inline const std::string kFurnitureFile = "FurnitureSaveData.json";
    static inline const std::string kStorageFurnitureFile = "StorageFurnitureSaveData.json";
    static inline const std::string kDecorFile = "DecorSaveData.json";
    static inline const std::string kBoxesFile = "BoxesSaveData.json";
    static inline const std::string kDeliveryFile = "DeliveryData.json";
    static inline const std::string kStoreInteriorFile = "StoreInteriorData.json";
    static inline const std::string kDayTimeFile = "DayTimeData.json";
    static inline const std::string kDayEndStatsFile = "DayEndStatsData.json";
    static inline const std::string kCOCustomersFile = "COCData.json";
    static inline const std::string kProgressionObjectiveFile = "ProgressionObjectiveSaveData.json";
    // One of the save files above, or a licence file.
    static bool IsSaveFileName(const std::string& name);
    // "LicensesData_" + the licence number + ".json".
    static std::string LicenseFileName(int licenseNum);

    // ---- saves
    // Guarded: an empty list writes nothing and keeps the old file.
    void SaveIntoJsonFurniture(const KeyedList<FurnitureData>& list);
    void SaveIntoJsonStorageFurniture(const KeyedList<FurnitureData>& list);
    void SaveIntoJsonDecor(const KeyedList<DecorData>& list);
    // Immediate: written whatever the list holds (an empty list writes an empty array).
    void SaveIntoJsonFurnitureInstantly(const KeyedList<FurnitureData>& list);
    void SaveIntoJsonStorageFurnitureInstantly(const KeyedList<FurnitureData>& list);
    void SaveIntoJsonDecorInstantly(const KeyedList<DecorData>& list);
    void SaveIntoJsonBoxes(const KeyedList<BoxData>& list);
    void SaveIntoJsonProgressionObjective(const KeyedList<ProgressionObjectiveType>& list);
    void SaveIntoJsonCOCustomers(const std::vector<COCData>& list);
    void SaveIntoJsonDayTime(const DayTimeData& data);
    void SaveIntoJsonDeliveryData(const DeliveryData& data);
    // A missing record (null) writes nothing.
    void SaveIntoJsonDayEndStats(const DayEndStatsData* data);
    void SaveIntoJsonStoreInterior(const StoreInteriorData* data);
    void SaveIntoJsonLicense(const LicenseData* data);

    // ---- stock files written during play
    // The box, furniture, storage furniture and decor files are written a short time after they
    // change as well as when the app is left, so a crash loses seconds of stocking, not the day.
    // Their managers track them (TrackFile) and mark a change where a record changes
    // (MarkChanged); the frame at which the oldest unwritten change is kChangedFileDelay old
    // snapshots every marked file and hands them to the writer thread as one group write (the
    // texts are built there), so no file is written more than once per kChangedFileDelay by it
    // and a box and the rack an item went to are never on disk one old and one new. Any other
    // write of a tracked file, and every delivery save (a dropped box is in the box file), takes
    // the marked files with it in the same way. Nothing is done in a frame with no change marked.
    static constexpr float kChangedFileDelay = 2.f;
    // The file as it is to be written now (its text built later, on the writing thread); none
    // when nothing is to be written (a guarded list that is empty).
    // The records changed since the file's last snapshot, by key, when its manager marked each
    // one (`whole` when it did not: every record is compared).
    struct ChangedKeys {
        bool whole = true;
        std::unordered_set<int> keys;
    };
    using FileSnapshot = std::function<std::optional<eng::DataFolder::GroupFile>(const ChangedKeys&)>;
    // A later call for the same file replaces the snapshot.
    void TrackFile(const std::string& file, FileSnapshot snapshot);
    // A change to the file's list not said record by record: the next snapshot compares them all.
    void MarkChanged(const std::string& file);
    // A change to the record of `key` alone (added, changed or removed).
    void MarkChanged(const std::string& file, int key);
    // The list was replaced (a load): the next snapshot compares every record, no write is due.
    void CompareWholeList(const std::string& file);
    bool HasChangedFiles() const { return changedCount_ > 0; }
    // Writes every marked file now, in one group.
    void WriteChangedFiles();
    // Writes every tracked file now, in one group, marked or not (the day's end, a new day).
    void WriteTrackedFiles();
    // Snapshots of the lists. `texts` (kept by the caller, one per list) keeps the copy and the
    // record texts of the last snapshot, so a snapshot copies only the records changed since and
    // the writer builds only their texts (eng::json::ListTexts). All but the boxes give none for an
    // empty list, as their pause saves write none.
    template <class T>
    using ListTexts = std::optional<eng::json::ListTexts<std::pair<int, T>>>;
    static std::optional<eng::DataFolder::GroupFile> BoxesFileOf(const KeyedList<BoxData>& list,
                                                                 ListTexts<BoxData>& texts,
                                                                 const ChangedKeys* changed = nullptr);
    static std::optional<eng::DataFolder::GroupFile> FurnitureFileOf(const KeyedList<FurnitureData>& list,
                                                                     ListTexts<FurnitureData>& texts,
                                                                 const ChangedKeys* changed = nullptr);
    static std::optional<eng::DataFolder::GroupFile> StorageFurnitureFileOf(const KeyedList<FurnitureData>& list,
                                                                            ListTexts<FurnitureData>& texts,
                                                                 const ChangedKeys* changed = nullptr);
    static std::optional<eng::DataFolder::GroupFile> DecorFileOf(const KeyedList<DecorData>& list,
                                                                 ListTexts<DecorData>& texts,
                                                                 const ChangedKeys* changed = nullptr);

    // ---- loads
    KeyedList<FurnitureData> LoadFromJsonFurniture();
    KeyedList<FurnitureData> LoadFromJsonStorageFurniture();
    KeyedList<DecorData> LoadFromJsonDecor();
    KeyedList<BoxData> LoadFromJsonBoxes();
    KeyedList<ProgressionObjectiveType> LoadFromJsonProgressionObjective();
    // No list when the file is missing, blank, unreadable or holds no list.
    std::optional<std::vector<COCData>> GetCOCustomersFromJson();
    // A new record read over with the file's keys (absent keys keep the record's defaults);
    // no record when the file is missing, blank or unreadable.
    std::optional<DayTimeData> GetDayTimeDataFromJson();
    std::optional<DeliveryData> GetDeliveryDataFromJson();
    std::optional<DayEndStatsData> GetDayEndStatsDataFromJson();
    std::optional<StoreInteriorData> GetStoreInteriorDataFromJson();
    std::optional<LicenseData> GetLicenseDataFromJsonAt(int licenseNum);

    // ---- deletes (a missing file is no error)
    void DeleteFurnitureData();
    void DeleteStorageFurnitureData();
    void DeleteDecorData();
    void DeleteBoxesData();
    void DeleteDayTimeData();
    void DeleteCOCustomersData();
    void DeleteDayEndStatsData();
    void DeleteDeliveryData();
    void DeleteStoreInteriorData();
    void DeleteProgressionObjectiveData();
    void DeleteLicenseAt(int licenseNum);

    // One error-level line "SAVE-DATA : " + message.
    static void SendDebug(const std::string& message);
    // A save file whose text cannot be used: moved aside (NAME.corrupt-<time>) with one line
    // "Failed to parse " + label + ": " + why + where it went. A file that cannot be moved is
    // not written again in this run.
    void MoveDamagedAside(const std::string& file, std::string_view label, const std::string& why);

protected:
    // Writes the marked files once the oldest change is due.
    void Update() override;

private:
    struct TrackedFile {
        std::string name;
        FileSnapshot snapshot;
        bool changed = false;
        ChangedKeys keys;  // since the last snapshot
    };
    void Write(const std::string& kind, const std::string& file, const std::string& text, bool folderOnlyInLine);
    // Writes the group now: on the writer thread during play, at once when the app is leaving
    // (false when that failed; the failure is reported).
    bool WriteGroup(std::vector<eng::DataFolder::GroupFile> group);
    // Adds the snapshots of the marked files (all tracked ones with `all`) but `except` to the
    // group, clearing their marks.
    TrackedFile* Tracked(const std::string& file);
    void TakeTrackedFiles(std::vector<eng::DataFolder::GroupFile>& group, bool all, const std::string& except);
    bool IsTracked(const std::string& file) const;
    void Delete(const std::string& kind, const std::string& file);
    std::string PathText(const std::string& file) const;
    bool DayEndDebug() const;

    std::vector<TrackedFile> tracked_;
    int changedCount_ = 0;
    float dueAt_ = 0.f;  // real time at which the marked files are written
    std::set<std::string> keptInPlace_;  // damaged files that could not be moved aside
};

}  // namespace garmora

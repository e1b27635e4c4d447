#pragma once
// The JSON save store: turns the managers' records into one file per kind in the data folder
// and back. It owns no game state. Writes go through the data folder's crash-safe write, so a
// failed save leaves the previous file whole. No operation raises: failures are logged as
// "SAVE-DATA : " lines and a missing, blank or unreadable file loads as an empty list or no record.
//
// Keyed lists travel as (key, record) pairs; furniture, storage furniture, decor and boxes come
// back sorted by key, progression objectives in file order.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Singleton.h"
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

private:
    void Write(const std::string& kind, const std::string& file, const std::string& text, bool folderOnlyInLine);
    void Delete(const std::string& kind, const std::string& file);
    std::string PathText(const std::string& file) const;
    bool DayEndDebug() const;
};

}  // namespace garmora

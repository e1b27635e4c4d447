#pragma once
// The store's decor: the piece templates (and those offered on the catalogue's decor page), the
// pieces standing in the store and one save record per piece in a keyed list. The list is
// written to the decor save file a short time after it changes, on pause and at once after a
// sale; at scene start the saved
// pieces are rebuilt in key order.
//   start: the templates are listed and makeDecor is set.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/saves/DecorData.h"
#include "foundation/saves/TrackedSaveFile.h"

namespace garmora {

class Decor;

class DecorManager : public eng::Component {
public:
    std::vector<Decor*> allDecorPrefabs;        // by template index
    std::vector<Decor*> allDecorPrefabsInShop;  // the decor page, in page order
    std::vector<eng::Ref<Decor>> sessionDecorList;  // the decor placed in the store
    // One entry per piece, key = the record's myKey; a refreshed record stands last.
    std::vector<std::pair<int, DecorData>> decorDataListForSaving;
    // Makes a piece standing in the store from the template at an index (null when it cannot).
    std::function<Decor*(int templateIndex)> makeDecor;

    // Takes a snapshot of the piece's pose into its record and replaces the record in the list.
    void AssignDecorDataKVPValue(Decor* decor);
    // Removes every entry under the record's key, then appends (key, record).
    void PopulateRackDataListForSaving(const std::pair<int, DecorData>& decorDataKVP);
    void DeleteDecorFromSaveData(Decor* decor);
    // Guarded: an empty list writes nothing and the file keeps its last content.
    void SaveDecorData();
    // Written whatever the list holds (after a sale).
    void SaveDecorDataInstanly();
    void LoadDecorData();
    void InstDecorFromSaveFile();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    TrackedSaveFile saveFile_;
};

}  // namespace garmora

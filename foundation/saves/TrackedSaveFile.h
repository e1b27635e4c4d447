#pragma once
// A manager's hold on the save file of its record list, written a short time after it changes
// (SaveData::TrackFile): Track at start names the file and the list, MarkChanged goes where a
// record of the list changes (with the record's key, so only the marked records are compared
// at the next write), CompareWholeList where the list is replaced. Without a save store in the scene both do nothing.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/saves/SaveData.h"

namespace garmora {

class TrackedSaveFile {
public:
    // `of` turns the list into the file to write (SaveData::BoxesFileOf and the like).
    template <class Manager, class T>
    void Track(Manager* manager, const std::string& file, KeyedList<T> Manager::*list,
               std::optional<eng::DataFolder::GroupFile> (*of)(const KeyedList<T>&, SaveData::ListTexts<T>&,
                                                              const SaveData::ChangedKeys*)) {
        SaveData* store = SaveData::Instance();
        if (!store || !manager) return;
        store_ = store;
        file_ = file;
        eng::Ref<Manager> self(manager);
        auto texts = std::make_shared<SaveData::ListTexts<T>>();  // kept from one snapshot to the next
        store->TrackFile(file, [self, list, of, texts](const SaveData::ChangedKeys& changed)
                                  -> std::optional<eng::DataFolder::GroupFile> {
            Manager* m = self.Get();
            if (!m) return std::nullopt;
            return of(m->*list, *texts, &changed);
        });
    }
    void MarkChanged() const {
        if (SaveData* store = store_.Get()) store->MarkChanged(file_);
    }
    void MarkChanged(int key) const {
        if (SaveData* store = store_.Get()) store->MarkChanged(file_, key);
    }
    void CompareWholeList() const {
        if (SaveData* store = store_.Get()) store->CompareWholeList(file_);
    }

private:
    eng::Ref<SaveData> store_;
    std::string file_;
};

}  // namespace garmora

#pragma once
// A manager's hold on the save file of its record list, written a short time after it changes
// (SaveData::TrackFile): Track at start names the file and the list, MarkChanged goes where a
// record of the list changes. Without a save store in the scene both do nothing.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/saves/SaveData.h"

namespace garmora {

class TrackedSaveFile {
public:
    // `of` turns the list into the file to write (SaveData::BoxesFileOf and the like).
    template <class Manager, class List>
    void Track(Manager* manager, const std::string& file, List Manager::*list,
               std::optional<eng::DataFolder::GroupFile> (*of)(const List&, std::shared_ptr<List>&)) {
        SaveData* store = SaveData::Instance();
        if (!store || !manager) return;
        store_ = store;
        file_ = file;
        eng::Ref<Manager> self(manager);
        auto buffer = std::make_shared<std::shared_ptr<List>>();  // the copies' storage, reused
        store->TrackFile(file, [self, list, of, buffer]() -> std::optional<eng::DataFolder::GroupFile> {
            Manager* m = self.Get();
            if (!m) return std::nullopt;
            return of(m->*list, *buffer);
        });
    }
    void MarkChanged() const {
        if (SaveData* store = store_.Get()) store->MarkChanged(file_);
    }

private:
    eng::Ref<SaveData> store_;
    std::string file_;
};

}  // namespace garmora

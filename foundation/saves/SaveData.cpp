/*
 * Turns the game's state into JSON save files and back, through the engine's DataFolder. A save
 * builds its text and passes it to Write, which picks a group write, an immediate write on pause
 * or quit, or a background write. Stock files registered with TrackFile take a second path: they
 * are marked as changed during play, and Update writes the marked ones together once a delay has
 * passed. Loads move a damaged file aside; if that fails its name goes into keptInPlace_, which
 * the write paths check, so loading must come before saving for that protection to work.
 */
#include "foundation/saves/SaveData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <type_traits>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonListParts.h"
#include "foundation/saves/SaveWrappers.h"
#include "foundation/startup/ReferenceManager.h"
#include "progression/licenses/LicenseFile.h"
#include "store_operation/day/DayEndManager.h"

namespace garmora {

namespace {

bool IsBlank(std::string_view text) { return eng::IsBlankText(text); }

// Used for log lines, not for the files themselves.
template <class T>
std::string Number(T v) {
    // Default text form of a number: integers as digits, floats as the shortest round-trip text.
    if constexpr (std::is_floating_point_v<T>) {
        char buf[32];
        // A double is narrowed to float first, so 0.1 prints as "0.1". The shortest text of a
        // float fits easily in the buffer, which is why the error code is not checked.
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
        return std::string(buf, r.ptr);
    } else {
        return std::to_string(v);
    }
}

// Builds the wrapper of a keyed list, one pair per entry in list order.
template <class Wrapper, class Pair, class T>
Wrapper ToWrapper(const KeyedList<T>& list, std::vector<Pair> Wrapper::*field) {
    // The member pointer names the wrapper's list, so one template serves lists with different
    // names. Each pair is constructed from a key and a value, and entries keep the order of the
    // list.
    Wrapper w;
    (w.*field).reserve(list.size());
    for (const auto& [key, value] : list) (w.*field).emplace_back(key, value);
    return w;
}

// How a keyed list file reads back.
struct KeyedFile {
    // A reference, not a copy: the name must outlive the LoadKeyed call. The loaders here pass
    // SaveData's file-name constants.
    const std::string& file;
    const char* label;        // "FurnitureSaveData" in the lines
    const char* listField;    // the wrapper's list member
    const char* notFoundLine; // with isDebug, when the file is missing (null: none)
    bool sortByKey;
};

}  // namespace

namespace {
// Runs one save; any error is reported and goes no further.
template <class F>
void Guarded(const std::string& kind, F&& save) {
    // Write throws when an immediate write fails, and this is where that ends up. A background
    // write fails after this function has returned, so its error comes through the callback given
    // to the folder instead. A bare return inside the lambda leaves just that save.
    try {
        save();
    } catch (const std::exception& e) {
        SaveData::SendDebug("Error while saving " + kind + " JSON file: " + e.what());
    }
}
}  // namespace

// Accepts the fixed file names and the numbered licence files.
bool SaveData::IsSaveFileName(const std::string& name) {
    for (const std::string* f : {&kFurnitureFile, &kStorageFurnitureFile, &kDecorFile, &kBoxesFile, &kDeliveryFile,
                                 &kStoreInteriorFile, &kDayTimeFile, &kDayEndStatsFile, &kCOCustomersFile,
                                 &kProgressionObjectiveFile})
        if (name == *f) return true;
    const std::string prefix = "LicensesData_", suffix = ".json";
    // The length must be greater than prefix and suffix together (13 + 5 = 18), so
    // "LicensesData_.json" is refused and "LicensesData_3.json" (19) is accepted. What stands
    // between the two is not checked to be a number.
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The leading :: is needed: without it the name would find this member itself and the call would
// recurse without end.
std::string SaveData::LicenseFileName(int licenseNum) { return ::garmora::LicenseFileName(licenseNum); }

void SaveData::SendDebug(const std::string& message) { GM_ERROR("SAVE-DATA : ", message); }

std::string SaveData::PathText(const std::string& file) const { return engine().data().PathOf(file).string(); }

// Gives false if a link of the chain is missing, so the save and load methods can call it before
// the scene's managers exist.
bool SaveData::DayEndDebug() const {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs && refs->dayEndManager && refs->dayEndManager->debugLogs;
}

// Chooses how the text reaches the disk. Errors leave by three routes: an immediate single write
// throws to Guarded, a background write reports through its callback, and a group write is
// reported by WriteGroup. folderOnlyInLine changes just the wording of the debug line.
void SaveData::Write(const std::string& kind, const std::string& file, const std::string& text, bool folderOnlyInLine) {
    eng::DataFolder& folder = engine().data();
    // The damaged file is still under its own name, and writing now would destroy what could be
    // recovered from it.
    if (keptInPlace_.count(file)) {
        SendDebug("Not saving " + kind + " JSON file: " + file + " is damaged and could not be moved aside");
        return;
    }
    // The delivery file takes the group path even if it was never registered with TrackFile, so an
    // order and the stock it affects are written together.
    if (IsTracked(file) || file == kDeliveryFile) {
        // The marked stock files go with it, so the change that led here is on disk whole.
        auto shared = std::make_shared<const std::string>(text);
        // The text sits behind a shared pointer, so copying the callable does not copy a long
        // text.
        std::vector<eng::DataFolder::GroupFile> group{{file, [shared] { return *shared; }}};
        // This file is passed as the exception: its new text is already in the group, and taking
        // its snapshot too would put it there twice.
        TakeTrackedFiles(group, false, file);
        // The failure has been reported by then; returning keeps the "Saved" line from being
        // logged.
        if (!WriteGroup(std::move(group))) return;
    } else if (engine().applicationPaused() || engine().quitRequested()) {
        // During play the bytes go to the writer thread, so the frame does not wait for the disk;
        // on pause and quit the write is finished before the call returns.
        if (!folder.Write(file, text)) throw std::runtime_error(folder.lastError());
    } else {
        // kind is captured by value because the callback can run after this call has returned.
        folder.WriteInBackground(file, text, [kind](const std::string& error) {
            SendDebug("Error while saving " + kind + " JSON file: " + error);
        });
    }
    // After a background write this line means that the text was handed over, not that it is on
    // disk yet.
    if (isDebug)
        SendDebug("Saved " + kind + " JSON file to location: " +
                  (folderOnlyInLine ? folder.root().string() : folder.PathOf(file).string()));
}

namespace {
// A group write's failure names its file ("BoxesSaveData.json: write failed: ..."): the line is
// the one of that file's kind.
void ReportGroupFailure(const std::string& error) {
    // Rewrites a folder error in the words of a single save: "BoxesSaveData.json: write failed"
    // becomes "Error while saving Boxes JSON file: write failed".
    static const std::pair<const std::string*, const char*> kKinds[] = {
        {&SaveData::kFurnitureFile, "Furniture"}, {&SaveData::kStorageFurnitureFile, "Storage Furniture"},
        {&SaveData::kDecorFile, "Decor"},         {&SaveData::kBoxesFile, "Boxes"},
        {&SaveData::kDeliveryFile, "DeliveryData"}};
    // The file name must stand at the very start, followed by ": ". The + 2 then skips those two
    // characters, leaving the bare reason.
    for (const auto& [file, kind] : kKinds)
        if (error.rfind(*file + ": ", 0) == 0)
            return SaveData::SendDebug(std::string("Error while saving ") + kind + " JSON file: " +
                                       error.substr(file->size() + 2));
    // Reached when the error starts with none of the five names; the text is passed on whole.
    SaveData::SendDebug("Error while saving JSON files: " + error);
}
}  // namespace

// True means written, or handed to the background, or nothing to write. False comes back just from
// the immediate path on pause or quit, after the failure has been logged, so callers need not
// report it again.
bool SaveData::WriteGroup(std::vector<eng::DataFolder::GroupFile> group) {
    if (group.empty()) return true;
    eng::DataFolder& folder = engine().data();
    if (engine().applicationPaused() || engine().quitRequested()) {
        if (folder.WriteGroup(std::move(group))) return true;
        ReportGroupFailure(folder.lastError());
        return false;
    }
    folder.WriteGroupInBackground(std::move(group), ReportGroupFailure);
    return true;
}

// ---------------------------------------------------------------- stock files written during play

void SaveData::TrackFile(const std::string& file, FileSnapshot snapshot) {
    // Registering a name again replaces its snapshot function and keeps its changed mark and
    // collected keys, so a change waiting to be written is not lost.
    for (TrackedFile& t : tracked_)
        if (t.name == file) {
            t.snapshot = std::move(snapshot);
            return;
        }
    tracked_.push_back({file, std::move(snapshot), false, {}});
}

bool SaveData::IsTracked(const std::string& file) const {
    return std::any_of(tracked_.begin(), tracked_.end(), [&](const TrackedFile& t) { return t.name == file; });
}

SaveData::TrackedFile* SaveData::Tracked(const std::string& file) {
    for (TrackedFile& t : tracked_)
        if (t.name == file) return &t;
    return nullptr;
}

// Marks the file without saying which entries changed, so its next snapshot compares the whole
// list. A file that is not tracked is ignored.
void SaveData::MarkChanged(const std::string& file) {
    TrackedFile* t = Tracked(file);
    if (!t) return;
    // Set before the early return: the file may already be marked for a few keys, and that
    // narrower mark would miss this change.
    t->keys.whole = true;
    if (t->changed) return;
    t->changed = true;
    // The clock starts when the first file becomes changed. Later marks do not move dueAt_, so a
    // steady stream of changes cannot put the write off for ever.
    if (changedCount_++ == 0) dueAt_ = eng::Time::realtimeSinceStartup() + kChangedFileDelay;
}

// The narrow form: it collects keys, so the next snapshot compares the entries named. Use it when
// the caller knows which entry it altered; an unnamed change needs the form without a key.
void SaveData::MarkChanged(const std::string& file, int key) {
    TrackedFile* t = Tracked(file);
    if (!t) return;
    // Once the whole list is due for comparison, single keys add nothing.
    if (!t->keys.whole) t->keys.keys.insert(key);
    if (t->changed) return;
    t->changed = true;
    if (changedCount_++ == 0) dueAt_ = eng::Time::realtimeSinceStartup() + kChangedFileDelay;
}

// Widens the next snapshot without marking the file as changed, so it neither starts the clock nor
// causes a write by itself.
void SaveData::CompareWholeList(const std::string& file) {
    if (TrackedFile* t = Tracked(file)) t->keys.whole = true;
}

// Moves the marked files, or with all the unmarked ones too, into the group and clears their
// marks. The except file loses its mark as well, since its caller is writing it already.
void SaveData::TakeTrackedFiles(std::vector<eng::DataFolder::GroupFile>& group, bool all, const std::string& except) {
    for (TrackedFile& t : tracked_) {
        if (!t.changed && !all) continue;
        // changedCount_ must equal the number of files with changed set: Update and both
        // MarkChanged forms test it for zero. The decrement therefore goes with clearing the flag,
        // before the skips below.
        if (t.changed) --changedCount_;
        t.changed = false;
        // These files lose their mark but keep their keys. The excepted file needs that: its text
        // was made outside the snapshot, so the next snapshot still has to compare those entries.
        if (t.name == except || !t.snapshot || keptInPlace_.count(t.name)) continue;
        // The keys are forgotten only once a snapshot has taken them in.
        const ChangedKeys keys = std::exchange(t.keys, ChangedKeys{false, {}});
        // A snapshot may decline by returning nothing, as the furniture and decor ones do for an
        // empty list. The keys were already emptied by the exchange, so the whole flag stands in
        // for them.
        if (std::optional<eng::DataFolder::GroupFile> f = t.snapshot(keys)) group.push_back(std::move(*f));
        else t.keys.whole = true;  // nothing taken in (an empty list): compare all next time
    }
}

// Usually ends at the first test, so calling it each frame costs little. The deadline is measured
// in real time, not in scaled game time.
void SaveData::Update() {
    if (changedCount_ == 0) return;
    if (eng::Time::realtimeSinceStartup() < dueAt_) return;
    WriteChangedFiles();
}

// Puts the marked files into one group, so that related stock files, such as boxes and furniture,
// are not written from different moments.
void SaveData::WriteChangedFiles() {
    std::vector<eng::DataFolder::GroupFile> group;
    TakeTrackedFiles(group, false, {});
    WriteGroup(std::move(group));
}

// Also takes files nobody marked, so a full save does not depend on the marks being complete.
void SaveData::WriteTrackedFiles() {
    std::vector<eng::DataFolder::GroupFile> group;
    TakeTrackedFiles(group, true, {});
    WriteGroup(std::move(group));
}

namespace {
// A keyed list's file: the wrapper's text with the pairs' texts in its list.
template <class Wrapper, class Pair, class T>
eng::DataFolder::GroupFile FileOf(const std::string& file, const KeyedList<T>& list, SaveData::ListTexts<T>& texts,
                                  const SaveData::ChangedKeys* changed, std::vector<Pair> Wrapper::*) {
    // The helper is built on the first call and kept by the caller between snapshots. It holds the
    // texts of the entries, so those that have not changed need not be turned into text again.
    if (!texts) {
        const std::string empty = eng::json::ToText(Wrapper{});
        // Cuts the text of an empty wrapper inside its brackets: {"boxesDataList":[]} gives
        // {"boxesDataList":[ as the opening and ]} as the ending, with the pairs' texts placed
        // between. This depends on an empty list being written as "[]" with nothing in between.
        const std::size_t at = empty.find("[]");
        texts.emplace(
            empty.substr(0, at + 1), empty.substr(at + 1),
            [](const std::pair<int, T>& a, const std::pair<int, T>& b) {
                // Two entries count as unchanged if the key matches and the value would give the
                // same text. The last function passed below compares keys alone, which tells
                // whether two entries are the same item at all.
                return a.first == b.first && eng::json::SameText(a.second, b.second);
            },
            [](std::string& out, const std::pair<int, T>& e) { eng::json::Write(out, Pair(e.first, e.second)); },
            [](const std::pair<int, T>& a, const std::pair<int, T>& b) { return a.first == b.first; });
    }
    // With no key set, or with whole set, every entry is compared. Otherwise the predicate names
    // the entries that may differ: after MarkChanged(file, 7), it is true for key 7 and false for
    // key 8.
    if (!changed || changed->whole) return {file, texts->Snapshot(list)};
    return {file, texts->Snapshot(list, [changed](const std::pair<int, T>& e) { return changed->keys.count(e.first) > 0; })};
}
}  // namespace

// Unlike the three functions below, this one also produces a file for an empty list, so using up
// the last box is recorded.
std::optional<eng::DataFolder::GroupFile> SaveData::BoxesFileOf(const KeyedList<BoxData>& list,
                                                                ListTexts<BoxData>& texts,
                                                                const ChangedKeys* changed) {
    return FileOf(kBoxesFile, list, texts, changed, &BoxDataWrapper::boxesDataList);
}
std::optional<eng::DataFolder::GroupFile> SaveData::FurnitureFileOf(const KeyedList<FurnitureData>& list,
                                                                    ListTexts<FurnitureData>& texts,
                                                                const ChangedKeys* changed) {
    // No file for an empty list: the one on disk stays as it is, and TakeTrackedFiles asks for a
    // full comparison next time. The storage furniture and decor versions do the same.
    if (list.empty()) return std::nullopt;
    return FileOf(kFurnitureFile, list, texts, changed, &FurnitureDataWrapper::furnitureDataList);
}
std::optional<eng::DataFolder::GroupFile> SaveData::StorageFurnitureFileOf(const KeyedList<FurnitureData>& list,
                                                                           ListTexts<FurnitureData>& texts,
                                                                const ChangedKeys* changed) {
    if (list.empty()) return std::nullopt;
    return FileOf(kStorageFurnitureFile, list, texts, changed, &StorageFurnitureDataWrapper::furnitureDataList);
}
std::optional<eng::DataFolder::GroupFile> SaveData::DecorFileOf(const KeyedList<DecorData>& list,
                                                                ListTexts<DecorData>& texts,
                                                                const ChangedKeys* changed) {
    if (list.empty()) return std::nullopt;
    return FileOf(kDecorFile, list, texts, changed, &DecorDataWrapper::decorDataList);
}

// A missing file is no error and gives no line. Failure is logged regardless of isDebug, success
// just with it. Tracking is not touched: a file still marked as changed keeps its mark.
void SaveData::Delete(const std::string& kind, const std::string& file) {
    eng::DataFolder& folder = engine().data();
    if (!folder.Exists(file)) return;
    if (folder.Delete(file)) {
        if (isDebug) SendDebug("Deleted " + kind + " JSON file at location: " + folder.PathOf(file).string());
    } else {
        SendDebug("Could not delete " + kind + " JSON file at location: " + folder.PathOf(file).string());
    }
}

// ---------------------------------------------------------------- saves


void SaveData::SaveIntoJsonFurniture(const KeyedList<FurnitureData>& list) {
    // An empty list leaves the earlier file in place instead of emptying it. To clear the saved
    // furniture, use the immediate save below or DeleteFurnitureData.
    if (list.empty()) {
        if (isDebug) SendDebug("Furniture data list is null or empty. Aborting save.");
        return;
    }
    Guarded("Furniture", [&] {
        std::string text = eng::json::ToText(ToWrapper(list, &FurnitureDataWrapper::furnitureDataList));
        if (IsBlank(text)) return SendDebug("Serialized JSON data is empty. Aborting save.");
        Write("Furniture", kFurnitureFile, text, false);
    });
}

void SaveData::SaveIntoJsonStorageFurniture(const KeyedList<FurnitureData>& list) {
    if (list.empty()) {
        if (isDebug) SendDebug("Storage furniture data list is null or empty. Aborting save.");
        return;
    }
    Guarded("Storage Furniture", [&] {
        std::string text = eng::json::ToText(ToWrapper(list, &StorageFurnitureDataWrapper::furnitureDataList));
        if (IsBlank(text)) return SendDebug("Serialized JSON data is empty. Aborting save.");
        Write("Storage Furniture", kStorageFurnitureFile, text, false);
    });
}

void SaveData::SaveIntoJsonDecor(const KeyedList<DecorData>& list) {
    if (list.empty()) {
        if (isDebug) SendDebug("Decor data list is null or empty. Aborting save.");
        return;
    }
    Guarded("Decor", [&] {
        std::string text = eng::json::ToText(ToWrapper(list, &DecorDataWrapper::decorDataList));
        if (IsBlank(text)) return SendDebug("Serialized JSON data is empty. Aborting save.");
        Write("Decor", kDecorFile, text, false);
    });
}

// The immediate saves follow a sale, so a failure must not reach the sale: it is reported too.
void SaveData::SaveIntoJsonFurnitureInstantly(const KeyedList<FurnitureData>& list) {
    // There is no test for an empty list here, which is the difference from SaveIntoJsonFurniture:
    // after the last item is sold, the empty list must replace the file, or the item would return
    // on the next load. "Immediate" is about when it is called; Write still decides between
    // background and direct writing.
    Guarded("Furniture", [&] {
        Write("Furniture", kFurnitureFile, eng::json::ToText(ToWrapper(list, &FurnitureDataWrapper::furnitureDataList)),
              true);
    });
}

void SaveData::SaveIntoJsonStorageFurnitureInstantly(const KeyedList<FurnitureData>& list) {
    Guarded("Storage Furniture", [&] {
        Write("Storage Furniture", kStorageFurnitureFile,
              eng::json::ToText(ToWrapper(list, &StorageFurnitureDataWrapper::furnitureDataList)), true);
    });
}

void SaveData::SaveIntoJsonDecorInstantly(const KeyedList<DecorData>& list) {
    Guarded("Decor", [&] {
        Write("Decor", kDecorFile, eng::json::ToText(ToWrapper(list, &DecorDataWrapper::decorDataList)), true);
    });
}

// Empty lists are written too, matching BoxesFileOf.
void SaveData::SaveIntoJsonBoxes(const KeyedList<BoxData>& list) {
    Guarded("Boxes", [&] {
        Write("Boxes", kBoxesFile, eng::json::ToText(ToWrapper(list, &BoxDataWrapper::boxesDataList)), false);
    });
}

// Entries are written in list order, and the matching load does not sort them, so the order of the
// objectives survives a save and load.
void SaveData::SaveIntoJsonProgressionObjective(const KeyedList<ProgressionObjectiveType>& list) {
    Guarded("ProgressionObjective", [&] {
        Write("ProgressionObjective", kProgressionObjectiveFile,
              eng::json::ToText(ToWrapper(list, &ProgressionObjectiveWrapper::progressionObjectivesDataList)), false);
    });
}

// The customers' order in the list is kept in the file; it is their place in the line.
void SaveData::SaveIntoJsonCOCustomers(const std::vector<COCData>& list) {
    Guarded("COCustomers", [&] {
        COCDataListWrapper w;
        w.cocList = list;
        Write("COCustomers", kCOCustomersFile, eng::json::ToText(w), false);
    });
}

void SaveData::SaveIntoJsonDayTime(const DayTimeData& data) {
    Guarded("DayTime", [&] { Write("DayTime", kDayTimeFile, eng::json::ToText(data), false); });
}

// Write sends this one through the group path, together with the stock files marked at that
// moment.
void SaveData::SaveIntoJsonDeliveryData(const DeliveryData& data) {
    Guarded("DeliveryData", [&] { Write("DeliveryData", kDeliveryFile, eng::json::ToText(data), false); });
}

// Takes a pointer because there may be no record yet; null leaves the file on disk alone.
void SaveData::SaveIntoJsonDayEndStats(const DayEndStatsData* data) {
    if (!data) {
        if (isDebug) SendDebug("DayEndStatsData is null. Aborting save.");
        return;
    }
    Guarded("DayEndStats", [&] {
        std::string text = eng::json::ToText(*data);
        if (IsBlank(text)) return SendDebug("Serialized JSON data is empty. Aborting save.");
        Write("DayEndStats", kDayEndStatsFile, text, false);
        // These lines follow Write, so an immediate write that throws skips them.
        if (DayEndDebug()) {
            SendDebug("Day Served Customers | SAVED: " + Number(data->daysServedCustomers));
            SendDebug("Day Start Cash | SAVED: " + Number(data->daysStartCash));
            SendDebug("Day Supply Cash | SAVED : " + Number(data->supplyCash));
            SendDebug("Day Other Cost | SAVED: " + Number(data->otherCostsCash));
        }
    });
}

void SaveData::SaveIntoJsonStoreInterior(const StoreInteriorData* data) {
    if (!data) {
        if (isDebug) SendDebug("StoreInteriorData is null. Aborting save.");
        return;
    }
    Guarded("StoreInteriorData", [&] {
        std::string text = eng::json::ToText(*data);
        if (IsBlank(text)) return SendDebug("Serialized JSON data is empty. Aborting save.");
        Write("StoreInteriorData", kStoreInteriorFile, text, false);
    });
}

void SaveData::SaveIntoJsonLicense(const LicenseData* data) {
    if (!data) {
        if (isDebug) SendDebug("LicenseData is null. Aborting save.");
        return;
    }
    Guarded("License", [&] {
        std::string text = eng::json::ToText(*data);
        if (IsBlank(text)) return SendDebug("Serialized JSON data is empty. Aborting save.");
        // The file name comes from the record's own number, so two records with the same number
        // would share one file.
        Write("License", LicenseFileName(data->myLicenseNum), text, false);
    });
}

// ---------------------------------------------------------------- loads

void SaveData::MoveDamagedAside(const std::string& file, std::string_view label, const std::string& why) {
    // Gets a damaged file out of the way, so that the next save can use the name without
    // destroying the old content. The line is logged whether or not isDebug is set, since the
    // player's data is affected.
    eng::DataFolder& folder = engine().data();
    if (std::optional<std::string> aside = folder.MoveAside(file)) {
        SendDebug("Failed to parse " + std::string(label) + ": " + why + "; moved aside as " + *aside);
        return;
    }
    // Left where it is, it must not be written over either.
    keptInPlace_.insert(file);
    // lastError() still holds the reason the move failed, as no other folder call comes between.
    // From now on Write and TakeTrackedFiles pass over this file until the run ends.
    SendDebug("Failed to parse " + std::string(label) + ": " + why + "; " + folder.lastError() +
              ", so it is not saved again in this run");
}

namespace {

// Reads a keyed list file: missing, blank or list-less text gives an empty list. A file that
// cannot be read, is not JSON or is of another shape is moved aside and gives an empty list; one
// whose list holds records that cannot be taken (a wrong type, a number past its field's range,
// a key twice) is moved aside too and gives the records that read whole.
template <class Pair, class T>
KeyedList<T> LoadKeyed(SaveData& store, const KeyedFile& f, T Pair::*value) {
    // The template covers the five keyed files; the member pointer says which field of the pair
    // holds the value. Missing and blank files are left alone, as there is nothing in them to
    // keep.
    KeyedList<T> out;
    eng::DataFolder& folder = store.engine().data();
    if (!folder.Exists(f.file)) {
        if (store.isDebug && f.notFoundLine) SaveData::SendDebug(f.notFoundLine);
        return out;
    }
    const std::optional<eng::FileText> file = folder.ReadInPieces(f.file);
    if (!file) {
        store.MoveDamagedAside(f.file, f.label, "the file cannot be read");
        return out;
    }
    const std::string_view text = file->view();
    if (IsBlank(text)) {
        if (store.isDebug) SaveData::SendDebug(std::string(f.label) + " is empty. Returning an empty list.");
        return out;
    }
    // A long list is read in parts on the worker pool, cut where a pair record starts.
    static const std::string recordStart = "{\"" + std::string(Pair::GmJsonNames[0]) + "\":";
    std::string firstBad, why;
    // The lambda reads one record into the list it is given and notes the first problem in bad. As
    // parts may be read on different threads, it should use nothing but its arguments and the
    // captured member pointer.
    const eng::json::ListRead read = eng::json::ReadListFieldInParts(
        text, f.listField, recordStart,
        [value](eng::json::Reader& r, KeyedList<T>& items, std::string& bad) {
            // A stray value such as 5 in the list is skipped, so the reader stands at the next
            // record and the rest can still be read.
            if (r.Next() != eng::json::Reader::Kind::Object) {
                r.Skip();
                if (bad.empty() && !r.stopped()) bad = "a record is not an object";
                return;
            }
            Pair pair;
            eng::json::ReadRecord(r, pair);
            if (r.hasRecordError()) {
                // The error is taken even if an earlier one is already kept, so it does not stay
                // in the reader and condemn the next record too.
                std::string e = r.TakeRecordError();
                if (bad.empty()) bad = std::move(e);
                return;
            }
            items.emplace_back(pair.key, std::move(pair.*value));
        },
        out, firstBad, &why);
    switch (read) {
        case eng::json::ListRead::NotJson:
        // Returns a new empty list instead of out, so nothing read before the fault was found
        // slips through.
        case eng::json::ListRead::WrongShape: store.MoveDamagedAside(f.file, f.label, why); return {};
        case eng::json::ListRead::NoList:
            if (store.isDebug)
                SaveData::SendDebug(std::string(f.label) + " contains invalid data. Returning an empty list.");
            return {};
        case eng::json::ListRead::Read: break;
    }
    // The file is set aside for its bad records, yet the good ones are still returned: with one
    // bad record among ten, nine come back.
    if (!firstBad.empty()) store.MoveDamagedAside(f.file, f.label, firstBad);
    // Files are often in key order already, and the check then saves the sort. The stable sort
    // keeps entries with equal keys in file order.
    if (f.sortByKey && !std::is_sorted(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; }))
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Missing and Blank are kept apart because the callers log them differently. Unreadable has
// already been logged by MoveDamagedAside, so the callers add no line for it.
enum class ReadResult { Missing, Blank, Unreadable, Read };

// Reads a single-record file over a new record. A file that cannot be read, is not a JSON
// object or holds a value the record cannot take is moved aside (under label in its line).
template <class T>
ReadResult ReadRecord(SaveData& store, const std::string& file, std::string_view label, T& into) {
    eng::DataFolder& folder = store.engine().data();
    if (!folder.Exists(file)) return ReadResult::Missing;
    std::optional<std::string> text = folder.Read(file);
    // Set in advance for the case where Read returns nothing; FromText replaces it with its own
    // reason if the parsing fails. After such a failure into may be partly filled, so callers must
    // drop it.
    std::string error = "the file cannot be read";
    if (text && IsBlank(*text)) return ReadResult::Blank;
    if (text && eng::json::FromText(*text, into, &error)) return ReadResult::Read;
    store.MoveDamagedAside(file, label, error);
    return ReadResult::Unreadable;
}

}  // namespace

KeyedList<FurnitureData> SaveData::LoadFromJsonFurniture() {
    return LoadKeyed(*this,
                     {kFurnitureFile, "FurnitureSaveData", "furnitureDataList", "FurnitureSaveData not found.", true},
                     &FurnitureDataPair::furnitureDataValue);
}

KeyedList<FurnitureData> SaveData::LoadFromJsonStorageFurniture() {
    return LoadKeyed(*this,
                     {kStorageFurnitureFile, "StorageFurnitureSaveData", "furnitureDataList",
                      "StorageFurnitureSaveData not found.", true},
                     &StorageFurnitureDataPair::furnitureDataValue);
}

KeyedList<DecorData> SaveData::LoadFromJsonDecor() {
    return LoadKeyed(*this, {kDecorFile, "DecorSaveData", "decorDataList", "DecorSaveData.json not found.", true},
                     &DecorDataPair::decorDataValue);
}

// The null line means a missing boxes file is not logged even with isDebug.
KeyedList<BoxData> SaveData::LoadFromJsonBoxes() {
    return LoadKeyed(*this, {kBoxesFile, "BoxesSaveData", "boxesDataList", nullptr, true}, &BoxDataPair::boxDataValue);
}

// Sorting is off, so the objectives come back in the order in which they were saved.
KeyedList<ProgressionObjectiveType> SaveData::LoadFromJsonProgressionObjective() {
    return LoadKeyed(*this,
                     {kProgressionObjectiveFile, "ProgressionObjectiveSaveData", "progressionObjectivesDataList",
                      "ProgressionObjectiveSaveData.json not found.", false},
                     &ProgressionObjectivePair::ProgressionObjectiveValue);
}

// No value means there is nothing to restore: missing, blank, damaged or without the list. A
// readable file with an empty list is different, and returns a list with no customers.
std::optional<std::vector<COCData>> SaveData::GetCOCustomersFromJson() {
    eng::DataFolder& folder = engine().data();
    if (!folder.Exists(kCOCustomersFile)) return std::nullopt;
    std::optional<std::string> text = folder.Read(kCOCustomersFile);
    if (!text) {
        MoveDamagedAside(kCOCustomersFile, "COCData", "the file cannot be read");
        return std::nullopt;
    }
    if (IsBlank(*text)) {
        if (isDebug) SendDebug("COCData is empty. Returning no list.");
        return std::nullopt;
    }
    std::vector<COCData> list;
    std::string why, bad;
    const eng::json::ListRead read = eng::json::ReadListField(
        *text, "cocList",
        [&] {
            // Starts from nothing whenever a list begins, so records and errors of an earlier pass
            // are not mixed in.
            list.clear();
            bad.clear();
        },
        [&](eng::json::Reader& r) {
            list.emplace_back();
            eng::json::ReadRecord(r, list.back());
            // A record with an error stays in the list for the moment. That does no harm, because
            // the test on bad further down rejects the whole list.
            if (r.hasRecordError() && bad.empty()) bad = r.TakeRecordError();
        },
        &why);
    switch (read) {
        case eng::json::ListRead::NotJson:
        case eng::json::ListRead::WrongShape: MoveDamagedAside(kCOCustomersFile, "COCData", why); return std::nullopt;
        case eng::json::ListRead::NoList:
            if (isDebug) SendDebug("COCData contains invalid data. Returning no list.");
            return std::nullopt;
        case eng::json::ListRead::Read: break;
    }
    // The customers stand in a line: one that cannot be read leaves no line to restore.
    if (!bad.empty()) {
        MoveDamagedAside(kCOCustomersFile, "COCData", bad);
        return std::nullopt;
    }
    return list;
}

std::optional<DayTimeData> SaveData::GetDayTimeDataFromJson() {
    DayTimeData d;
    // The lines here follow the day-end manager's debug flag, not this object's isDebug. It is
    // read once, so one load logs consistently.
    const bool debug = DayEndDebug();
    switch (ReadRecord(*this, kDayTimeFile, "DayTimeData", d)) {
        case ReadResult::Missing:
            if (debug) SendDebug("DayTimeData.json does not exist at path: " + PathText(kDayTimeFile));
            return std::nullopt;
        case ReadResult::Blank:
            if (debug) SendDebug("DayTimeData.json exists but is empty.");
            return std::nullopt;
        case ReadResult::Unreadable: return std::nullopt;
        case ReadResult::Read: break;
    }
    if (debug) {
        SendDebug(std::string("Day Time Data: DayState: ") + DayStateName(d.dayState));
        SendDebug("Day Time Data: TimeOfDay: " + Number(d.timeOfDay));
    }
    return d;
}

std::optional<DeliveryData> SaveData::GetDeliveryDataFromJson() {
    DeliveryData d;
    switch (ReadRecord(*this, kDeliveryFile, "DeliveryData", d)) {
        case ReadResult::Missing:
            if (isDebug) SendDebug("DeliveryData.json does not exist at path: " + PathText(kDeliveryFile));
            return std::nullopt;
        case ReadResult::Blank:
            if (isDebug) SendDebug("DeliveryData.json exists but is empty.");
            return std::nullopt;
        case ReadResult::Unreadable: return std::nullopt;
        case ReadResult::Read: break;
    }
    // The order lists are parallel: lists of unequal lengths cannot say which order is which.
    const std::size_t n = d.boughtableIndices.size();
    // With three entries in boughtableIndices and two in isDecor, the third order could not be
    // told to be decor or not. The whole record is refused, not cut to the shorter length, and the
    // file is moved aside.
    if (d.boughtableLicenseNos.size() != n || d.boughtableBoxesQuantity.size() != n ||
        d.boughtableDeliveryTimes.size() != n || d.boughtableDeliveryCounts.size() != n || d.isFurniture.size() != n ||
        d.isStorageFurniture.size() != n || d.isDecor.size() != n) {
        MoveDamagedAside(kDeliveryFile, "DeliveryData", "its order lists have unequal lengths");
        return std::nullopt;
    }
    if (isDebug) {
        SendDebug("Delivery Data: deliveryCount" + Number(d.deliveryCount));
        SendDebug("Delivery Data: deliveryTime" + Number(d.deliveryTime));
    }
    return d;
}

// A missing file gives no line at all here; a blank one is logged with isDebug, while the loaded
// values follow the day-end debug flag.
std::optional<DayEndStatsData> SaveData::GetDayEndStatsDataFromJson() {
    DayEndStatsData d;
    switch (ReadRecord(*this, kDayEndStatsFile, "DayEndStatsData", d)) {
        case ReadResult::Missing: return std::nullopt;
        case ReadResult::Blank:
            if (isDebug) SendDebug("DayEndStatsData is empty. Returning no record.");
            return std::nullopt;
        case ReadResult::Unreadable: return std::nullopt;
        case ReadResult::Read: break;
    }
    if (DayEndDebug()) {
        SendDebug("Day Served Customers | LOADED: " + Number(d.daysServedCustomers));
        SendDebug("Day Start Cash | LOADED: " + Number(d.daysStartCash));
        SendDebug("Day Supply Cash | LOADED : " + Number(d.supplyCash));
        SendDebug("Day other Cost | LOADED: " + Number(d.otherCostsCash));
    }
    return d;
}

std::optional<StoreInteriorData> SaveData::GetStoreInteriorDataFromJson() {
    StoreInteriorData d;
    switch (ReadRecord(*this, kStoreInteriorFile, "StoreInteriorData", d)) {
        case ReadResult::Missing: return std::nullopt;
        case ReadResult::Blank:
            if (isDebug) SendDebug("StoreInteriorData is empty. Returning no record.");
            return std::nullopt;
        case ReadResult::Unreadable: return std::nullopt;
        case ReadResult::Read: break;
    }
    return d;
}

// Reading goes through LoadLicenseFile instead of ReadRecord above. An empty result is passed on
// as it is, and the debug line shows the number stored in the record, not the one asked for.
std::optional<LicenseData> SaveData::GetLicenseDataFromJsonAt(int licenseNum) {
    std::optional<LicenseData> d = LoadLicenseFile(engine().data(), licenseNum);
    if (d && isDebug) SendDebug("License Num: " + Number(d->myLicenseNum));
    return d;
}

// ---------------------------------------------------------------- deletes

void SaveData::DeleteFurnitureData() { Delete("Furniture", kFurnitureFile); }
// In these calls the first argument is just the word used in the log line; the file constant
// decides what is removed.
void SaveData::DeleteStorageFurnitureData() { Delete("Storage Furniture", kStorageFurnitureFile); }
void SaveData::DeleteDecorData() { Delete("Decor", kDecorFile); }
void SaveData::DeleteBoxesData() { Delete("Boxes", kBoxesFile); }
void SaveData::DeleteDayTimeData() { Delete("DayTime", kDayTimeFile); }
void SaveData::DeleteCOCustomersData() { Delete("COCustomers", kCOCustomersFile); }
void SaveData::DeleteDayEndStatsData() { Delete("DayEndStats", kDayEndStatsFile); }
void SaveData::DeleteDeliveryData() { Delete("DeliveryData", kDeliveryFile); }
void SaveData::DeleteStoreInteriorData() { Delete("StoreInteriorData", kStoreInteriorFile); }
void SaveData::DeleteProgressionObjectiveData() { Delete("ProgressionObjective", kProgressionObjectiveFile); }
// Builds the name with the same function as SaveIntoJsonLicense, so the number leads to the file
// that was saved under it.
void SaveData::DeleteLicenseAt(int licenseNum) { Delete("Licenses", LicenseFileName(licenseNum)); }

}  // namespace garmora

#pragma once
// One game per data folder. A game holds an exclusive lock (flock) on the file "garmora.lock" in
// its data folder for as long as it runs, taken before anything in the folder is read, swept or
// written; a second game started on the same folder finds it taken and stops without touching
// the folder. The lock belongs to the open file, so it goes with the process, a crashed one too;
// the file itself stays (removing it would let a third game lock a new file beside the held one).
//
// One owner per run of the game: the app takes it once and keeps it over the script's `restart`
// and `kill`, which boot the game again in the same process. Engines made by tests and
// benchmarks take none, so several of them can share a folder.
#include <filesystem>
#include <string>

namespace eng {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "garmora.lock";

    enum class State {
        Held,      // this run holds the folder
        InUse,     // another game holds it: this one must not start
        Unlocked,  // the lock cannot be taken (a folder that cannot be created or written); play goes on
    };

    // Creates the folder and the lock file when missing and tries the lock once, without waiting.
    // Held: the file holds this process's id, for the line another game prints.
    explicit DataFolderLock(const std::filesystem::path& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    State state() const { return state_; }
    // InUse: "the data folder DIR is in use by another game (process N)"; Unlocked: why the lock
    // could not be taken; Held: empty.
    const std::string& message() const { return message_; }

private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string message_;
};

}  // namespace eng

#pragma once
// The app's persistent data folder and the text files in it. A write replaces the file
// crash-safely: a temporary file in the same folder is written, flushed and renamed over the
// old one, so a crash or a failed write leaves the old file or the new one, never a torn one.
// Writes made during play can go to a writer thread (WriteInBackground) so the frame does not
// wait for the disk; they reach the disk in the order they were made, and every other operation
// of the folder first waits for them. A failed write is reported (SaveHealth). The frame does not
// wake the writer either (a wake is a system call that cost a frame 12 to 40 us): the writer looks
// at the queue every kWriterPoll while it has nothing to do, and is woken only by what waits for
// it (Flush, the folder's other operations, its end).
//
// A group write replaces several files as one: every new text is written and flushed to its own
// temporary file, then a commit list of the renames (".commit-pending") is put in place, then the
// renames run and the list goes. A crash before the list is in place leaves every old file; one
// after it is finished at the next start (RemoveStaleTemporaries renames what the list names
// first), so a reader never sees some files of a group new and others old.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/persist/TextFile.h"

namespace eng {

class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    ~DataFolder();

    // $XDG_DATA_HOME/garmora, else ~/.local/share/garmora.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& root() const { return root_; }
    // The path of a file in the folder. Names are plain file names: a name with a path
    // separator or ".." is refused (PathOf returns an empty path).
    std::filesystem::path PathOf(const std::string& name) const;
    static bool IsPlainName(const std::string& name);

    bool Exists(const std::string& name) const;
    std::optional<std::string> Read(const std::string& name) const;
    // Read for a long file read once (a save list at start): the same bytes, read in pieces on
    // the shared worker pool.
    std::optional<FileText> ReadInPieces(const std::string& name) const;
    // True once the new content is in place; on false the old file (if any) is untouched.
    bool Write(const std::string& name, const std::string& text);
    // Write for derived data the game builds again when it is missing (the navigation mesh): a
    // failure is only returned (lastError says why), never reported as progress that cannot be
    // saved.
    bool WriteDerived(const std::string& name, const std::string& text);
    // Queues a crash-safe replacement for the writer thread. A failure is reported when the queue
    // is next drained (the next queued write or Flush, on the calling thread): to onFailure with
    // the reason when given, else as a log line.
    using FailureHandler = std::function<void(const std::string& error)>;
    void WriteInBackground(const std::string& name, std::string text, FailureHandler onFailure = {});
    // WriteInBackground for derived data (see WriteDerived): a failure goes to onFailure alone.
    void WriteDerivedInBackground(const std::string& name, std::string text, FailureHandler onFailure);
    // Appends lines to a log the game plays on without (analytics), on the writer thread: a
    // failure goes to onFailure only and never counts as progress that could not be saved. A log
    // whose last line a crash cut short gets its line break first. When the log would grow past
    // rollAt bytes (0: never) it is first renamed rolledName, replacing the one before.
    void AppendLogInBackground(const std::string& name, std::string text, FailureHandler onFailure,
                               std::size_t rollAt = 0, const std::string& rolledName = {});
    // One file of a group write; its text is built by `build` on the thread that writes it (the
    // writer thread for a background group), so `build` must own everything it reads. Every build
    // handed to the folder runs once, in the order the writes were made, even in a group that
    // fails: all of a group's texts are built before any is written.
    struct GroupFile {
        std::string name;
        std::function<std::string()> build;
    };
    // Replaces the files of the group as one (see above), on the calling thread; true once all are
    // in place. On false every old file is untouched (lastError says which file failed and why).
    bool WriteGroup(std::vector<GroupFile> files);
    // Queues a group write for the writer thread; failures are reported as for WriteInBackground,
    // the reason naming the file.
    void WriteGroupInBackground(std::vector<GroupFile> files, FailureHandler onFailure = {});
    // The commit list of a group write in progress (hidden from List).
    static inline const std::string kCommitList = ".commit-pending";
    // Waits until every queued write is done; false when one of them failed.
    bool Flush();
    // Moves a file into a sub-folder of the data folder (created when missing).
    bool MoveInto(const std::string& name, const std::filesystem::path& folder);
    // Renames a file that cannot be read to "<name>.corrupt-<unix seconds>" (with "-n" added when
    // that name is taken), so that no later write of the name replaces it. The new name, or none
    // when the file could not be moved (lastError says why).
    std::optional<std::string> MoveAside(const std::string& name);
    // Finishes a group write a crash cut after its commit list was in place, then removes the
    // temporary files that writes killed half-way left behind; returns how many it removed.
    int RemoveStaleTemporaries();
    bool Delete(const std::string& name);
    // File names in the folder, sorted; temporary files of unfinished writes, the preference
    // store's side files and the game's lock file (DataFolderLock) left out.
    std::vector<std::string> List() const;
    const std::string& lastError() const { return lastError_; }

    // Testing aid: the next write fails after this many bytes reach the temporary file.
    void FailNextWriteAfter(std::size_t bytes) { failAfter_ = bytes; }

private:
    bool EnsureRoot(std::string& error);
    bool WriteNow(const std::string& name, const std::string& text, bool reportFailure);
    bool AppendFile(const std::string& name, const std::string& text, std::size_t rollAt,
                    const std::string& rolledName, std::string& error);
    bool WriteFile(const std::string& name, const std::string& text, std::optional<std::size_t> failAfter,
                   std::string& error);
    // The new text in a flushed temporary file beside the target; its path, or empty on failure.
    std::string WriteTemporary(const std::string& name, const std::string& text, std::optional<std::size_t> failAfter,
                               std::string& error);
    bool WriteGroupFiles(std::vector<GroupFile>& files, std::optional<std::size_t> failAfter, std::string& error);
    void FinishPendingGroup();
    void SyncRoot();
    void WriterLoop();
    void WaitIdle() const;
    void ReportBackgroundErrors();

    std::filesystem::path root_;
    std::optional<std::size_t> failAfter_;
    std::string lastError_;

    static constexpr std::chrono::milliseconds kWriterPoll{20};

    mutable std::mutex mutex_;
    mutable std::condition_variable wake_, idle_;
    struct Queued {
        std::string name, text;
        std::optional<std::size_t> failAfter;
        FailureHandler onFailure;
        std::string error;
        std::vector<GroupFile> group;  // a group write when not empty (name and text unused)
        bool log = false;              // AppendLogInBackground: a failure is not a failed save
        bool derived = false;          // WriteDerivedInBackground: nor is it here
        std::size_t rollAt = 0;
        std::string rolledName;
    };
    std::deque<Queued> queue_;
    std::vector<Queued> backgroundErrors_;
    bool writing_ = false, stop_ = false;
    std::thread writer_;
};

}  // namespace eng

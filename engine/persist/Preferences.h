#pragma once
// The preference store: ints, floats and strings by key, kept in memory and written to an
// SQLite database in the data folder by Save. Values set but not saved are lost if the app dies,
// as on the phone. Reading a key with another type than it was written with gives the default.
// Values are always read from memory.
//
// Save hands the keys changed since the last save to the store's writer thread, which commits
// them in the order they were handed off, each hand-off in one transaction (hand-offs still queued
// when the writer comes to them go into one), so the caller never waits for SQLite. The database
// runs in WAL mode with synchronous=NORMAL, so a commit does not wait for the disk: a killed process
// loses only what the writer had not yet committed (a few milliseconds of saves), and a power cut
// at most the last commits. A Transaction groups the saves of one change (cash with its counters)
// into one hand-off. Flush waits for the writer; the destructor, a pause and quitting drain it.
//
// Opening: a store locked by another process is waited for (lockWait); one that stays locked, or
// cannot be read, throws PreferencesUnavailable and touches nothing. Only a file that is not a
// database or fails its integrity check is moved aside, into the folder's "corrupt-<time>/".
// A store that reads but cannot be written is kept read-only: every failed save is reported
// once (SaveHealth) and play goes on. After the open the connection belongs to the writer: lock
// waits (playLockWait) and failed commits happen there, and the failure is reported on the owner's
// thread when it next looks (PollWriter, each frame, Save, Flush); a failed commit's changes stay
// queued and go again with the next Save.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PreferencesUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Preferences {
public:
    using Value = std::variant<int, float, std::string>;

    // How the store started: kept, or a first run for one of these reasons.
    enum class Start { Existing, Created, Empty, NoTable, MovedAside };

    struct Options {
        std::chrono::milliseconds lockWait{10000};  // at open: how long another process's lock is waited for
        std::chrono::milliseconds playLockWait{1000};  // later commits
    };

    explicit Preferences(std::filesystem::path file);
    Preferences(std::filesystem::path file, Options options);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int v);
    // A value that is infinite or not a number is refused (logged); the key keeps its value.
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Hands every change since the last save to the writer; inside a Transaction the hand-off
    // waits for its end. False when the store cannot be written or the last commit the owner knows
    // of failed (reported once per store; its changes go again with this hand-off). Flush gives the
    // outcome of this save itself.
    bool Save();
    // Waits until the writer has committed everything handed off; true when it all is, false when
    // a commit failed (reported as above) or the store cannot be written. Changes not saved stay.
    bool Flush();
    // As when the process is killed: what was handed off is committed first (the writer is
    // drained), the changes not saved are dropped and nothing is committed any more.
    void Abandon();
    // Reports on this thread what the writer found since the last look: a failed commit (once,
    // as a failed save), a commit that succeeded again (saveError clears). Cheap when nothing came.
    void PollWriter();

    // Groups the saves made while it lives into one commit at its end. Nests.
    class Transaction {
    public:
        explicit Transaction(Preferences& p);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Preferences& p_;
    };

    const std::map<std::string, Value>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    // Changes not yet handed to the writer.
    bool dirty() const { return !pending_.empty() || clearAll_; }
    Start start() const { return start_; }
    // The aside folder of this start ("corrupt-<time>/" beside the store), created on first use;
    // empty when it cannot be created.
    std::filesystem::path AsideFolder();
    bool readOnly() const { return readOnly_; }
    // Keys whose stored number did not fit their type (an int past its range, a float that is not
    // finite): they were not loaded (one log line each), so the owner can give them a safe value.
    const std::vector<std::string>& refusedKeys() const { return refused_; }
    // The reason of the last failed commit (empty after a successful one), as of the last look at
    // the writer.
    const std::string& saveError() const { return saveError_; }

private:
    // Changes handed to the writer: a clear of every key first when clearAll, then the keys.
    struct Batch {
        bool clearAll = false;
        std::map<std::string, std::optional<Value>> changes;  // nullopt: deleted
        // This batch followed by `later`, as one.
        void Append(Batch&& later);
    };

    void OpenExisting();
    void Create();
    bool Configure(std::string& why);
    enum class LoadResult { Ok, NoTable, Busy, NotADatabase, Failed };
    LoadResult Load(std::string& why);
    void MoveAside(const std::string& why);
    bool Commit(const Batch& batch, std::string& why);  // on the writer
    void Close();
    void ReportSaveFailure(const std::string& why);
    void HandOff();
    void WriterLoop();
    void Drain();
    void StopWriter();

    std::filesystem::path file_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::map<std::string, Value> values_;
    std::map<std::string, std::optional<Value>> pending_;  // nullopt: deleted
    bool clearAll_ = false;
    int depth_ = 0;
    bool saveWanted_ = false;
    bool readOnly_ = false;
    bool reported_ = false;
    bool abandoned_ = false;
    bool failing_ = false;  // the last commit known on the owner's thread failed, or no commit can be made
    Start start_ = Start::Existing;
    std::filesystem::path aside_;
    std::string saveError_;
    std::vector<std::string> refused_;

    // Shared with the writer, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Batch> queued_;  // handed off and not yet taken, or a failed batch kept for the next save
    bool runnable_ = false;        // queued_ is to be committed (false: a failed batch waiting for a save)
    bool writing_ = false, waiting_ = false, stop_ = false;
    std::string writerError_;          // the last failure the owner has not seen
    std::optional<bool> writerOutcome_;  // the last commit's outcome the owner has not seen
    std::atomic<bool> writerNews_{false};
    std::thread writer_;
};

// Game code's short form: the current engine's preference store.
Preferences& Prefs();

}  // namespace eng

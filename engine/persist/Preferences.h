#pragma once
// The preference store: ints, floats and strings by key, kept in memory and written to an
// SQLite database in the data folder by Save. Values set but not saved are lost if the app dies,
// as on the phone. Reading a key with another type than it was written with gives the default.
//
// Save commits only the keys changed since the last commit, in one transaction; the database runs
// in WAL mode with synchronous=NORMAL, so a commit does not wait for the disk, a killed process
// loses nothing committed and a power cut loses at most the last commits. A Transaction groups
// the saves of one change (cash with its counters) into one commit.
//
// Opening: a store locked by another process is waited for (lockWait); one that stays locked, or
// cannot be read, throws PreferencesUnavailable and touches nothing. Only a file that is not a
// database or fails its integrity check is moved aside, into the folder's "corrupt-<time>/".
// A store that reads but cannot be written is kept read-only: every failed save is reported
// once (SaveHealth) and play goes on.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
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
    // Commits every change since the last commit; inside a Transaction the commit waits for its
    // end. False when it could not (reported once per store; the changes stay pending).
    bool Save();
    // As when the process is killed: the changes not yet committed are dropped and nothing is
    // committed any more.
    void Abandon();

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
    bool dirty() const { return !pending_.empty() || clearAll_; }
    Start start() const { return start_; }
    // The aside folder of this start ("corrupt-<time>/" beside the store), created on first use;
    // empty when it cannot be created.
    std::filesystem::path AsideFolder();
    bool readOnly() const { return readOnly_; }
    // Keys whose stored number did not fit their type (an int past its range, a float that is not
    // finite): they were not loaded (one log line each), so the owner can give them a safe value.
    const std::vector<std::string>& refusedKeys() const { return refused_; }
    // The reason of the last failed commit (empty after a successful one).
    const std::string& saveError() const { return saveError_; }

private:
    void OpenExisting();
    void Create();
    bool Configure(std::string& why);
    enum class LoadResult { Ok, NoTable, Busy, NotADatabase, Failed };
    LoadResult Load(std::string& why);
    void MoveAside(const std::string& why);
    bool Commit();
    void Close();
    void ReportSaveFailure(const std::string& why);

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
    Start start_ = Start::Existing;
    std::filesystem::path aside_;
    std::string saveError_;
    std::vector<std::string> refused_;
};

// Game code's short form: the current engine's preference store.
Preferences& Prefs();

}  // namespace eng

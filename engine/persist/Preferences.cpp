/*
 * Keeps preferences in a map in memory, backed by one SQLite table of key, type and value.
 * Construction checks and loads the store, or moves a damaged one aside and creates another,
 * before the writer thread starts. Setters change the map at once and note the change in a pending
 * batch; Save hands that batch to the writer, which commits it as one transaction. A failed batch
 * returns to the queue for the next save. The mutex guards the queue and the writer's results,
 * while the map and the pending changes stay on the calling side.
 */
#include "engine/persist/Preferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/SaveHealth.h"
#include "engine/persist/WriterThread.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
// These numbers are stored in the type column, so changing one makes existing rows load as another
// type or be skipped.
constexpr int kInt = 0, kFloat = 1, kString = 2;
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Owns a prepared statement for one scope. A failed prepare leaves s null, which callers test
// before stepping; finalizing null does nothing.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
};

// SQLite keeps the primary code in the low byte and details above it: SQLITE_BUSY_SNAPSHOT is 517,
// and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool IsDamaged(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}
}  // namespace

Preferences& Prefs() { return Engine::Current().prefs(); }

Preferences::Preferences(fs::path file) : Preferences(std::move(file), Options{}) {}

Preferences::Preferences(fs::path file, Options options) : file_(std::move(file)), options_(options) {
    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            // With no folder the constructor returns without a database: values still work in
            // memory, and a Save with changes fails with this error.
            start_ = Start::Created;
            ReportSaveFailure("the data folder " + folder.string() + " cannot be created: " + ec.message());
            return;
        }
    }
    if (fs::exists(file_, ec)) OpenExisting();
    else Create();
    // Opening waited up to lockWait for another process; from here on a commit waits up to
    // playLockWait.
    if (db_) sqlite3_busy_timeout(db_, static_cast<int>(options_.playLockWait.count()));
}

Preferences::~Preferences() {
    // The order matters: the writer uses the database until it is joined, its last outcome is then
    // reported, and only after that can the handle close. Changes not passed to Save are not
    // written.
    StopWriter();
    PollWriter();
    Close();
}

void Preferences::Close() {
    // Statements go first because sqlite3_close refuses to close while one is open. The nulls make
    // a second Close harmless and let Commit prepare again.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Preferences::Configure(std::string& why) {
    sqlite3_busy_timeout(db_, static_cast<int>(options_.lockWait.count()));
    // Changing the journal mode can write to the file, so a read-only store keeps the mode it has.
    if (readOnly_) return true;
    // WAL: a commit appends to the log without waiting for the disk; a checkpoint moves it into the
    // database now and then. A killed process loses nothing committed.
    char* err = nullptr;
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        why = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Ends in one of three ways: the store is loaded, a damaged one is replaced through MoveAside, or
// PreferencesUnavailable is thrown. A lock or a missing permission throws and does not count as
// damage, so a good file is not set aside for it.
void Preferences::OpenExisting() {
    const std::string name = file_.string();
    if (::access(file_.c_str(), R_OK) != 0)
        throw PreferencesUnavailable(name + " cannot be read (" + std::strerror(errno) +
                                     "); not starting, nothing was changed");
    readOnly_ = ::access(file_.c_str(), W_OK) != 0;
    std::error_code ec;
    // Measured before SQLite opens the file, since turning on WAL can write to an empty one. It
    // later tells a zero-byte file from a database without the table.
    const bool empty = fs::file_size(file_, ec) == 0 && !ec;

    const int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and the message belongs to it,
        // so the text is copied before Close.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        throw PreferencesUnavailable(name + " cannot be opened (" + why + "); not starting, nothing was changed");
    }
    auto locked = [&] {
        Close();
        char waited[32];
        // The wait is in milliseconds and %g drops trailing zeros: 2500 prints as 2.5 and 3000 as
        // 3.
        std::snprintf(waited, sizeof waited, "%g", static_cast<double>(options_.lockWait.count()) / 1000.0);
        return PreferencesUnavailable(name + " is locked by another process (waited " + waited +
                                      " s); not starting, nothing was changed");
    };
    sqlite3_busy_timeout(db_, static_cast<int>(options_.lockWait.count()));
    if (!readOnly_) {
        // Take the write lock once: another process holding the store makes us wait here, not later.
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (IsBusy(rc)) throw locked();
        if (IsDamaged(rc)) return MoveAside(sqlite3_errmsg(db_));
        if (rc != SQLITE_OK) {
            std::string why = sqlite3_errmsg(db_);
            Close();
            throw PreferencesUnavailable(name + " cannot be opened for writing (" + why +
                                         "); not starting, nothing was changed");
        }
        // Nothing was written; this only releases the lock the probe took.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    std::string why;
    if (!Configure(why)) {
        if (IsDamaged(sqlite3_errcode(db_))) return MoveAside(why);
        if (IsBusy(sqlite3_errcode(db_))) throw locked();
        // A folder we cannot write the log into: read the store, report the saves that fail.
        GM_WARN("preferences: ", name, " cannot use its write-ahead log (", why, ")");
    }
    // Damage is noted inside the block and acted on after it, so the check's statement is
    // finalized before MoveAside closes the database.
    std::string damage;
    {
        Stmt check(db_, "PRAGMA quick_check");
        int rc = check.s ? sqlite3_step(check.s) : sqlite3_errcode(db_);
        if (IsBusy(rc)) throw locked();
        if (IsDamaged(rc) || IsDamaged(sqlite3_errcode(db_))) {
            damage = sqlite3_errmsg(db_);
        } else if (rc == SQLITE_ROW) {
            // A sound database gives the single row "ok"; otherwise the first row already
            // describes a problem, so one step is enough.
            const unsigned char* r = sqlite3_column_text(check.s, 0);
            std::string result = r ? reinterpret_cast<const char*>(r) : "";
            if (result != "ok") damage = "integrity check: " + result.substr(0, 80);
        }
    }
    if (!damage.empty()) return MoveAside(damage);
    switch (Load(why)) {
        case LoadResult::Ok: break;
        case LoadResult::Busy: throw locked();
        case LoadResult::NotADatabase: return MoveAside(why);
        case LoadResult::NoTable:
            // The start goes on with no values. The table is created now because Commit expects it
            // to exist.
            start_ = empty ? Start::Empty : Start::NoTable;
            GM_WARN("preferences: ", name, empty ? " is empty" : " has no preference table",
                    "; starting as a first run");
            if (!readOnly_ &&
                sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                             nullptr, nullptr, nullptr) != SQLITE_OK)
                ReportSaveFailure(sqlite3_errmsg(db_));
            break;
        case LoadResult::Failed:
            Close();
            throw PreferencesUnavailable(name + " cannot be read (" + why + "); not starting, nothing was changed");
    }
    // Reading still works, so the start continues, but the user hears of it now and not at the
    // first Save.
    if (readOnly_) ReportSaveFailure(name + " is read-only");
}

// Serves both a missing file and the one MoveAside took away. start_ changes only while it is
// still Existing, so MovedAside survives. A failure leaves no open database and does not throw.
void Preferences::Create() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        if (start_ == Start::Existing) start_ = Start::Created;
        ReportSaveFailure(file_.string() + " cannot be created: " + why);
        return;
    }
    std::string why;
    if (!Configure(why) ||
        sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        // An empty reason means Configure succeeded and creating the table failed, so the text
        // comes from the connection.
        if (why.empty()) why = sqlite3_errmsg(db_);
        Close();
        if (start_ == Start::Existing) start_ = Start::Created;
        ReportSaveFailure(file_.string() + " cannot be created: " + why);
        return;
    }
    if (start_ == Start::Existing) start_ = Start::Created;
}

// Replaces the map with the table's rows. A number that does not fit its type is left out and its
// key noted in refused_; the row itself stays in the database. Any result but Ok may leave the map
// empty or partly filled.
Preferences::LoadResult Preferences::Load(std::string& why) {
    values_.clear();
    refused_.clear();
    {
        Stmt table(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
        int rc = table.s ? sqlite3_step(table.s) : sqlite3_errcode(db_);
        if (IsBusy(rc)) return LoadResult::Busy;
        if (IsDamaged(rc) || (!table.s && IsDamaged(sqlite3_errcode(db_)))) {
            why = sqlite3_errmsg(db_);
            return LoadResult::NotADatabase;
        }
        // No row means the query worked and the table is absent, which is a first run and not a
        // failure.
        if (rc == SQLITE_DONE) return LoadResult::NoTable;
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(db_);
            return LoadResult::Failed;
        }
    }
    Stmt st(db_, "SELECT key, type, value FROM prefs");
    if (!st.s) {
        why = sqlite3_errmsg(db_);
        return IsDamaged(sqlite3_errcode(db_)) ? LoadResult::NotADatabase : LoadResult::Failed;
    }
    auto refuse = [&](const std::string& key, const std::string& what) {
        GM_WARN("preferences: \"", key, "\" holds ", what, "; it is not loaded");
        refused_.push_back(key);
    };
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.s, 0);
        if (!k) continue;
        // The length comes from SQLite, so a key with a zero byte inside is kept whole.
        std::string key(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(st.s, 0)));
        // SQLite reads NULL as 0, which would pass for a stored number, so it is told apart first.
        const bool null = sqlite3_column_type(st.s, 2) == SQLITE_NULL;
        switch (sqlite3_column_int(st.s, 1)) {
            case kInt: {
                // Read as 64 bits so that 2147483648 is refused instead of wrapping to
                // -2147483648.
                const sqlite3_int64 v = sqlite3_column_int64(st.s, 2);
                if (null) refuse(key, "no number");
                else if (v < INT_MIN || v > INT_MAX) refuse(key, std::to_string(v) + ", outside the range of an int");
                else values_[key] = static_cast<int>(v);
                break;
            }
            case kFloat: {
                const double v = sqlite3_column_double(st.s, 2);
                // A double such as 1e39 is finite but above FLT_MAX (about 3.4e38), so it has no
                // finite float value.
                if (null) refuse(key, "no number");
                else if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
                    char text[32];
                    std::snprintf(text, sizeof text, "%g", v);
                    refuse(key, std::string(text) + ", outside the range of a float");
                } else {
                    values_[key] = static_cast<float>(v);
                }
                break;
            }
            case kString: {
                const unsigned char* v = sqlite3_column_text(st.s, 2);
                // Unlike the numbers, a NULL text is accepted and loads as an empty string.
                values_[key] = v ? std::string(reinterpret_cast<const char*>(v),
                                               static_cast<std::size_t>(sqlite3_column_bytes(st.s, 2)))
                                 : std::string();
                break;
            }
            default: break;  // a row of an unknown type is skipped
        }
    }
    if (rc == SQLITE_DONE) return LoadResult::Ok;
    why = sqlite3_errmsg(db_);
    if (IsBusy(rc)) return LoadResult::Busy;
    return IsDamaged(rc) ? LoadResult::NotADatabase : LoadResult::Failed;
}

fs::path Preferences::AsideFolder() {
    // The folder is remembered, so a later move from the same object goes to the same place.
    if (!aside_.empty()) return aside_;
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const fs::path folder = file_.parent_path();
    for (int n = 0; n < 1000; ++n) {
        fs::path candidate =
            folder / ("corrupt-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : std::string()));
        std::error_code ec;
        // For a folder that exists, create_directory returns false without an error, so the next
        // name is tried: corrupt-100, then corrupt-100-1. A real error ends the search, and the
        // empty path tells the caller.
        if (fs::create_directory(candidate, ec)) return aside_ = candidate;
        if (ec) break;
    }
    return {};
}

// The database is renamed first, so a failure there throws with nothing moved. Its side files
// follow, because SQLite could take an old log for that of the new database with the same name.
void Preferences::MoveAside(const std::string& why) {
    Close();
    // The replacement is a new file, so the old one's permissions no longer count.
    readOnly_ = false;
    const fs::path aside = AsideFolder();
    std::error_code ec;
    if (!aside.empty()) fs::rename(file_, aside / file_.filename(), ec);
    if (aside.empty() || ec)
        throw PreferencesUnavailable(file_.string() + " is damaged (" + why + ") and cannot be moved aside" +
                                     (ec ? " (" + ec.message() + ")" : std::string()) +
                                     "; not starting, nothing was changed");
    for (const char* suffix : kSideFiles) {
        const fs::path side = WithSuffix(file_, suffix);
        if (fs::exists(side, ec)) fs::rename(side, aside / side.filename(), ec);
    }
    GM_ERROR("preferences: ", file_.string(), " is damaged (", why, "); moved aside to ",
             aside.filename().string(), "/, starting with fresh preferences");
    // Load may have read some rows before it met the damage.
    values_.clear();
    start_ = Start::MovedAside;
    Create();
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Types are not converted: a key holding a float gives the fallback here, as a missing one
    // does.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}
float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}
std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}
void Preferences::SetInt(const std::string& key, int v) {
    // The map answers reads at once, while pending_ holds one entry per key: setting 1 and then 2
    // before a Save writes only 2.
    values_[key] = v;
    pending_[key] = Value(v);
}
void Preferences::SetFloat(const std::string& key, float v) {
    // The key keeps its earlier value, and nothing becomes pending.
    if (!std::isfinite(v)) {
        GM_WARN("preferences: refused to set \"", key, "\" to a value that is not a finite number");
        return;
    }
    values_[key] = v;
    pending_[key] = Value(v);
}
void Preferences::SetString(const std::string& key, const std::string& v) {
    values_[key] = v;
    pending_[key] = Value(v);
}
bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void Preferences::DeleteKey(const std::string& key) {
    // An empty optional tells Commit to delete the row. A key the map does not hold leaves no
    // pending change.
    if (values_.erase(key)) pending_[key] = std::nullopt;
}
void Preferences::DeleteAll() {
    values_.clear();
    // Earlier changes are pointless once the table is cleared. Later ones are kept, since Commit
    // clears before it writes.
    pending_.clear();
    clearAll_ = true;
}

// Delays saves and does not undo changes. Scopes may nest; a Save called inside only sets
// saveWanted_, and the outermost scope then saves once.
Preferences::Transaction::Transaction(Preferences& p) : p_(p) { ++p_.depth_; }
Preferences::Transaction::~Transaction() {
    if (--p_.depth_ == 0 && p_.saveWanted_) p_.Save();
}

// Merges a newer batch over this one, the newer value winning: {a:1, b:2} with {b:3} gives {a:1,
// b:3}. A newer clear drops all earlier changes.
void Preferences::Batch::Append(Batch&& later) {
    if (later.clearAll) {
        clearAll = true;
        changes.clear();
    }
    while (!later.changes.empty()) {
        auto node = later.changes.extract(later.changes.begin());
        auto result = changes.insert(std::move(node));
        // When the key exists, insert gives the node back, so its value is moved over the old one.
        if (!result.inserted) result.position->second = std::move(result.node.mapped());
    }
}

void Preferences::Abandon() {
    if (abandoned_) return;
    pending_.clear();
    clearAll_ = false;
    StopWriter();  // what was handed off is committed; a failed batch waiting for a save is dropped
    PollWriter();
    abandoned_ = true;
    // The writer has been joined, so the queue needs no lock here.
    queued_.reset();
}

// Hands changes over without waiting for the disk. The result reflects the last outcome the writer
// reported, not this batch; Flush waits for that.
bool Preferences::Save() {
    if (abandoned_) return true;
    if (depth_ > 0) {
        saveWanted_ = true;
        return true;
    }
    saveWanted_ = false;
    PollWriter();
    bool retry;
    {
        std::lock_guard lock(mutex_);
        // A queued batch that is not runnable is one that failed, so it is retried even when
        // nothing new has changed.
        retry = queued_ && !runnable_;
    }
    if (!dirty() && !retry) return true;
    if (!db_) {
        failing_ = true;
        ReportSaveFailure(saveError_.empty() ? file_.string() + " is not open" : saveError_);
        return false;
    }
    if (readOnly_) {
        failing_ = true;
        ReportSaveFailure(file_.string() + " is read-only");
        return false;
    }
    HandOff();
    return !failing_;
}

bool Preferences::Flush() {
    if (abandoned_) return true;
    // Waits only for what was handed off; changes made since the last Save stay pending.
    Drain();
    PollWriter();
    return !failing_;
}

void Preferences::HandOff() {
    Batch batch;
    batch.clearAll = clearAll_;
    batch.changes.swap(pending_);
    clearAll_ = false;
    bool wake;
    {
        std::lock_guard lock(mutex_);
        // The waiting batch was either not taken yet or failed before; joining them keeps the
        // order and makes one transaction.
        if (queued_) queued_->Append(std::move(batch));
        else queued_ = std::move(batch);
        runnable_ = true;
        // The writer is woken only when it sleeps: one busy with a commit takes this batch next.
        wake = waiting_;
        waiting_ = false;
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
    // Notified after the lock is released, so the woken writer does not have to wait for it.
    if (wake) wake_.notify_one();
}

// Holds the mutex except during Commit, so the calling side can queue more while the disk is busy.
void Preferences::WriterLoop() {
    BecomeBatchThread("preferences");
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!stop_ && !(queued_ && runnable_)) {
            waiting_ = true;
            wake_.wait(lock);
        }
        waiting_ = false;
        if (!(queued_ && runnable_)) return;  // stopping, and nothing left to commit
        Batch job = std::move(*queued_);
        queued_.reset();
        // Cleared before the commit, so a failed batch waits for another HandOff instead of being
        // retried in a loop, and does not hold up stopping.
        runnable_ = false;
        writing_ = true;
        lock.unlock();
        std::string why;
        const bool ok = Commit(job, why);
        lock.lock();
        writing_ = false;
        writerOutcome_ = ok;
        if (!ok) {
            // Kept for the next save, before whatever was handed off meanwhile (which retries it).
            writerError_ = why;
            // The failed batch is older, so the newer one is laid over it. If a HandOff came
            // during the commit, runnable_ is set again and the merged batch is tried at once.
            if (queued_) job.Append(std::move(*queued_));
            queued_ = std::move(job);
        }
        writerNews_.store(true, std::memory_order_release);
        if (!runnable_) idle_.notify_all();
    }
}

void Preferences::Drain() {
    std::unique_lock lock(mutex_);
    // A failed batch kept in the queue is not runnable and counts as idle, so Flush returns
    // instead of waiting for a retry.
    idle_.wait(lock, [&] { return !writing_ && !(queued_ && runnable_); });
}

void Preferences::StopWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the writer cannot miss it between testing stop_ and going to
        // sleep. A second call finds no thread to join and does nothing.
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();  // it commits what is runnable first
}

void Preferences::PollWriter() {
    // Without news this costs one atomic read and no lock.
    if (!writerNews_.load(std::memory_order_acquire)) return;
    std::string why;
    std::optional<bool> outcome;
    {
        std::lock_guard lock(mutex_);
        writerNews_.store(false, std::memory_order_relaxed);
        // Swapping takes each result once. If a failure and then a success came since the last
        // poll, the failure is still reported but failing_ ends false.
        why.swap(writerError_);
        outcome.swap(writerOutcome_);
    }
    if (!why.empty()) ReportSaveFailure(why);
    if (outcome) {
        failing_ = !*outcome;
        if (*outcome) saveError_.clear();
    }
}

void Preferences::ReportSaveFailure(const std::string& why) {
    // The latest reason is kept for Save, but only the first is logged and passed to SaveHealth,
    // so repeated failures do not flood either.
    saveError_ = why;
    if (reported_) return;
    reported_ = true;
    GM_ERROR("preferences: cannot save: ", why);
    SaveHealth::Report("preferences: " + why);
}

// Runs on the writer thread and writes the batch whole or not at all. The two statements are
// prepared on first use and kept for later commits.
bool Preferences::Commit(const Batch& batch, std::string& error) {
    auto fail = [&](const char* what) {
        // The message is copied before ROLLBACK, which would replace it. Autocommit is on when no
        // transaction is open, so a failed prepare or begin skips the rollback.
        error = file_.string() + ": " + what + ": " + sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!upsert_ &&
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &upsert_,
                           nullptr) != SQLITE_OK)
        return fail("prepare");
    if (!erase_ && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK)
        return fail("prepare");
    // Takes the write lock at the start, so another process's lock shows up here and not halfway
    // through the batch.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    if (batch.clearAll && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("clear");
    for (auto& [key, value] : batch.changes) {
        sqlite3_stmt* s = value ? upsert_ : erase_;
        sqlite3_reset(s);
        // SQLITE_STATIC makes SQLite read the batch's own strings without a copy; they outlive the
        // step, and the bindings are cleared after it.
        sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (auto* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(s, 2, kInt);
                sqlite3_bind_int64(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(s, 2, kFloat);
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const auto& str = std::get<std::string>(*value);
                sqlite3_bind_int(s, 2, kString);
                sqlite3_bind_text(s, 3, str.c_str(), static_cast<int>(str.size()), SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(s);
        // Reset after failure as well as success, so no statement is still running when the
        // transaction ends.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) return fail("write");
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    return true;
}

}  // namespace eng

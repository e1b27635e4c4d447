#include "engine/persist/Preferences.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
constexpr int kInt = 0, kFloat = 1, kString = 2;

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
};
}  // namespace

Preferences& Prefs() { return Engine::Current().prefs(); }

Preferences::Preferences(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), ec);
    if (!Open() || !Load()) MoveAsideAndReopen(db_ ? sqlite3_errmsg(db_) : "cannot open");
}

Preferences::~Preferences() {
    if (db_) sqlite3_close(db_);
}

bool Preferences::Open() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    const char* schema =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
    return sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Preferences::Load() {
    values_.clear();
    Stmt st(db_, "SELECT key, type, value FROM prefs");
    if (!st.s) return false;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.s, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k));
        switch (sqlite3_column_int(st.s, 1)) {
            case kInt: values_[key] = static_cast<int>(sqlite3_column_int64(st.s, 2)); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(st.s, 2)); break;
            case kString: {
                const unsigned char* v = sqlite3_column_text(st.s, 2);
                values_[key] = std::string(v ? reinterpret_cast<const char*>(v) : "");
                break;
            }
            default: break;  // a row of an unknown type is skipped
        }
    }
    return rc == SQLITE_DONE;
}

void Preferences::MoveAsideAndReopen(const std::string& why) {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::remove(side, ec);
    }
    GM_ERROR("preferences: ", file_.string(), " is unreadable (", why, "); moved aside to ", aside.filename().string(),
             ", starting with fresh preferences");
    values_.clear();
    if (!Open()) {
        GM_ERROR("preferences: cannot create ", file_.string(), "; preferences will not be kept");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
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
    values_[key] = v;
    dirty_ = true;
}
void Preferences::SetFloat(const std::string& key, float v) {
    values_[key] = v;
    dirty_ = true;
}
void Preferences::SetString(const std::string& key, const std::string& v) {
    values_[key] = v;
    dirty_ = true;
}
bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}
void Preferences::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    if (!db_ && !Open()) {
        GM_ERROR("preferences: cannot save to ", file_.string());
        return false;
    }
    auto fail = [&](const char* what) {
        GM_ERROR("preferences: ", what, " failed: ", sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("clear");
    {
        Stmt ins(db_, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
        if (!ins.s) return fail("prepare");
        for (auto& [key, value] : values_) {
            sqlite3_reset(ins.s);
            sqlite3_bind_text(ins.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (auto* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(ins.s, 2, kInt);
                sqlite3_bind_int64(ins.s, 3, *i);
            } else if (auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(ins.s, 2, kFloat);
                sqlite3_bind_double(ins.s, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_int(ins.s, 2, kString);
                sqlite3_bind_text(ins.s, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(ins.s) != SQLITE_DONE) return fail("insert");
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    dirty_ = false;
    return true;
}

}  // namespace eng

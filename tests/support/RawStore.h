#pragma once
// Direct access to a preference database, as another process or a hand edit would have it.
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

class RawStore {
public:
    explicit RawStore(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    }
    ~RawStore() { sqlite3_close(db_); }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string why = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(sql + ": " + why);
        }
    }
    // The first column of the first row, as text ("" for none).
    std::string Text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            if (auto* t = sqlite3_column_text(s, 0)) out = reinterpret_cast<const char*>(t);
        sqlite3_finalize(s);
        return out;
    }
    static constexpr const char* kSchema =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

private:
    sqlite3* db_ = nullptr;
};

}  // namespace testsupport

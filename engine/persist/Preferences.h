#pragma once
// The preference store: ints, floats and strings by key, kept in memory and written to an
// SQLite database in the data folder by Save (one transaction). Values set but not saved are
// lost if the app dies, as on the phone. Reading a key with another type than it was written
// with gives the default. A corrupt or unreadable database is moved aside and a fresh one used.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace eng {

class Preferences {
public:
    using Value = std::variant<int, float, std::string>;

    explicit Preferences(std::filesystem::path file);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes every value to the database; false (and an error line) when it could not.
    bool Save();

    const std::map<std::string, Value>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    bool dirty() const { return dirty_; }

private:
    bool Open();
    bool Load();
    void MoveAsideAndReopen(const std::string& why);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

// Game code's short form: the current engine's preference store.
Preferences& Prefs();

}  // namespace eng

#pragma once
// The state snapshot: one JSON object of what the player would see and what is kept, written by
// the headless runner at exit (--dump-state) and read by play tests and bug reports. Keys are
// sorted, numbers stay numbers, nothing depends on the clock.
//
//   canvases  names of the open canvases, in drawing order
//   texts     the visible texts (tags removed), in drawing order
//   hint      {"text": ..., "red": bool} of the last hint the game reported, or null
//   prefs     every preference key with its value (ints and floats as numbers)
//   files     names of the files in the data folder, sorted
// Later game systems add their own top-level sections (AddSection), e.g. "player".
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Module.h"

namespace eng {

class Engine;

class StateSnapshot : public Module {
public:
    using Section = std::function<nlohmann::json(Engine&)>;

    explicit StateSnapshot(Engine& engine) : engine_(engine) {}

    // Adds or replaces a section; the built-in keys are refused (false, logged).
    bool AddSection(const std::string& key, Section build);
    void RemoveSection(const std::string& key);
    bool HasSection(const std::string& key) const { return sections_.count(key) != 0; }

    // The hint line reports each hint it shows here.
    void ReportHint(const std::string& text, bool red);
    void ClearHint() { hint_.reset(); }

    nlohmann::json Take() const;
    // Two-space indented text with a final newline.
    std::string ToText() const;
    // Writes the snapshot to a file (any path); false with the reason.
    bool WriteTo(const std::filesystem::path& path, std::string* error = nullptr) const;

    static bool IsBuiltInKey(const std::string& key);

private:
    struct Hint {
        std::string text;
        bool red;
    };
    Engine& engine_;
    std::map<std::string, Section> sections_;
    std::optional<Hint> hint_;
};

}  // namespace eng

/*
 * Gathers what is on screen and what is stored into one JSON object and writes it out. Take builds
 * it afresh from the engine's UI, preferences and data folder and the last reported hint, then
 * runs the added sections; ToText turns it into text and WriteTo puts that in a file. Only the
 * hint and the section builders are kept between calls.
 */
#include "engine/script/Snapshot.h"

#include <fstream>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Must name the same keys that Take fills in itself: sections are written last, so a key missed
// here could be overwritten by one.
bool StateSnapshot::IsBuiltInKey(const std::string& key) {
    return key == "canvases" || key == "texts" || key == "hint" || key == "prefs" || key == "files";
}

bool StateSnapshot::AddSection(const std::string& key, Section build) {
    if (key.empty() || IsBuiltInKey(key) || !build) {
        GM_WARN("snapshot section '", key, "' refused: empty, built in, or without a builder");
        return false;
    }
    sections_[key] = std::move(build);
    return true;
}

void StateSnapshot::RemoveSection(const std::string& key) { sections_.erase(key); }

void StateSnapshot::ReportHint(const std::string& text, bool red) { hint_ = Hint{text, red}; }

nlohmann::json StateSnapshot::Take() const {
    nlohmann::json j = nlohmann::json::object();
    nlohmann::json canvases = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::array();
    // Without a UiSystem both keys are still written, as empty arrays.
    if (auto* ui = engine_.GetModule<ui::UiSystem>()) {
        for (const auto& n : ui->OpenCanvasNames()) canvases.push_back(n);
        for (const ui::Text* t : ui->VisibleTexts()) texts.push_back(t->VisibleText());
    }
    j["canvases"] = std::move(canvases);
    j["texts"] = std::move(texts);
    j["hint"] = hint_ ? nlohmann::json{{"red", hint_->red}, {"text", hint_->text}} : nlohmann::json(nullptr);

    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : engine_.prefs().values()) {
        // A value that is neither int nor float must be a string, as std::get throws on another
        // type.
        if (const int* i = std::get_if<int>(&value))
            prefs[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            prefs[key] = json::FloatValue(*f).get<double>();
        else
            prefs[key] = std::get<std::string>(value);
    }
    j["prefs"] = std::move(prefs);
    nlohmann::json files = nlohmann::json::array();
    for (const auto& f : engine_.data().List()) files.push_back(f);
    j["files"] = std::move(files);

    for (const auto& [key, build] : sections_) {
        // A builder that throws a std::exception loses only its own section, which becomes null;
        // the others are still written.
        try {
            j[key] = build(engine_);
        } catch (const std::exception& e) {
            GM_ERROR("snapshot section '", key, "' failed: ", e.what());
            j[key] = nullptr;
        }
    }
    return j;
}

// Keys and texts come from the player and from files: bytes that are not UTF-8 are written as
// U+FFFD rather than losing the whole snapshot.
std::string StateSnapshot::ToText() const {
    return Take().dump(2, ' ', false, decltype(Take())::error_handler_t::replace) + "\n";
}

bool StateSnapshot::WriteTo(const std::filesystem::path& path, std::string* error) const {
    // Built before the file is opened, because opening empties it.
    const std::string text = ToText();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot open " + path.string() + " for writing";
        return false;
    }
    out << text;
    // Flushing makes a failed write show in the stream state before the test below.
    out.flush();
    if (!out) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace eng

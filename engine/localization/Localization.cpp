/*
 * Loads languages from JSON files and looks up texts by term. LoadFolder feeds LoadFile, which
 * feeds LoadText, where a language is checked in full before it is stored. languages_ and terms_
 * run in parallel, and current_ and source_ are indices into both. A lookup tries the current
 * language, then the source language, and Get falls back to the term itself. Until a language is
 * chosen, loading can still move current_.
 */
#include "engine/persist/JsonRecord.h"
#include "engine/localization/Localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/localization/RightToLeft.h"
#include "engine/persist/TextFile.h"

namespace eng::loc {
namespace {

using nlohmann::json;

// Flattens nested term objects into "a/b" keys; reports values that are not texts.
void Flatten(const json& node, const std::string& prefix, const std::string& origin,
             std::map<std::string, std::string>& out) {
    // An object "menu" holding "play" gives the key "menu/play". If two entries produce the same
    // key, the one visited later wins. A value of another type is left out, but the language still
    // loads.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "/" + it.key();
        if (it->is_string()) out[key] = it->get<std::string>();
        else if (it->is_object()) Flatten(*it, key, origin, out);
        else GM_ERROR("localisation: ", origin, ": term \"", key, "\" is ", it->type_name(), ", not a text; it is skipped");
    }
}

}  // namespace

Localization::Localization(const std::filesystem::path& folder) {
    if (!folder.empty()) LoadFolder(folder);
}

int Localization::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        GM_ERROR("localisation: no folder at ", folder.string(), "; texts show their term names");
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. Sorting fixes the language indices, and with them the order
    // of NextLanguage, the first-loaded fallback and which of two duplicate files is kept.
    std::sort(files.begin(), files.end());
    int n = 0;
    // A file that fails counts as 0 and doesn't stop the ones after it.
    for (const auto& f : files) n += LoadFile(f) ? 1 : 0;
    if (n == 0) GM_ERROR("localisation: no language loaded from ", folder.string(), "; texts show their term names");
    return n;
}

bool Localization::LoadFile(const std::filesystem::path& file) {
    const auto text = ReadTextFile(file);
    if (!text) {
        GM_ERROR("localisation: cannot read ", file.string(), "; that language is not loaded");
        return false;
    }
    return LoadText(*text, file.string());
}

bool Localization::LoadText(const std::string& text, const std::string& origin) {
    json doc;
    if (std::string why; !eng::json::Parse(text, doc, &why, eng::json::kContentLimits)) {
        GM_ERROR("localisation: ", origin, ": ", why, "; that language is not loaded");
        return false;
    }
    if (!doc.is_object()) {
        GM_ERROR("localisation: ", origin, ": the file must hold one object; that language is not loaded");
        return false;
    }
    // The file name supplies the code unless a "code" key replaces it: "fr.json" gives "fr".
    const std::string stem = std::filesystem::path(origin).stem().string();
    Language lang;
    lang.code = stem;
    std::map<std::string, std::string> terms;
    // Faults are collected here rather than returned at once, so one load reports all bad
    // top-level values.
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const json& v = *it;
        if (k == "language" || k == "code") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                GM_ERROR("localisation: ", origin, ": \"", k, "\" must be a non-empty text");
                ok = false;
            } else {
                (k == "language" ? lang.name : lang.code) = v.get<std::string>();
            }
        } else if (k == "rightToLeft" || k == "source") {
            if (!v.is_boolean()) {
                GM_ERROR("localisation: ", origin, ": \"", k, "\" must be true or false");
                ok = false;
            } else {
                (k == "rightToLeft" ? lang.rightToLeft : lang.source) = v.get<bool>();
            }
        } else if (k == "terms") {
            if (!v.is_object()) {
                GM_ERROR("localisation: ", origin, ": \"terms\" must be an object of term: text");
                ok = false;
            } else {
                Flatten(v, "", origin, terms);
            }
        } else {
            GM_WARN("localisation: ", origin, ": unknown key \"", k, "\" ignored");
        }
    }
    if (!ok) {
        GM_ERROR("localisation: ", origin, ": that language is not loaded");
        return false;
    }
    if (lang.name.empty()) lang.name = lang.code;
    // Find matches names and codes alike, so a name equal to another language's code is refused
    // too; otherwise a lookup would be ambiguous. Nothing has been stored yet, so returning leaves
    // the tables as they were.
    if (Find(lang.code) >= 0 || Find(lang.name) >= 0) {
        GM_ERROR("localisation: ", origin, ": language \"", lang.name, "\" (", lang.code,
                 ") is already loaded; this file is skipped");
        return false;
    }
    // source_ may point to a mere fallback, hence the check of its flag. Clearing the newcomer's
    // flag keeps the first marked language as the source in the loop below.
    if (lang.source && source_ >= 0 && languages_[static_cast<std::size_t>(source_)].source) {
        GM_WARN("localisation: ", origin, ": \"", languages_[static_cast<std::size_t>(source_)].name,
                "\" is already the source language");
        lang.source = false;
    }
    // Right-to-left texts are kept shaped and in display order, line by line.
    if (lang.rightToLeft)
        for (auto& [term, shown] : terms) shown = ShapeRightToLeft(shown);
    // The two pushes belong together, since one index serves both.
    languages_.push_back(lang);
    terms_.push_back(std::move(terms));
    // The source: the marked one, else English, else the first loaded.
    source_ = 0;
    // Later assignments override earlier ones: with fr, en and de loaded and de marked, source_
    // goes from 0 to 1 to 2.
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].code == "en") source_ = static_cast<int>(i);
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].source) source_ = static_cast<int>(i);
    // Until a language is chosen, the current one is the source.
    if (!chosen_) current_ = source_;
    return true;
}

std::vector<std::string> Localization::languageNames() const {
    std::vector<std::string> out;
    for (const auto& l : languages_) out.push_back(l.name);
    return out;
}

// The comparison is exact, including case; -1 means no match.
int Localization::Find(const std::string& language) const {
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].name == language || languages_[i].code == language) return static_cast<int>(i);
    return -1;
}

bool Localization::HasLanguage(const std::string& language) const { return Find(language) >= 0; }

// Null while current_ is negative. The pointer leads into languages_, which a load appends to, so
// don't hold it across one.
const Language* Localization::current() const {
    return current_ >= 0 ? &languages_[static_cast<std::size_t>(current_)] : nullptr;
}

std::string Localization::currentLanguage() const { return current_ >= 0 ? current()->name : std::string{}; }

bool Localization::IsRightToLeft() const { return current_ >= 0 && current()->rightToLeft; }

const Language* Localization::sourceLanguage() const {
    return source_ >= 0 ? &languages_[static_cast<std::size_t>(source_)] : nullptr;
}

// Raises LanguageChanged only on a real change; LoadText sets current_ directly and raises
// nothing.
void Localization::Select(int index) {
    if (index == current_) return;
    current_ = index;
    const Language lang = languages_[static_cast<std::size_t>(index)];  // a handler may load more
    LanguageChanged.Invoke(lang);
}

bool Localization::SetLanguage(const std::string& language) {
    const int i = Find(language);
    // Set even if the language is already current, so later loads no longer move the selection to
    // the source.
    if (i >= 0) chosen_ = true;
    if (i < 0) {
        GM_WARN("localisation: no language \"", language, "\"; the current language stays \"", currentLanguage(), "\"");
        return false;
    }
    Select(i);
    return true;
}

void Localization::NextLanguage() {
    const int n = static_cast<int>(languages_.size());
    if (n == 0) return;
    chosen_ = true;
    // Wraps at the end: with 3 languages, index 2 goes to 0. The early return for none also avoids
    // a remainder by zero.
    Select((std::max(current_, 0) + 1) % n);
}

void Localization::PreviousLanguage() {
    const int n = static_cast<int>(languages_.size());
    if (n == 0) return;
    chosen_ = true;
    // Adding n keeps the sum from going negative: with 3 languages, index 0 gives 2.
    Select((n + std::max(current_, 0) - 1) % n);
}

bool Localization::TryGet(const std::string& term, std::string* text) const {
    // An empty text counts as found and stops the search. On a miss the caller's text is left
    // untouched.
    for (int i : {current_, source_}) {
        if (i < 0) continue;
        const auto& table = terms_[static_cast<std::size_t>(i)];
        auto it = table.find(term);
        if (it != table.end()) {
            if (text) *text = it->second;
            return true;
        }
    }
    return false;
}

std::string Localization::Get(const std::string& term) const {
    std::string text;
    if (TryGet(term, &text)) return text;
    // The insert succeeds once per term, so a text fetched every frame doesn't flood the log.
    if (warned_.insert(term).second) GM_WARN("localisation: no text for term \"", term, "\"; the term is shown");
    return term;
}

// Null without an engine; otherwise a missing module is added on first use, so even a lookup
// through Text can create it.
Localization* Loc() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& e = Engine::Current();
    if (auto* m = e.GetModule<Localization>()) return m;
    return e.AddModule<Localization>();
}

std::string Text(const std::string& term) {
    Localization* l = Loc();
    return l ? l->Get(term) : term;
}

}  // namespace eng::loc

#pragma once
// Localised texts: terms by key, one table per language, the current language and a
// language-changed event.
//
// Each language is one JSON file in the localisation folder (assets/localization/en.json):
//   { "language": "English", "code": "en", "source": true, "rightToLeft": false,
//     "terms": { "Settings": "Settings", "Hints": { "BoxEmpty": "Box is empty." } } }
// Nested objects in "terms" give keys joined with '/' ("Hints/BoxEmpty"). "language" and "code"
// default to the file name; the source language is the one marked "source" (else "en", else the
// first). A term missing from the current language comes from the source language; a term found
// nowhere shows its key. The texts of a right-to-left language are kept shaped and in display
// order, line by line (RightToLeft.h), so they draw left to right. A missing folder, a bad file or a bad term is logged and skipped.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Module.h"

namespace eng::loc {

struct Language {
    std::string name;  // as players and game code name it ("English", "Arabic")
    std::string code;  // the file name ("en", "ar")
    bool rightToLeft = false;
    bool source = false;
};

class Localization : public Module {
public:
    // Loads the languages of folder when given; the current language is then the source language.
    explicit Localization(const std::filesystem::path& folder = {});

    // Every *.json in folder, in file-name order; returns how many languages were loaded.
    int LoadFolder(const std::filesystem::path& folder);
    bool LoadFile(const std::filesystem::path& file);
    // One language from JSON text; origin names it in messages and gives the default code.
    bool LoadText(const std::string& json, const std::string& origin);

    // In loading order.
    const std::vector<Language>& languages() const { return languages_; }
    std::vector<std::string> languageNames() const;
    // By name or code.
    bool HasLanguage(const std::string& language) const;
    const Language* current() const;
    // The current language's name, or "" when none is loaded.
    std::string currentLanguage() const;
    bool IsRightToLeft() const;
    const Language* sourceLanguage() const;

    // Makes a language (by name or code) current and raises LanguageChanged. An unknown language
    // leaves the current one and returns false; the current one again changes nothing.
    bool SetLanguage(const std::string& language);
    // Steps through languages(), wrapping at the ends; nothing with no languages.
    void NextLanguage();
    void PreviousLanguage();

    // The term's text in the current language, else the source language, else the term itself.
    std::string Get(const std::string& term) const;
    bool TryGet(const std::string& term, std::string* text) const;

    // Raised after the current language changed.
    Event<const Language&> LanguageChanged;

private:
    int Find(const std::string& language) const;
    void Select(int index);

    std::vector<Language> languages_;
    std::vector<std::map<std::string, std::string>> terms_;  // by language index
    int current_ = -1;
    int source_ = -1;
    bool chosen_ = false;  // a language was chosen; loading no longer moves the current one
    mutable std::set<std::string> warned_;
};

// The current engine's localisation, added to it (empty) when it has none.
Localization* Loc();
// Loc()->Get(term), or the term itself without an engine.
std::string Text(const std::string& term);

}  // namespace eng::loc

#pragma once
// The player's language: applied from "playerLanguage" at wake-up, stepped through the
// configured languages (assets/settings/languages.json) by NextLanguage and PreviousLanguage.
// One long-lived object reached through Instance(); a later duplicate destroys itself.
//   wake-up: the language list is filled (by its builder) and the localisation loaded. A stored
//            index outside the list (a list shortened by an update) applies language 0 and
//            stores 0.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class LocalizationDebugger;

struct LanguageType {
    std::string languageName;  // as the localisation knows it ("Arabic")
    int languageIndex = 0;
};

struct LocalizationTerm {
    std::string termName, termText;
};

class LocalizationsManager : public eng::Component {
public:
    bool isDebuggerActive = false;
    bool isDebug = false;
    LocalizationDebugger* localizationDebugger = nullptr;
    std::vector<LanguageType> languages;  // position = language index
    int currentLanguageIndex = 0;
    std::vector<LocalizationTerm> newTerms;
    LanguageType selectedLanguage;

    static LocalizationsManager* Instance() { return instance_; }

    // Reads "playerLanguage" into currentLanguageIndex (0 for one outside the list) and applies it.
    void ApplySavedLanguage();
    void ApplyLanguage(int index);
    void ApplyLanguage(const std::string& language);
    void NextLanguage();
    void PreviousLanguage();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline LocalizationsManager* instance_ = nullptr;
};

// The names of assets/settings/languages.json ({"languages": ["English", ...]}), each checked
// against the names of the languages the localisation loaded (known).
struct LanguageListLoad {
    std::vector<std::string> languages;
    std::vector<std::string> errors;  // "settings/languages.json: /languages/1: reason"
};
inline constexpr const char* kLanguagesFile = "settings/languages.json";
LanguageListLoad ParseLanguageList(const std::string& text, const std::string& fileName,
                                   const std::vector<std::string>& known);
LanguageListLoad LoadLanguageList(const std::filesystem::path& assetsDir, const std::vector<std::string>& known);

// The gameplay start without a splash: makes the manager, with its list, when there is none, and
// applies the saved language before the scene's texts are set.
LocalizationsManager* EnsureLocalizationsManager(eng::Engine& e);

}  // namespace garmora

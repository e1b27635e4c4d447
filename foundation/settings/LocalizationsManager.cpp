/*
 * Keeps the language index, the stored preference and the localisation in step. The index overload
 * of ApplyLanguage records the choice and passes the name to the string overload, which does the
 * switching. EnsureLocalizationsManager builds the manager from the checked list file and applies
 * the stored choice at once.
 */
#include "foundation/settings/LocalizationsManager.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/localization/Localization.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "foundation/settings/LocalizationDebugger.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void LocalizationsManager::Awake() {
    // A duplicate stops here, before it can touch the debugger or the language.
    if (!eng::ClaimInstance(instance_, this)) return;
    if (isDebuggerActive && localizationDebugger) localizationDebugger->ActivateDebugger();
    ApplySavedLanguage();
}

void LocalizationsManager::OnDestroy() { eng::ReleaseInstance(instance_, this); }

void LocalizationsManager::ApplySavedLanguage() {
    currentLanguageIndex = PrefsManager::playerLanguageIndex();
    // An index the list no longer holds would fail every launch: the first language is applied
    // and stored instead.
    if (currentLanguageIndex < 0 || currentLanguageIndex >= static_cast<int>(languages.size())) {
        // With an empty list and a stored 0 there is nothing to report; a stored 5 among three
        // languages is warned about and becomes 0.
        if (!languages.empty() || currentLanguageIndex != 0)
            GM_WARN("language: stored index ", currentLanguageIndex, " is not one of the ", languages.size(),
                    " languages; language 0 applies");
        currentLanguageIndex = 0;
    }
    ApplyLanguage(currentLanguageIndex);
}

// Leaves currentLanguageIndex alone: the callers here set it first. The preference is written
// before the switch, so the choice is stored even when the localisation does not have that
// language.
void LocalizationsManager::ApplyLanguage(int index) {
    if (index < 0 || index >= static_cast<int>(languages.size())) return;
    selectedLanguage = languages[static_cast<std::size_t>(index)];
    if (isDebug) GM_ERROR("Language Changed To: ", selectedLanguage.languageName);
    PrefsManager::setPlayerLanguageIndex(index);
    ApplyLanguage(selectedLanguage.languageName);
}

// Switches the localisation only; selectedLanguage and the stored index are not changed by this
// overload.
void LocalizationsManager::ApplyLanguage(const std::string& language) {
    eng::loc::Localization* loc = eng::loc::Loc();
    if (loc && loc->HasLanguage(language)) loc->SetLanguage(language);
}

void LocalizationsManager::NextLanguage() {
    const int n = static_cast<int>(languages.size());
    if (n == 0) return;
    currentLanguageIndex = (currentLanguageIndex + 1) % n;
    ApplyLanguage(currentLanguageIndex);
}

void LocalizationsManager::PreviousLanguage() {
    const int n = static_cast<int>(languages.size());
    if (n == 0) return;
    // Adding n first keeps the remainder from going negative: with three languages, index 0 gives
    // (3 + 0 - 1) % 3 = 2, while -1 % 3 would be -1 and ApplyLanguage would ignore it.
    currentLanguageIndex = (n + currentLanguageIndex - 1) % n;
    ApplyLanguage(currentLanguageIndex);
}

LanguageListLoad ParseLanguageList(const std::string& text, const std::string& fileName,
                                   const std::vector<std::string>& known) {
    LanguageListLoad out;
    eng::json::TableReader r(fileName, out.errors);
    eng::json::Json doc;
    if (!r.ParseObject(text, doc, R"( with "languages")")) return out;
    r.OnlyKeys(doc, "/", {"languages"});
    const auto it = doc.find("languages");
    if (it == doc.end() || !it->is_array() || it->empty()) {
        r.Error("/languages", "must be a list of one or more language names");
        return out;
    }
    // A bad entry is reported and the loop goes on, so one load names all the bad entries. For
    // ["English", "English"] with English known, the error is at /languages/1.
    for (std::size_t i = 0; i < it->size(); ++i) {
        const eng::json::Json& v = (*it)[i];
        const std::string at = "/languages/" + std::to_string(i);
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
            r.Error(at, "must be a language name");
            continue;
        }
        const std::string name = v.get<std::string>();
        if (std::find(known.begin(), known.end(), name) == known.end())
            r.Error(at, "\"" + name + "\" has no file in localization/");
        else if (std::find(out.languages.begin(), out.languages.end(), name) != out.languages.end())
            r.Error(at, "\"" + name + "\" is listed twice");
        else
            out.languages.push_back(name);
    }
    // One error empties the list. Dropping just the bad entry would move the later names up, and a
    // stored index would then mean another language.
    if (!out.errors.empty()) out.languages.clear();
    return out;
}

LanguageListLoad LoadLanguageList(const std::filesystem::path& assetsDir, const std::vector<std::string>& known) {
    return eng::LoadContentFile(assetsDir / kLanguagesFile, kLanguagesFile,
                                [&](const std::string& text, const std::string& name) {
                                    return ParseLanguageList(text, name, known);
                                });
}

LocalizationsManager* EnsureLocalizationsManager(eng::Engine& e) {
    // An existing manager is returned as it is, without reading the list again.
    if (LocalizationsManager* m = LocalizationsManager::Instance()) return m;
    const eng::loc::Localization* loc = eng::loc::Loc();
    // Without a localisation no name is known, so every listed name is an error and the manager
    // starts with an empty list.
    const LanguageListLoad list =
        LoadLanguageList(eng::AssetsDir(), loc ? loc->languageNames() : std::vector<std::string>{});
    for (const std::string& error : list.errors) GM_ERROR(error);
    auto* m = e.CreateObject("LocalizationsManager")->AddComponent<LocalizationsManager>();
    // The stored preference is a position in this list, so the file's order decides what each
    // index means.
    for (std::size_t i = 0; i < list.languages.size(); ++i)
        m->languages.push_back({list.languages[i], static_cast<int>(i)});
    m->ApplySavedLanguage();  // wake-up comes after the scene is built, and its texts are set
    return m;
}

}  // namespace garmora

// The player's language: stepping through the list, a stored index the list no longer holds,
// the shipped languages' files, and the repair of colour tags that right-to-left shaping reversed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "foundation/settings/ArabicTextColorFormatter.h"
#include "foundation/settings/LocalizationsManager.h"
#include "foundation/state/PrefsManager.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// The fixture owns its own game, so no test inherits an index stored by another. Make has to run
// first in a test, because Current reads the global localization of the opened game.
class Languages : public ::testing::Test {
protected:
    // The manager as the splash makes it, over the shipped list, with the stored index.
    LocalizationsManager* Make(int stored) {
        // The engine is opened first because the preference is written through it. The index goes
        // in before the manager is made, so that it is what the manager finds when it starts. The
        // step then gives the new component a frame before a test looks at it.
        eng::Engine& e = game.Open();
        eng::Prefs().SetInt("playerLanguage", stored);
        auto* m = EnsureLocalizationsManager(e);
        e.Step(1.f / 60.f);
        return m;
    }
    std::string Current() const { return eng::loc::Loc()->currentLanguage(); }
    GameplayGame game;
};

// The list is English 0, Spanish 1, Arabic 2. From 2 a step forward wraps to 0, a step back from 0
// wraps to 2, and one more back gives 1.
TEST_F(Languages, NextAndPreviousWrapAtTheEnds) {
    LocalizationsManager* m = Make(2);
    // Stops the test if the list changes length, since the wrapped indices below hold only for
    // three languages.
    ASSERT_EQ(m->languages.size(), 3u);
    EXPECT_EQ(Current(), "Arabic");
    m->NextLanguage();
    EXPECT_EQ(m->currentLanguageIndex, 0);
    EXPECT_EQ(Current(), "English");
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(eng::Prefs().GetInt("playerLanguage", -1), 0);
    m->PreviousLanguage();
    EXPECT_EQ(m->currentLanguageIndex, 2);
    EXPECT_EQ(Current(), "Arabic");
    m->PreviousLanguage();
    EXPECT_EQ(Current(), "Spanish");
    // Looks up a real term, so the texts have to follow the change and not just the language's
    // name.
    EXPECT_EQ(eng::loc::Text("Settings"), "Ajustes");
}

// Valid indices run from 0 to 2, so 7 falls back to 0. The stored value is corrected too, not just
// the one in memory.
TEST_F(Languages, AStoredIndexOutsideTheListAppliesTheFirstAndStoresIt) {
    LocalizationsManager* m = Make(7);
    EXPECT_EQ(m->currentLanguageIndex, 0);
    EXPECT_EQ(Current(), "English");
    EXPECT_EQ(eng::Prefs().GetInt("playerLanguage", -1), 0) << "the next launch starts from a valid index";
}

TEST_F(Languages, ASecondManagerDestroysItselfAndTheFirstKeepsWorking) {
    LocalizationsManager* first = Make(0);
    auto* second = game.engine().CreateObject("Later")->AddComponent<LocalizationsManager>();
    // The later manager gets the same list before its first frame, so it differs from the first
    // only in coming second.
    second->languages = first->languages;
    game.engine().Step(1.f / 60.f);
    EXPECT_EQ(LocalizationsManager::Instance(), first);
    first->NextLanguage();
    EXPECT_EQ(Current(), "Spanish");
}

TEST(LanguageFiles, EveryLanguageHasEveryTermOfTheSource) {
    const eng::loc::Localization loc(eng::AssetsDir() / "localization");
    const LanguageListLoad list = LoadLanguageList(eng::AssetsDir(), loc.languageNames());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(list.errors.empty()) << list.errors.front();
    // The order matters as well as the names: a stored index selects a language by its position
    // here.
    EXPECT_EQ(list.languages, (std::vector<std::string>{"English", "Spanish", "Arabic"}));
    // Every term of the source language has its own text in each other language's file.
    auto termsOf = [](const std::string& code) {
        // A file that can't be read or parsed yields an empty set. For the source that trips the
        // assertion below; for another language it makes every source term count as missing.
        std::set<std::string> keys;
        const std::optional<std::string> text = eng::ReadTextFile(eng::AssetsDir() / "localization" / (code + ".json"));
        if (!text) return keys;
        // With exceptions off, malformed text gives a discarded value, which fails the is_object
        // test further down.
        const eng::json::Json root = eng::json::Json::parse(*text, nullptr, false);
        // Flattens nested groups into paths: {"Menu":{"Play":"x"}} gives "Menu/Play". It is a
        // std::function because the lambda has to call itself by name.
        std::function<void(const eng::json::Json&, const std::string&)> walk = [&](const eng::json::Json& j,
                                                                                  const std::string& at) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it->is_object()) walk(*it, at + it.key() + "/");
                else keys.insert(at + it.key());
            }
        };
        if (root.is_object() && root.contains("terms")) walk(root["terms"], "");
        return keys;
    };
    const std::set<std::string> source = termsOf("en");
    // An empty source would lack nothing anywhere, and the comparison would pass without checking
    // a term.
    ASSERT_FALSE(source.empty());
    for (const char* code : {"es", "ar"}) {
        std::vector<std::string> missing;
        const std::set<std::string> own = termsOf(code);
        // Needs both ranges sorted, which std::set guarantees. It works one way only: a term found
        // just in the translation is not reported.
        std::set_difference(source.begin(), source.end(), own.begin(), own.end(), std::back_inserter(missing));
        EXPECT_TRUE(missing.empty()) << code << " lacks " << missing.front();
    }
    const LanguageListLoad bad = ParseLanguageList(R"({"languages": ["English", "Klingon"]})", kLanguagesFile,
                                                   loc.languageNames());
    // English passes and only the second name fails; the path in the message counts from zero,
    // hence /languages/1.
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0], "settings/languages.json: /languages/1: \"Klingon\" has no file in localization/");
}

TEST(ColorTags, ReversedSixDigitTagsAreRepairedAndTheRestIsLeft) {
    struct Case {
        const char* shaped;
        const char* repaired;
    };
    for (const Case& c : {
             // The example: digits 012a3b around "abc", shaped as "cba".
             Case{">roloc/<cba>b3a210#=roloc<", "<color=#012A3B>cba</color>"},
             // Two tags on one line, both repaired.
             Case{">roloc/<x>000000#=roloc< - >roloc/<y>FFEEDD#=roloc<",
                  "<color=#000000>x</color> - <color=#DDEEFF>y</color>"},
             // Three and eight digits, and tags in order, are left as they are.
             Case{">roloc/<x>F00#=roloc<", ">roloc/<x>F00#=roloc<"},
             Case{">roloc/<x>FF000080#=roloc<", ">roloc/<x>FF000080#=roloc<"},
             Case{"<color=#FF0000>x</color>", "<color=#FF0000>x</color>"},
         }) {
        // The tags are turned round and their digits put in upper case, b3a210 becoming 012A3B,
        // while the text between them stays as shaped: "cba" is not turned back.
        const std::string once = ArabicTextColorFormatter::ConvertToRichText(c.shaped);
        EXPECT_EQ(once, c.repaired) << c.shaped;
        EXPECT_EQ(ArabicTextColorFormatter::ConvertToRichText(once), once) << "a second repair changes nothing";
    }
}

TEST_F(Languages, TheFormatterRepairsItsTextOnlyInArabic) {
    LocalizationsManager* m = Make(0);
    eng::GameObject* canvas = eng::ui::CreateCanvas(game.engine(), "HUD");
    eng::ui::Text* text = eng::ui::CreateText(canvas->transform(), "Objective", ">roloc/<cba>b3a210#=roloc<", {300, 40});
    auto* fix = text->gameObject()->AddComponent<ArabicTextColorFormatter>();
    game.engine().Step(1.f / 60.f);
    EXPECT_EQ(text->text(), ">roloc/<cba>b3a210#=roloc<") << "English: left untouched";
    // No frame is stepped before the check, so the repair has to happen within the language change
    // itself.
    m->ApplyLanguage(2);  // Arabic: the language change repairs it
    EXPECT_EQ(text->text(), "<color=#012A3B>cba</color>");
    EXPECT_EQ(fix->corrected, "<color=#012A3B>cba</color>");
}

}  // namespace
}  // namespace garmora

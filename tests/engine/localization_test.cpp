/*
 * Checks how language files are loaded, chosen and looked up, and how right-to-left text is turned
 * into display order. The fixture writes three small JSON files to a temporary folder, and most
 * tests then build a Localization on it, so a test that needs further files must write them before
 * that. Problems in the files show up as log messages, which the tests search in the captured log
 * shared by the whole process. The last test starts a headless engine instead and looks at the
 * languages it loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/localization/RightToLeft.h"

namespace {

namespace fs = std::filesystem;
using eng::loc::Language;
using eng::loc::Localization;

// Looks for a part of a captured message at whatever level, so the tests depend on a few key words
// and not on the full wording.
bool Logged(const std::string& part) {
    for (const auto& l : eng::Log::Captured())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

class LocalizationTest : public ::testing::Test {
protected:
    // The running test's name gives each test its own folder, and removing it first clears what an
    // aborted run left behind. The log is emptied last, so counts and searches see only what the
    // test itself causes.
    LocalizationTest() {
        dir_ = fs::temp_directory_path() /
               ("garmora_loc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("ar.json", R"({"language": "Arabic", "rightToLeft": true, "terms": {"Settings": "إعدادات"}})");
        Write("en.json", R"({"language": "English", "source": true,
                             "terms": {"Settings": "Settings", "Hints": {"BoxEmpty": "Box is empty."}}})");
        Write("fr.json", R"({"language": "French", "terms": {"Settings": "Réglages"}})");
        eng::Log::ClearCaptured();
    }
    ~LocalizationTest() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // Localization reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
};

TEST_F(LocalizationTest, MissingTermFallsBackToTheSourceLanguage) {
    Localization loc(dir_);
    EXPECT_EQ(loc.currentLanguage(), "English");  // the source, until a language is chosen
    ASSERT_TRUE(loc.SetLanguage("French"));
    EXPECT_EQ(loc.Get("Settings"), "Réglages");
    EXPECT_EQ(loc.Get("Hints/BoxEmpty"), "Box is empty.");  // nested keys, from the source
    EXPECT_EQ(loc.Get("Nowhere"), "Nowhere");                // found nowhere: the term itself
    EXPECT_EQ(loc.Get("Nowhere"), "Nowhere");
    int warnings = 0;
    // Each match adds 1. Two failed lookups of the same term must give one warning, since a
    // missing term may be asked for again and again.
    for (const auto& l : eng::Log::Captured()) warnings += l.text.find("\"Nowhere\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    std::string text;
    EXPECT_FALSE(loc.TryGet("Nowhere", &text));
}

TEST_F(LocalizationTest, NextAndPreviousWrapAndRaiseTheEventOncePerChange) {
    Localization loc(dir_);
    EXPECT_EQ(loc.languageNames(), (std::vector<std::string>{"Arabic", "English", "French"}));
    std::vector<std::string> changes;
    loc.LanguageChanged.Subscribe(this, [&](const Language& l) { changes.push_back(l.name); });
    loc.NextLanguage();      // English -> French
    loc.NextLanguage();      // French -> Arabic (wraps)
    loc.PreviousLanguage();  // Arabic -> French (wraps back)
    EXPECT_EQ(changes, (std::vector<std::string>{"French", "Arabic", "French"}));
    // A language is found by its code as well as by its name. An unknown one returns false and
    // leaves the current language in place.
    EXPECT_TRUE(loc.SetLanguage("fr"));  // already current: no event
    EXPECT_FALSE(loc.SetLanguage("Klingon"));
    EXPECT_EQ(loc.currentLanguage(), "French");
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_TRUE(Logged("Klingon"));
}

TEST_F(LocalizationTest, RightToLeftIsAPropertyOfTheLanguage) {
    Localization loc(dir_);
    EXPECT_FALSE(loc.IsRightToLeft());
    loc.SetLanguage("Arabic");
    EXPECT_TRUE(loc.IsRightToLeft());
    EXPECT_EQ(loc.current()->code, "ar");
    // Kept shaped and in display order: the joined forms of "إعدادات", last letter first.
    EXPECT_EQ(loc.Get("Settings"), eng::loc::ShapeRightToLeft("إعدادات"));
    // Without this, the check above would also pass if shaping returned its input unchanged.
    EXPECT_NE(loc.Get("Settings"), "إعدادات");
}

// In the second case the first letter takes its initial form, FE91, and moves to the end of the
// string, behind the final form FE90. Lines are reversed one by one, so the first line stays
// first.
TEST(RightToLeftText, EachLineIsShapedAndPutInDisplayOrder) {
    struct Case {
        const char* logical;
        const char* shown;
    };
    for (const Case& c : {
             Case{"\u0628", "\uFE8F"},                       // beh alone: its isolated form
             Case{"\u0628\u0628", "\uFE90\uFE91"},         // two joined: the final form shows on the left
             Case{"\u0644\u0627", "\uFEFB"},                // lam and alef make one ligature
             Case{"Word", "Word"},                            // a left-to-right run keeps its order
             Case{"\u0628 abc", "abc \uFE8F"},              // and sits left of the Arabic that precedes it
             Case{"\u0628\u0628\n\u0628", "\uFE90\uFE91\n\uFE8F"},  // line by line
             Case{"<color=#012a3b>\u0628</color>", ">roloc/<\uFE8F>b3a210#=roloc<"},  // a tag lands backwards
         }) {
        EXPECT_EQ(eng::loc::ShapeRightToLeft(c.logical), c.shown) << c.logical;
    }
}

TEST_F(LocalizationTest, BadFilesAreReportedAndSkipped) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"de.json", R"({"language": "German", "terms": {"Settings": )", "de.json"},
        {"es.json", R"(["Settings"])", "one object"},
        {"it.json", R"({"terms": ["Settings"]})", "\"terms\" must be an object"},
        {"pt.json", R"({"rightToLeft": "no", "terms": {}})", "\"rightToLeft\" must be true or false"},
        {"en2.json", R"({"language": "English", "terms": {}})", "already loaded"},
    };
    for (const Case& c : cases) Write(c.file, c.text);
    // One bad term costs only that term: "Count" is reported, while the language and its other
    // term still load.
    Write("nl.json", R"({"language": "Dutch", "terms": {"Settings": "Instellingen", "Count": 3}})");
    Localization loc(dir_);
    for (const Case& c : cases) EXPECT_TRUE(Logged(c.message)) << c.file;
    EXPECT_TRUE(Logged("term \"Count\""));
    // The order is that of the file names, ar, en, fr, nl; sorting by language name would put
    // Dutch second. The second English file adds no entry.
    EXPECT_EQ(loc.languageNames(), (std::vector<std::string>{"Arabic", "English", "French", "Dutch"}));
    ASSERT_TRUE(loc.SetLanguage("nl"));
    EXPECT_EQ(loc.Get("Settings"), "Instellingen");
}

// With no language loaded there is no source to fall back on, so a lookup returns the key, and
// stepping must cope with an empty list.
TEST_F(LocalizationTest, MissingFolderLeavesTermsShowingTheirKeys) {
    Localization loc(dir_ / "nowhere");
    EXPECT_TRUE(Logged("no folder"));
    EXPECT_TRUE(loc.languages().empty());
    EXPECT_EQ(loc.currentLanguage(), "");
    EXPECT_EQ(loc.Get("Settings"), "Settings");
    loc.NextLanguage();  // nothing to step through
    loc.PreviousLanguage();
    EXPECT_EQ(loc.current(), nullptr);
}

TEST_F(LocalizationTest, TheGamesOwnLanguagesLoadCleanly) {
    eng::EngineOptions o;
    o.dataDir = dir_ / "data";
    eng::Engine e(o);
    eng::InstallHeadlessModules(e);
    // Covers everything logged while the engine and its modules start, so a warning from another
    // module fails this test too.
    for (const auto& l : eng::Log::Captured()) EXPECT_LT(l.level, eng::LogLevel::Warning) << l.text;
    ASSERT_NE(eng::loc::Loc(), nullptr);
    EXPECT_EQ(eng::loc::Loc()->sourceLanguage()->name, "English");
    EXPECT_EQ(eng::loc::Text("Settings"), "Settings");
}

}  // namespace

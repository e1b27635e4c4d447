// The privacy-consent form as a player meets it: the platform asks for it only when consent is
// required; an answer is stored as the TCF purpose consents, turned into one consent character
// and forwarded (the backend's consent mode, the sharing options, the policy's acceptance), and
// the form does not come back once answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/LocalConsent.h"
#include "foundation/startup/SplashController.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "scene/GameScenes.h"
#include "services/consent/ConsentFormManager.h"
#include "services/consent/ConsentSettings.h"
#include "support/GameplayGame.h"

using namespace garmora;
using testsupport::GameplayGame;

namespace {

// Checks consent at three levels: the rule that turns a purpose string into a character, the whole
// form clicked through in a booted scene, and the settings parser fed literal JSON. The form tests
// share a fixture whose game is opened and left several times within one test, so engine, platform
// and manager belong to the current launch only. The stored answer file carries over between
// launches unless a test removes it. Subscriptions and static flags also outlive a launch, and the
// tests that depend on them clear them by hand.
TEST(ConsentCharacter, FollowsTheTcfPurposes) {
    struct Case {
        const char* purposes;
        // A value of 0 means no character yet, which is distinct from the character '0', a real
        // result that ends up as "denied".
        char previous, expected;
    };
    const std::vector<Case> cases = {
        {"1111111111", 0, '1'},
        {"1100001011", 0, '0'},    // purposes 1, 2, 7, 9 and 10 only
        {"1100001011", '1', '0'},
        {"0111111111", 0, 0},      // neither rule: the previous character stays
        {"0111111111", '1', '1'},
        {"11111111110", 0, '1'},   // an eleventh position does not count
        {"11000010110", 0, '0'},
        {"111", 0, 0},             // the missing positions count as '0'
        {"111", '0', '0'},
        {"111100101", 0, 0},       // purpose 10 missing
    };
    // The cast prints the previous character as a number, 0 or 49 for '1', because a raw zero
    // would put a NUL into the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(ConsentFormManager::Evaluate(c.purposes, c.previous), c.expected)
            << c.purposes << " after " << int(c.previous);
}

class Consent : public ::testing::Test {
protected:
    // The status must be set between Open and LoadScene, so that the scene already finds it when
    // it starts. A new driver is built on each call because the old one is bound to the engine of
    // the launch before.
    eng::Engine& Boot(eng::svc::ConsentStatus status, const std::string& scene = kGameplayScene) {
        eng::Engine& e = game.Open();
        platform()->configured = status;
        e.LoadScene(scene);
        e.Step(kDt);
        driver = std::make_unique<eng::PlayDriver>(e, kDt);
        driver->Frames(3);  // the update, the load and the show answer a frame apart
        return e;
    }
    eng::svc::LocalConsent* platform() { return game.engine().GetModule<eng::svc::LocalConsent>(); }
    ConsentFormManager* manager() { return game.engine().FindObjectOfType<ConsentFormManager>(true); }
    // Flattens the parameters of every backend consent record into one list in the order recorded.
    // A second forward would therefore give eight pairs instead of four and fail an exact
    // comparison.
    std::vector<std::pair<std::string, std::string>> ConsentLines() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : GameplayGame::Analytics())
            if (r.service == "backend" && r.kind == "consent")
                for (const auto& p : r.params) out.push_back(p);
        return out;
    }
    static constexpr float kDt = 1.f / 60.f;
    GameplayGame game;
    // Declared after the game, so it is destroyed before the engine it refers to.
    std::unique_ptr<eng::PlayDriver> driver;
};

// Each case takes two launches: the first answers the form and checks everything that follows from
// it, the second keeps the stored file and expects silence.
TEST_F(Consent, EachAnswerIsStoredAndForwardedOnce) {
    struct Case {
        const char* button;
        std::string purposes;
        const char* mode;       // the backend's four consent types
        std::string personalised;
        int hasUserConsent;
    };
    // The strings follow the rules tested above: all ones give '1', "1100001011" gives '0', and
    // all zeros leave the character unset, hence the empty personalised value.
    const std::vector<Case> cases = {
        {"Consent", "1111111111", "granted", "1", 1},
        {"Manage options", "1100001011", "denied", "0", 0},
        {"Do not consent", "0000000000", "denied", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Without this the answer of the previous case would still stand and no form would appear
        // to click.
        std::filesystem::remove(game.File(eng::svc::kConsentFile));
        std::vector<std::pair<std::string, char>> shared;
        // Subscribed before the boot so that a forward during startup is counted too. The handler
        // writes to a local of this iteration, so it has to be unsubscribed before the iteration
        // ends.
        ConsentFormManager::OnConsentForwarded.Subscribe(this, [&](const std::string& g, char ch) {
            shared.push_back({g, ch});
        });
        Boot(eng::svc::ConsentStatus::Required);
        EXPECT_TRUE(driver->HasVisibleText("Your privacy"));
        EXPECT_TRUE(GameConstants::isConsentShown);
        ASSERT_TRUE(driver->Click(c.button));
        driver->Frames(3);
        // Compares the whole text, so key order, the unquoted number and the final newline are all
        // part of the expected format.
        EXPECT_EQ(game.ReadFile(eng::svc::kConsentFile),
                  "{\"IABTCF_PurposeConsents\":\"" + c.purposes + "\",\"IABTCF_gdprApplies\":1}\n");
        EXPECT_FALSE(driver->HasVisibleText("Your privacy"));
        EXPECT_EQ(manager()->formsShown, 1) << "loaded again, not shown: consent is obtained";
        const nlohmann::json snap = ConsentSnapshot(game.engine());
        EXPECT_EQ(snap["status"], "obtained");
        EXPECT_EQ(snap["personalised"], c.personalised);
        if (c.personalised.empty()) {
            // "0000000000" matches neither rule: nothing the backend knows as granted, and the
            // mediation service is not told the user consented.
            EXPECT_EQ(ConsentLines(), (std::vector<std::pair<std::string, std::string>>{
                                          {"analytics_storage", "denied"}, {"ad_storage", "denied"},
                                          {"ad_user_data", "denied"}, {"ad_personalization", "denied"}}));
        } else {
            const std::vector<std::pair<std::string, std::string>> four = {
                {"analytics_storage", c.mode}, {"ad_storage", c.mode}, {"ad_user_data", c.mode},
                {"ad_personalization", c.mode}};
            EXPECT_EQ(ConsentLines(), four);
        }
        // Exactly one forward is expected, even though the form is loaded a second time after the
        // answer.
        ASSERT_EQ(shared.size(), 1u);
        EXPECT_EQ(shared[0].first, "1");
        EXPECT_EQ(eng::Prefs().GetInt(GameConstants::PolicyShown), 1);
        EXPECT_EQ(PrefsManager::hasUserConsent(), c.hasUserConsent);
        EXPECT_EQ(ConsentFormManager::MediationConsent(), c.hasUserConsent == 1);
        ConsentFormManager::OnConsentForwarded.Unsubscribe(this);
        game.Leave();
        // The flag is static and not part of the game object, so it is cleared here to let the
        // second launch begin as a fresh process would.
        GameConstants::isConsentShown = false;

        // The next start: the stored answer stands, the form does not come back.
        Boot(eng::svc::ConsentStatus::Required);
        EXPECT_FALSE(driver->HasVisibleText("Your privacy"));
        // The four lines of the first launch must be gone from the record by now, so anything
        // found here would come from this launch.
        EXPECT_TRUE(ConsentLines().empty());
        game.Leave();
    }
}

TEST_F(Consent, GdprAppliesIsPassedOnAsDecimalText) {
    for (int gdpr : {1, 0}) {
        std::filesystem::remove(game.File(eng::svc::kConsentFile));
        std::vector<std::string> shared;
        ConsentFormManager::OnConsentForwarded.Subscribe(this, [&](const std::string& g, char) { shared.push_back(g); });
        // Opened by hand instead of through Boot, because gdprApplies also has to be set before
        // the scene loads. The four frames below match Boot's single step plus three frames.
        eng::Engine& e = game.Open();
        platform()->configured = eng::svc::ConsentStatus::Required;
        platform()->gdprApplies = gdpr;
        e.LoadScene(kGameplayScene);
        driver = std::make_unique<eng::PlayDriver>(e, kDt);
        driver->Frames(4);
        ASSERT_TRUE(driver->Click("Consent"));
        driver->Frames(3);
        // Comparing with a one-element list checks the text, "1" or "0", and also that it was
        // forwarded only once.
        EXPECT_EQ(shared, std::vector<std::string>{std::to_string(gdpr)});
        ConsentFormManager::OnConsentForwarded.Unsubscribe(this);
        game.Leave();
    }
}

TEST_F(Consent, NoFormWhenConsentIsNotRequired) {
    for (auto status : {eng::svc::ConsentStatus::NotRequired, eng::svc::ConsentStatus::Obtained}) {
        Boot(status);
        EXPECT_FALSE(driver->HasVisibleText("Your privacy"));
        EXPECT_FALSE(platform()->formShowing());
        EXPECT_EQ(platform()->formsShown(), 0);
        EXPECT_TRUE(ConsentLines().empty());
        // Tests for the key itself, not its value, so even a stored 0 would fail.
        EXPECT_FALSE(eng::Prefs().HasKey(GameConstants::PolicyShown)) << "the form did not accept the policy";
        EXPECT_FALSE(GameConstants::isConsentShown);
        game.Leave();
    }
}

TEST_F(Consent, AnEmptyAnswerForwardsNothingAndTheFormComesAgain) {
    Boot(eng::svc::ConsentStatus::Required);
    ASSERT_TRUE(platform()->formShowing());
    // Answers the platform directly, since the buttons clicked in the tests above each store a
    // ten-digit string.
    platform()->Answer("");
    driver->Frames(4);
    EXPECT_TRUE(ConsentLines().empty());
    EXPECT_FALSE(eng::Prefs().HasKey(GameConstants::PolicyShown));
    EXPECT_EQ(manager()->ispersonlizd, 0);
    EXPECT_TRUE(driver->HasVisibleText("Your privacy")) << "still required: shown again";
    // One showing comes from the boot and one after the empty answer, which left consent still
    // required.
    EXPECT_EQ(platform()->formsShown(), 2);
}

TEST_F(Consent, ADamagedAnswerFileIsMovedAsideAndTheFormAsksAgain) {
    // The closing brace is missing, so this is not valid JSON, and the purposes are a number
    // instead of a string. It is written before the boot so that the launch finds it.
    game.WriteFile(eng::svc::kConsentFile, "{\"IABTCF_PurposeConsents\": 7");
    Boot(eng::svc::ConsentStatus::Required);
    EXPECT_TRUE(driver->HasVisibleText("Your privacy"));
    EXPECT_FALSE(game.Exists(eng::svc::kConsentFile));
    bool aside = false;
    // Only the start of the name is compared, as the part after the prefix varies. Together with
    // the check above, this shows the file was renamed and not just deleted.
    for (const auto& f : std::filesystem::directory_iterator(game.dir()))
        aside = aside || f.path().filename().string().rfind("consent.json.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
}

// On the splash the form stands over the privacy panel; its answer accepts the policy there too.
TEST_F(Consent, TheFormsAnswerAcceptsThePrivacyPanel) {
    eng::Engine& e = Boot(eng::svc::ConsentStatus::Required, kSplashScene);
    const SplashController* splash = e.FindObjectOfType<SplashController>(true);
    ASSERT_TRUE(splash && splash->PrivacyPolicyPanel);
    EXPECT_TRUE(splash->PrivacyPolicyPanel->activeInHierarchy());
    // Game time stands still behind the panel, yet frames still run, so the form can be clicked
    // and its answer has to set the scale back to 1.
    EXPECT_EQ(e.time().timeScale, 0.f);
    ASSERT_TRUE(driver->Click("Consent"));
    driver->Frames(3);
    EXPECT_FALSE(splash->PrivacyPolicyPanel->activeInHierarchy());
    EXPECT_EQ(e.time().timeScale, 1.f);
    EXPECT_EQ(eng::Prefs().GetInt(GameConstants::PolicyShown), 1);
    EXPECT_EQ(PrefsManager::hasUserConsent(), 1);
}

TEST(ConsentSettingsFile, RefusesABadTestDevice) {
    EXPECT_TRUE(ParseConsentSettings(R"({"testDeviceHashedId": "3F2A9C41D07B4E18A6C5E2B90D1F7A64", "isDebug": false})",
                                     "services/consent.json")
                    .ok());
    // Four digits are hexadecimal but too few. The expected error joins the name given as second
    // argument, the path of the field inside the JSON and the reason.
    const auto bad = ParseConsentSettings(R"({"testDeviceHashedId": "3F2A", "isDebug": false})", "services/consent.json");
    EXPECT_EQ(bad.errors, std::vector<std::string>{"services/consent.json: /testDeviceHashedId: must be 32 hexadecimal digits"});
}

}  // namespace

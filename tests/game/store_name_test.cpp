// The store name: what a typed, pasted or stored name may hold, the content check, the two modes
// on the signs (the popup's preview, Close, Claim with and without a reward, a kill after the
// reward, the camera's return), the day-start offer's gates; the harness's typing commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/script/Script.h"
#include "engine/script/Snapshot.h"
#include "engine/services/LocalBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/PlayerController.h"
#include "progression/storename/StoreName.h"
#include "progression/storename/StoreNameCommands.h"
#include "progression/storename/StoreNameInteractable.h"
#include "progression/storename/StoreNamePopupCanvas.h"
#include "progression/storename/StoreNameScene.h"
#include "progression/storename/StoreNameSettings.h"
#include "progression/storename/StoreNameText.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// ---- the name's rules

TEST(StoreNameText, CleaningCutsDropsAndKeepsTagsAsText) {
    // What goes in, what must be left of it, and whether the cleaning reports a character that
    // can't be shown. The flag is what decides later if the player sees a hint.
    struct Case {
        std::string typed, kept;
        bool unshowable;
    };
    // One such letter takes two bytes in UTF-8. The 21 letters are 42 bytes and must be cut to 40,
    // which is 20 letters: the limit counts characters, and a cut by bytes would keep only 10.
    std::string twentyOneUmlauts;
    for (int i = 0; i < 21; ++i) twentyOneUmlauts += "\xC3\x84";
    // Tabs, line breaks, other control characters and broken bytes vanish without a report; only
    // the emoji sets the flag. Tags pass through as plain text, and blanks stay because trimming
    // is a later step. The literal beginning with \x7F is split in two, since the letters C, a and
    // f after it would otherwise be read as more hex digits.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST", false},
        {twentyOneUmlauts, twentyOneUmlauts.substr(0, 40), false},
        {"A\tB\nC", "ABC", false},
        {"\xF0\x9F\x98\x80Shop", "Shop", true},
        {"<b>Mia</b>", "<b>Mia</b>", false},
        {"<color=red>X</color>", "<color=red>X</color>", false},
        {"Mia\xE2\x80\xA8Shop\xC2\x85!", "MiaShop!", false},  // U+2028, U+0085
        {"Jo\x80\xFFy", "Joy", false},                        // bytes that are not UTF-8
        {"\x7F" "Caf\xC3\xA9", "Caf\xC3\xA9", false},
        {"   ", "   ", false},
    };
    for (const Case& c : cases) {
        const CleanedStoreName clean = CleanStoreName(c.typed, 20);
        EXPECT_EQ(clean.text, c.kept) << c.typed;
        EXPECT_EQ(clean.droppedUnshowable, c.unshowable) << c.typed;
    }
}

TEST(StoreNameText, SavingTrimsBlanksAndAnEmptyNameShowsTheDefault) {
    EXPECT_EQ(TrimStoreName("  Mia  "), "Mia");
    EXPECT_EQ(TrimStoreName("   "), "");
    // The blanks at the ends are a no-break space and an ideographic space, so trimming must know
    // more than the ASCII blanks. The plain space inside the name stays.
    EXPECT_EQ(TrimStoreName("\xC2\xA0Mia Shop\xE3\x80\x80"), "Mia Shop");
    EXPECT_EQ(SignText("", "My Store", 20), "My Store");
    // The default is chosen after cleaning and trimming, not just for an empty string: blanks and
    // a lone emoji also leave nothing to show.
    EXPECT_EQ(SignText(" \t\n", "My Store", 20), "My Store");
    EXPECT_EQ(SignText("\xF0\x9F\x98\x80", "My Store", 20), "My Store");
    // The line break is dropped and not turned into a space, so the two words close up.
    EXPECT_EQ(SignText("Mia\nShop", "My Store", 20), "MiaShop");
}

TEST(StoreNameContent, TheShippedFilesAreWholeAndABadValueIsNamed) {
    // Compared with an empty list instead of asking whether it is empty, so that a failure prints
    // the errors themselves.
    EXPECT_EQ(StoreNameContentErrors(eng::AssetsDir()), std::vector<std::string>{});
    const StoreNameSettings s = LoadStoreNameSettings(eng::AssetsDir()).settings;
    EXPECT_EQ(s.defaultStoreName, "My Store");
    EXPECT_EQ(s.maxInputLength, 20);
    EXPECT_EQ(s.previewFov, 76.f);
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has a single bad value, and the whole error list is compared, so a second
    // complaint about a good value would fail too. The numbers 0 and 180 lie just outside their
    // ranges of 1 to 100 and 1 to 179.
    const Case cases[] = {
        {R"({"defaultStoreName": "My Store", "maxInputLength": 0, "previewFov": 76})",
         "f: /maxInputLength: 0 must be a whole number from 1 to 100"},
        {R"({"defaultStoreName": " ", "maxInputLength": 20, "previewFov": 76})",
         "f: /defaultStoreName: \" \" must be a name the signs can show, without blanks around it"},
        {R"({"defaultStoreName": "My Store", "maxInputLength": 20, "previewFov": 180})",
         "f: /previewFov: 180 must be a number of degrees from 1 to 179"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseStoreNameSettings(c.text, "f").errors, std::vector<std::string>{c.error});
}

TEST(StoreNameCommands, TypedTextTakesQuotesAndEscapes) {
    EXPECT_EQ(TypedText("Mia"), "Mia");
    // Quotes are the way to type blanks at the ends; the quotes themselves are not typed.
    EXPECT_EQ(TypedText("\"   \""), "   ");
    // The C++ literal holds a backslash and a letter, as a script would; turning the pair into one
    // control character is the work of TypedText.
    EXPECT_EQ(TypedText("A\\tB\\nC"), "A\tB\nC");
    EXPECT_EQ(TypedText("\\u{1F600}Shop"), "\xF0\x9F\x98\x80Shop");
    // An unknown escape gives no text at all rather than a guess. The next line does the same for
    // D800, half of a surrogate pair, which has no valid UTF-8 form.
    EXPECT_EQ(TypedText("bad\\q"), std::nullopt);
    EXPECT_EQ(TypedText("\\u{D800}"), std::nullopt);
}

// ---- in the game

class StoreNameGame : public ::testing::Test {
protected:
    // Starts the game with preferences prepared. They must be in place before the gameplay scene
    // loads, so the game is opened first, the values are written and saved, and only then is the
    // scene loaded.
    eng::Engine& Boot(bool rewarded, const std::vector<std::pair<std::string, std::string>>& stored = {}) {
        eng::Engine& engine = game.Open();
        // The mode is set twice, as the value to be fetched and as the stored one further down, so
        // it is the same before and after the fetch.
        engine.GetModule<eng::svc::RemoteBackendOptions>()->overrides["isStoreNameOnRewarded"] = rewarded;
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().SetInt("isStoreNameOnRewarded", rewarded ? 1 : 0);
        for (const auto& [k, v] : stored) eng::Prefs().SetString(k, v);
        eng::Prefs().Save();
        engine.LoadScene(kGameplayScene);
        engine.StepSeconds(2.5f, 0.05f);  // the remote values have arrived
        return engine;
    }
    eng::Engine& e() { return game.engine(); }
    // Looked up at each call and not kept, because several tests close the game and boot it again,
    // which would leave a stored pointer behind.
    StoreName* Owner() { return ReferenceManager::Instance()->StoreName; }
    StoreNamePopupCanvas* Popup() { return Owner()->storeNamePopUpCanvas; }
    std::vector<std::string> Signs() { return {Owner()->storeName1->text, Owner()->storeName2->text}; }
    std::string Hint() { return UICanvases::Instance()->hintCanvas->hintText->text(); }
    eng::Camera* Cam() { return ReferenceManager::Instance()->PlayerController->playerCam; }
    // A fatal check needs a function returning void, and it leaves only this function, not the
    // calling test. Typing goes to the popup's field, so the popup has to be open and focused
    // first.
    void Type(const std::string& text) {
        eng::ui::InputField* f = Popup()->nameTextInputField;
        ASSERT_TRUE(f->isFocused());
        f->TypeText(text);
    }
    // The names of the recorded design events that start with prefix, in the order in which they
    // were recorded. A match further inside the name doesn't count, so "StoreName_" leaves out
    // "Rewarded_StoreName_UserOpened".
    static std::vector<std::string> Designs(const std::string& prefix) {
        std::vector<std::string> out;
        for (const eng::svc::AnalyticsRecord& ev : GameplayGame::Analytics())
            if (ev.service == "gameAnalytics" && ev.kind == "design" && ev.name.rfind(prefix, 0) == 0) out.push_back(ev.name);
        return out;
    }
    // An ad needs time to load. This steps up to 400 times by 0.05 s, which is 20 s of game time,
    // and returns false if none is ready by then.
    bool WaitRewardedReady() {
        auto* net = e().GetModule<eng::ads::LocalAdNetwork>();
        return e().StepUntil([&] { return net->IsReady(eng::ads::Format::Rewarded); }, 400, 0.05f);
    }

    GameplayGame game;
};

TEST_F(StoreNameGame, ANewStoreShowsTheDefaultAndABadStoredNameShowsCleaned) {
    Boot(false);
    EXPECT_EQ(Signs(), (std::vector<std::string>{"My Store", "My Store"}));
    // The default is also written to the preferences, not just shown on the signs.
    EXPECT_EQ(eng::Prefs().GetString("StoreName"), "My Store");
    game.Close();
    // The control character, the emoji and the broken byte go first, which leaves a blank at the
    // end; that is trimmed, and "Mia Shop" remains.
    Boot(false, {{"StoreName", "Mia\x01\xF0\x9F\x98\x80 Shop \x80"}});
    EXPECT_EQ(Signs(), (std::vector<std::string>{"Mia Shop", "Mia Shop"}));
    game.Close();
    Boot(false, {{"StoreName", "  \t "}});
    EXPECT_EQ(Signs(), (std::vector<std::string>{"My Store", "My Store"}));
}

TEST_F(StoreNameGame, TheModeFollowsTheFetchedValue) {
    Boot(true);
    // The cast is unchecked: it relies on the first entry of the list being a store name sign.
    StoreNameInteractable* sign = static_cast<StoreNameInteractable*>(Owner()->allInteractables[0]);
    EXPECT_TRUE(sign->canInteract);
    EXPECT_TRUE(sign->vidIcon1->activeSelf());
    game.Close();
    Boot(false);
    // Fetched again, because the earlier pointer belonged to the game that was closed.
    sign = static_cast<StoreNameInteractable*>(Owner()->allInteractables[0]);
    EXPECT_FALSE(sign->canInteract);
    EXPECT_FALSE(sign->vidIcon1->activeSelf());
    EXPECT_EQ(PrefsManager::isStoreNameOnRewarded(), 0);
}

TEST_F(StoreNameGame, ThePreviewShowsTypingCutAtTwentyAndCloseRestoresTheNameAndTheView) {
    Boot(true);
    // Read before the popup opens, since opening it changes the lens to the 76 degrees of the
    // settings.
    const float fov = Cam()->fieldOfView;
    Owner()->ShowPopUp();
    e().StepSeconds(0.5f, 0.05f);
    EXPECT_TRUE(Popup()->IsOpen());
    EXPECT_EQ(Cam()->fieldOfView, 76.f);
    Type("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(Popup()->nameTextInputField->text(), "ABCDEFGHIJKLMNOPQRST");
    // The signs follow the field's text after the cut, not the 25 letters typed.
    EXPECT_EQ(Signs(), (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"}));
    Popup()->closeBttn->onClick.Invoke();
    e().Step(1.f / 60.f);  // the camera takes its lens at the next frame
    EXPECT_EQ(Signs(), (std::vector<std::string>{"My Store", "My Store"}));
    EXPECT_EQ(Cam()->fieldOfView, fov) << "the view the preview began from";
    // The whole list is compared, so it also proves that the popup was not shown on its own during
    // the boot.
    EXPECT_EQ(Designs("StoreName_"), (std::vector<std::string>{"StoreName_Popup_Shown_UserOpened", "StoreName_Popup_Closed"}));
    // Closing is not a claim: the flag that would end the day-start offer must stay unset.
    EXPECT_FALSE(eng::Prefs().HasKey(GameConstants::isStoreNameChangedOncePref));
}

TEST_F(StoreNameGame, AnEmojiShowsTheHintAndAnEmptyClaimAsksForNoAd) {
    Boot(true);
    Owner()->ShowPopUp();
    e().StepSeconds(0.5f, 0.05f);
    Type("\xF0\x9F\x98\x80");
    EXPECT_EQ(Popup()->nameTextInputField->text(), "");
    EXPECT_EQ(Hint(), kUnshowableCharacterHint);
    // The field takes blanks as they are; it is the claim that refuses them, before an ad is asked
    // for.
    Type("   ");
    Popup()->claimBttn->onClick.Invoke();
    EXPECT_EQ(Hint(), kEmptyStoreNameHint);
    EXPECT_TRUE(Popup()->IsOpen());
    EXPECT_FALSE(eng::Prefs().HasKey(GameConstants::isStoreNameChangedOncePref));
    EXPECT_FALSE(e().GetModule<eng::ads::LocalAdNetwork>()->showing());
}

TEST_F(StoreNameGame, AClaimWithoutARewardKeepsTheNameAndEndsTheOffer) {
    Boot(true);
    // With no ad to show, the claim can't earn its reward.
    e().GetModule<eng::ads::LocalAdNetwork>()->SetFill(eng::ads::LocalAdNetwork::Fill::NoFill);
    Owner()->ShowPopUp();
    e().StepSeconds(0.5f, 0.05f);
    Type("Mia");
    Popup()->claimBttn->onClick.Invoke();
    e().StepSeconds(1.f, 0.05f);
    EXPECT_FALSE(Popup()->IsOpen());
    EXPECT_EQ(Signs(), (std::vector<std::string>{"My Store", "My Store"}));
    // The flag is set by the claim itself, even though the name was not changed. The day-start
    // offer reads it, so the call below must decline.
    EXPECT_EQ(eng::Prefs().GetInt(GameConstants::isStoreNameChangedOncePref), 1);
    EXPECT_FALSE(Popup()->ShowNameChangePopupOnDayStartNoDelay());
}

TEST_F(StoreNameGame, TheWatchedAdSavesTheTrimmedNameAndAKillKeepsIt) {
    Boot(true);
    // Without a loaded ad the claim would take the path with no reward, so the wait comes before
    // the popup is opened.
    ASSERT_TRUE(WaitRewardedReady());
    e().GetModule<eng::ads::LocalAdNetwork>()->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    Owner()->ShowPopUp();
    e().StepSeconds(0.5f, 0.05f);
    Type("  <b>Mia</b>  ");
    Popup()->claimBttn->onClick.Invoke();
    // Long enough for the ad to run to its end and for the reward to be handed out.
    e().StepSeconds(8.f, 0.05f);
    EXPECT_EQ(Signs(), (std::vector<std::string>{"<b>Mia</b>", "<b>Mia</b>"}));
    EXPECT_EQ(Designs("Rewarded_StoreName"),
              (std::vector<std::string>{"Rewarded_StoreName", "Rewarded_StoreName_UserOpened"}));
    game.Close();  // killed: nothing more is saved
    // Opened without loading the scene: the name must come from what was saved on disk, not from a
    // sign.
    game.Open();
    EXPECT_EQ(eng::Prefs().GetString("StoreName"), "<b>Mia</b>");
}

TEST_F(StoreNameGame, DirectModeTypesOnBothSignsAndRefusesAnEmptySubmit) {
    Boot(false);
    Owner()->ActiveInputField("2");
    eng::ui::InputField* f = Owner()->InputFieldStoreName2;
    ASSERT_TRUE(f->isFocused());
    EXPECT_EQ(Owner()->OpenField(), f);
    // The field starts with the current name, so it is emptied before typing; otherwise the text
    // would be added to it.
    f->setText("");
    f->TypeText(" Corner ");
    // While typing, the signs show the blanks as well. Submit trims, and then stores and shows
    // "Corner".
    EXPECT_EQ(Signs(), (std::vector<std::string>{" Corner ", " Corner "}));
    f->Submit();
    EXPECT_EQ(eng::Prefs().GetString("StoreName"), "Corner");
    EXPECT_EQ(Signs(), (std::vector<std::string>{"Corner", "Corner"}));
    EXPECT_EQ(Owner()->OpenField(), nullptr);
    Owner()->ActiveInputField("1");
    // A blank submit must leave the stored name alone and say why, rather than fall back to the
    // default.
    Owner()->InputFieldStoreName1->setText("  ");
    Owner()->InputFieldStoreName1->Submit();
    EXPECT_EQ(eng::Prefs().GetString("StoreName"), "Corner");
    EXPECT_EQ(Hint(), kEmptyStoreNameHint);
    // There are signs 1 and 2 only; any other number must open no field.
    Owner()->ActiveInputField("3");
    EXPECT_EQ(Owner()->OpenField(), nullptr);
}

TEST_F(StoreNameGame, TheDayStartOfferOpensOnlyInRewardedModeBeforeAnyClaim) {
    struct Case {
        bool rewarded, claimedOnce, opens;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        game.Close();
        Boot(c.rewarded);
        // Set after the boot and before the offer is asked for, since the offer reads it when
        // deciding whether to open.
        if (c.claimedOnce) eng::Prefs().SetInt(GameConstants::isStoreNameChangedOncePref, 1);
        // Clears what the boot recorded, so the count below is about this offer alone.
        GameplayGame::ClearAnalytics();
        Popup()->ShowNameChangePopupOnDayStart();
        // The steps of 0.9 and 0.2 s bracket the delay of the offer: still closed after 0.9,
        // decided by 1.1.
        e().StepSeconds(0.9f, 0.05f);
        EXPECT_FALSE(Popup()->IsOpen());
        e().StepSeconds(0.2f, 0.05f);
        EXPECT_EQ(Popup()->IsOpen(), c.opens) << c.rewarded << c.claimedOnce;
        EXPECT_EQ(Designs("StoreName_Popup_Shown").size(), c.opens ? 1u : 0u);
        // Tells an offer made by the game from a popup opened by the player, which the analytics
        // names also keep apart.
        if (c.opens) EXPECT_FALSE(StoreNamePopupCanvas::isClaimedFromUserOpenedPopup);
    }
}

TEST_F(StoreNameGame, TypeAndKeyNeedAFocusedField) {
    Boot(true);
    // Each script gets a new player, so no state carries over from the failed run to the next. The
    // exit code is 0 when all its commands worked.
    auto run = [&](const std::string& script) {
        eng::ScriptPlayer player(e());
        return player.PlaySource(script).exitCode;
    };
    EXPECT_EQ(run("type Mia\n"), 1);
    Owner()->ShowPopUp();
    e().StepSeconds(0.5f, 0.05f);
    // The quotes keep the blank at the end, so four characters are typed; two backspaces remove
    // the blank and the "a", and "Mi" remains.
    EXPECT_EQ(run("type \"Mia \"\nwait 0.1\nkey backspace 2\nwait 0.1\n"), 0);
    EXPECT_EQ(Popup()->nameTextInputField->text(), "Mi");
    EXPECT_EQ(Signs(), (std::vector<std::string>{"Mi", "Mi"}));
    // The snapshot keeps the draft and the stored name apart: "field" already reads "Mi" while
    // "name" is still the default, as nothing was claimed.
    const nlohmann::json snap = e().GetModule<eng::StateSnapshot>()->Take()["storeName"];
    EXPECT_EQ(snap["popupOpen"], true);
    EXPECT_EQ(snap["field"], "Mi");
    EXPECT_EQ(snap["mode"], "rewarded");
    EXPECT_EQ(snap["name"], "My Store");
    EXPECT_EQ(snap["fieldOfView"], 76.f);
}

}  // namespace
}  // namespace garmora

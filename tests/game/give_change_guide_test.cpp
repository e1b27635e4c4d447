// The give-change guide: the track it builds over the change or the card amount, and the
// pointer it shows after each key the player presses on the change panel and the card keypad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/checkout/CardTerminal.h"
#include "store_operation/checkout/CashChangePanel.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/checkout/InputKeyTut.h"
#include "store_operation/checkout/MoneyTable.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

// Builds a checkout on a headless engine with one key object per denomination and digit, runs cash
// or card payments through it and checks which key's pointer shows. PayCash and PayCard start the
// guide; Give and Type press values on the panel or keypad and read Pointed after each press, so a
// test can compare a list of pointers with the expected track. The guide's state sits in the
// CheckOutSystem that both input components are linked to. The tutorial flag, preferences and
// decimal separator are static, so the fixture sets them before a payment. The last test needs no
// fixture and feeds the money table parser directly.
class Guide : public ::testing::Test {
protected:
    Guide() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        SetDecimalSeparator('.');
        // The guide runs with the flag set and the step at 12; with the step at 13 the same
        // payment builds no track.
        GameConstants::isTutorial = true;
        PrefsManager::setTutorialStep(12);
        PrefsManager::setPlayerCash(500);
        system_ = engine_.CreateObject("CheckOutSystem")->AddComponent<CheckOutSystem>();
        panel_ = engine_.CreateObject("CashPanel")->AddComponent<CashChangePanel>();
        pad_ = engine_.CreateObject("CardTerminal")->AddComponent<CardTerminal>();
        system_->cashChangePanelScript = panel_;
        system_->cardTerminalScript = pad_;
        system_->CashPanel = panel_->gameObject();
        system_->CardTerminalObj = pad_->gameObject();
        const MoneyTable money = LoadMoneyTable(eng::AssetsDir()).table;
        // GuideText gives the key the same spelling the track uses, such as "0.5". The keys keep
        // the table's order, and one test relies on the 1¢ key being last.
        for (const Denomination& d : money.denominations) system_->inputKeysCash.push_back(Key(CheckOutSystem::GuideText(d.value)));
        system_->inputKeyTutUndoCash = Key("-2");
        system_->inputKeyTutResetCash = Key("-1");
        system_->inputKeyTutOkCash = Key("-3");
        for (int d = 0; d <= 9; ++d) system_->inputKeysCard.push_back(Key(std::to_string(d)));
        // The separator key goes in after the ten digits, so pop_back on this list removes just
        // that key.
        system_->inputKeysCard.push_back(Key("-4"));
        system_->inputKeyTutUndoCard = Key("-2");
        system_->inputKeyTutOkCard = Key("-3");
        engine_.Step(1.f / 60.f);  // start: the panels get the checkout
    }
    ~Guide() override {
        // Both values outlive the fixture, so they are put back for whatever test runs next in the
        // process.
        GameConstants::isTutorial = false;
        SetDecimalSeparator('.');
    }
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }
    InputKeyTut* Key(const std::string& value) {
        auto* key = engine_.CreateObject("Key" + value)->AddComponent<InputKeyTut>();
        key->keyValue = value;
        key->keyHand = engine_.CreateObject("Hand" + value);
        // The hand starts hidden, so a hand that Pointed finds active was switched on by the
        // guide.
        key->keyHand->SetActive(false);
        return key;
    }
    // What the one shown pointer marks: a key value, "Undo", "OK", or "" when none shows; "several"
    // when more than one does.
    std::string Pointed() const {
        std::vector<std::string> shown;
        // A hand counts by its own active flag, and a key that is null is passed over.
        auto look = [&shown](const InputKeyTut* k, const std::string& as) {
            if (k && k->keyHand->activeSelf()) shown.push_back(as);
        };
        for (const auto* list : {&system_->inputKeysCash, &system_->inputKeysCard})
            for (const InputKeyTut* k : *list) look(k, k->keyValue);
        look(system_->inputKeyTutUndoCash, "Undo");
        look(system_->inputKeyTutUndoCard, "Undo");
        look(system_->inputKeyTutOkCash, "OK");
        look(system_->inputKeyTutOkCard, "OK");
        // No expected value is "several", so two pointers showing at once fail the comparison even
        // if one of them is right.
        if (shown.size() > 1) return "several";
        return shown.empty() ? "" : shown.front();
    }
    // The customer hands over cash: the change due is given - subtotal.
    void PayCash(float subTotal, float given) {
        // The subtotal is in place before the payment arrives: 12.50 against 20 given leaves 7.50
        // to guide.
        system_->subTotal = subTotal;
        system_->ReceivePayment(given, PaymentType::Cash);
    }
    // A card pays exactly the subtotal, so the guide spells that amount on the keypad and no
    // change is due.
    void PayCard(float subTotal) {
        system_->subTotal = subTotal;
        system_->ReceivePayment(subTotal, PaymentType::Card);
    }
    // Presses each value and records the pointer after each.
    std::vector<std::string> Give(const std::vector<float>& values) {
        std::vector<std::string> after;
        for (float v : values) {
            panel_->GiveRemaining(v);
            after.push_back(Pointed());
        }
        return after;
    }
    // Presses one key per character and records the pointer after each. A 'u' stands for undo;
    // other characters, the '.' included, go to the keypad as one-character strings.
    std::vector<std::string> Type(const std::string& keys) {
        std::vector<std::string> after;
        for (char c : keys) {
            if (c == 'u')
                pad_->OnClickUndo();
            else
                pad_->InPut(std::string(1, c));
            after.push_back(Pointed());
        }
        return after;
    }

    // Declared before the engine because Options() reads its path while the engine is being
    // constructed. Members are destroyed in reverse, so the directory also outlasts the engine.
    testsupport::TempDir dir_;
    eng::Engine engine_;
    CheckOutSystem* system_ = nullptr;
    CashChangePanel* panel_ = nullptr;
    CardTerminal* pad_ = nullptr;
};

using Track = std::vector<std::string>;

TEST_F(Guide, TracksSplitCashGreedilyInWholeCentsAndSpellTheCardAmount) {
    struct Case {
        PaymentType type;
        float amount;
        char separator;
        Track track;
    };
    // The largest value that still fits is taken each time. For 88.88, 50 + 20 + 10 + 5 + 1 + 1 +
    // 1 leaves 0.88; 0.5, 0.25 and 0.1 leave 0.03, which takes three 0.01 entries. The card track
    // holds "-4" for the separator whichever character is set.
    const Case cases[] = {
        {PaymentType::Cash, 7.5f, '.', {"5", "1", "1", "0.5"}},
        {PaymentType::Cash, 0.3f, '.', {"0.25", "0.05"}},
        {PaymentType::Cash, 88.88f, '.', {"50", "20", "10", "5", "1", "1", "1", "0.5", "0.25", "0.1", "0.01", "0.01", "0.01"}},
        {PaymentType::Card, 12.5f, '.', {"1", "2", "-4", "5"}},
        {PaymentType::Card, 12.5f, ',', {"1", "2", "-4", "5"}},
        {PaymentType::Card, 7.f, ',', {"7"}},
    };
    for (const Case& c : cases) {
        SetDecimalSeparator(c.separator);
        system_->MakeTutorialTrack(c.amount, c.type);
        EXPECT_EQ(system_->tutorialTrack, c.track) << c.amount << " " << c.separator;
        // Each track entry must have found a key to point at, repeated entries included.
        EXPECT_EQ(system_->currentTuTTrackInputKeys.size(), c.track.size());
        EXPECT_EQ(Pointed(), c.track.front());
    }
    // The amount string follows the chosen separator although the track does not: "12,5" has one
    // digit after it.
    SetDecimalSeparator(',');
    system_->MakeTutorialTrack(12.5f, PaymentType::Card);
    EXPECT_EQ(system_->changeToGiveString, "12,5");
    EXPECT_EQ(system_->countAfterSeparatorReq, 1);
}

TEST_F(Guide, AnAmountTheKeysCannotMakeIsNotGuided) {
    system_->inputKeysCash.pop_back();  // no 1¢ key: 0.03 cannot be made
    // With the 1¢ key gone no remaining key fits into 3 cents. The track must then be empty, not
    // partly built.
    system_->MakeTutorialTrack(0.03f, PaymentType::Cash);
    EXPECT_TRUE(system_->tutorialTrack.empty());
    EXPECT_EQ(Pointed(), "");
    panel_->GiveRemaining(0.05f);  // inputs find nothing to judge
    EXPECT_EQ(Pointed(), "");
    system_->inputKeysCard.pop_back();  // no separator key
    // The digits 2 and 5 still have keys, but the missing separator alone is enough to leave the
    // whole amount unguided.
    system_->MakeTutorialTrack(2.5f, PaymentType::Card);
    EXPECT_TRUE(system_->tutorialTrack.empty());
    EXPECT_EQ(Pointed(), "");
}

TEST_F(Guide, CashChangeIsShownKeyByKeyThenOkWhichEndsTheGuide) {
    PayCash(12.5f, 20.f);  // change 7.50
    EXPECT_EQ(Pointed(), "5");
    // The track is 5, 1, 1, 0.5 and its first entry already shows, so each press reveals the entry
    // after it and the fourth press reveals OK.
    EXPECT_EQ(Give({5, 1, 1, 0.5f}), (Track{"1", "1", "0.5", "OK"}));
    panel_->OnClickOk();
    EXPECT_EQ(Pointed(), "");
    EXPECT_FALSE(system_->awaitingPayment);  // accepted
}

TEST_F(Guide, AWrongKeyPointsAtUndoUntilEachWrongIsTakenBack) {
    PayCash(12.5f, 20.f);
    EXPECT_EQ(Give({10}), (Track{"Undo"}));
    panel_->OnClickUndo();
    EXPECT_EQ(Pointed(), "5");

    // The 5 is right, then two wrong values follow. Each needs its own undo, so the first undo
    // leaves the pointer on Undo and the second brings back the 1 that was due.
    EXPECT_EQ(Give({5, 20, 50}), (Track{"1", "Undo", "Undo"}));
    panel_->OnClickUndo();
    EXPECT_EQ(Pointed(), "Undo");
    panel_->OnClickUndo();
    EXPECT_EQ(Pointed(), "1");
    EXPECT_EQ(Give({1, 1, 0.5f}), (Track{"1", "0.5", "OK"}));

    // A wrong key once all is given, undone: OK again; a wrong key at the last entry, undone:
    // the last entry again, never OK with change short.
    EXPECT_EQ(Give({1}), (Track{"Undo"}));
    panel_->OnClickUndo();
    EXPECT_EQ(Pointed(), "OK");
    panel_->OnClickUndo();  // takes the 0.5 back: it is due again
    EXPECT_EQ(Pointed(), "0.5");
    // Entries are matched by key, not by sum: 0.25 would fit into the 0.5 still due, yet it is
    // wrong.
    EXPECT_EQ(Give({0.25f}), (Track{"Undo"}));
    panel_->OnClickUndo();
    EXPECT_EQ(Pointed(), "0.5");
}

TEST_F(Guide, AnUnaskedUndoStepsBackOneEntry) {
    PayCash(12.5f, 20.f);
    Give({5, 1});
    EXPECT_EQ(Pointed(), "1");
    panel_->OnClickUndo();  // the 1 given is taken back: it is due again
    EXPECT_EQ(Pointed(), "1");
    // The pointer reads "1" before and after this undo because the track holds two 1 entries. The
    // counter is what shows the step back: 5 is given, so it stands at 1.
    EXPECT_EQ(system_->changeTutStepCounter, 1);
    panel_->OnClickUndo();
    EXPECT_EQ(Pointed(), "5");
    panel_->OnClickUndo();  // nothing given: the panel does not tell the guide
    EXPECT_EQ(Pointed(), "5");
}

TEST_F(Guide, ResetStartsOverAtTheFirstEntry) {
    PayCash(12.5f, 20.f);
    Give({5, 1, 20});
    EXPECT_EQ(Pointed(), "Undo");
    panel_->OnClickReset();
    EXPECT_EQ(Pointed(), "5");
    // The reset clears the wrong 20 along with the right entries; a count left over would keep the
    // pointer on Undo.
    EXPECT_EQ(system_->wrongInputCounter, 0);
    EXPECT_EQ(Give({5, 1, 1, 0.5f}), (Track{"1", "1", "0.5", "OK"}));
}

TEST_F(Guide, CardAmountIsTypedKeyByKeyAndATrailingZeroIsNotWrong) {
    PayCard(12.5f);
    EXPECT_EQ(Pointed(), "1");
    // 12.50 equals 12.5, so the last 0 goes past the end of the track and the pointer stays on OK.
    EXPECT_EQ(Type("12.50"), (Track{"2", "-4", "5", "OK", "OK"}));
    pad_->OnClickOk();
    EXPECT_EQ(Pointed(), "");
    EXPECT_FALSE(system_->awaitingPayment);
}

TEST_F(Guide, CardWrongDigitsAreUndoneOnePerWrongPart) {
    PayCard(12.5f);
    EXPECT_EQ(Type("13"), (Track{"2", "Undo"}));
    EXPECT_EQ(Type("u"), (Track{"2"}));
    // The 1 is still typed, so "2." completes "12." and a 5 is due. The 6 and the 7 are both
    // wrong, which makes the count 2 and calls for two undos.
    EXPECT_EQ(Type("2.67"), (Track{"-4", "5", "Undo", "Undo"}));
    EXPECT_EQ(system_->wrongInputCounter, 2);
    EXPECT_EQ(Type("uu"), (Track{"Undo", "5"}));
    EXPECT_EQ(Type("5"), (Track{"OK"}));
    // The keypad shown again (a new payment) starts over.
    pad_->ResetCardTerminal();
    EXPECT_EQ(Pointed(), "1");
}

TEST_F(Guide, OutsideTheCheckoutStepNothingIsGuided) {
    // The payment itself is the same as in the guided tests; only the step differs.
    PrefsManager::setTutorialStep(13);
    PayCash(12.5f, 20.f);
    EXPECT_EQ(Pointed(), "");
    EXPECT_TRUE(system_->tutorialTrack.empty());
}

TEST(GuideKeys, SpecialNumbersEqualToAKeyAndKeysOfZeroOrLessAreRefused) {
    // The text stops before its closing brace, which each tail supplies after its tutorialKeys
    // object.
    const std::string head =
        R"({"denominations": [{"value": 5, "label": "$5"}, {"value": 0.5, "label": "50c"}],
            "templates": [{"name": "5"}, {"name": "0.5"}])";
    struct Case {
        std::string tail;
        std::string error;  // empty: accepted
    };
    // The number 7 matches neither 5 nor 0.5, yet it is refused with the same message as the 5.
    // When ok and dot are both -3, the error names dot.
    const Case cases[] = {
        {R"(, "tutorialKeys": {"reset": -1, "undo": -2, "ok": -3, "dot": -4}})", ""},
        {R"(, "tutorialKeys": {"reset": 5, "undo": -2, "ok": -3, "dot": -4}})",
         "t.json: /tutorialKeys/reset: must differ from every key value and the other tutorial keys"},
        {R"(, "tutorialKeys": {"reset": -1, "undo": 7, "ok": -3, "dot": -4}})",
         "t.json: /tutorialKeys/undo: must differ from every key value and the other tutorial keys"},
        {R"(, "tutorialKeys": {"reset": -1, "undo": -2, "ok": -3, "dot": -3}})",
         "t.json: /tutorialKeys/dot: must differ from every key value and the other tutorial keys"},
        {R"(, "tutorialKeys": {"reset": -1, "undo": -2, "ok": "x", "dot": -4}})", "t.json: /tutorialKeys/ok: must be a number"},
    };
    for (const Case& c : cases) {
        const MoneyTableLoad load = ParseMoneyTable(head + c.tail, "t.json");
        if (c.error.empty()) {
            EXPECT_TRUE(load.ok()) << (load.errors.empty() ? "" : load.errors.front());
            EXPECT_EQ(load.table.dotKey, -4.f);
        } else {
            ASSERT_FALSE(load.errors.empty()) << c.tail;
            EXPECT_EQ(load.errors.front(), c.error);
        }
    }
    const MoneyTableLoad zero = ParseMoneyTable(
        R"({"denominations": [{"value": 0, "label": "0"}], "templates": [{"name": "0"}]})", "t.json");
    // This text has no tutorialKeys, and the first error is still the one for the denomination.
    // The check must stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(zero.errors.empty());
    EXPECT_EQ(zero.errors.front(), "t.json: /denominations/0/value: must be a number above 0 and at most 1000");
}

}  // namespace
}  // namespace garmora

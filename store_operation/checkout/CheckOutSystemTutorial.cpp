// The give-change guide of CheckOutSystem and the till's tutorial frames.
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/MoneyText.h"
#include "store_operation/checkout/CardTerminal.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "engine/core/Transform.h"
#include "store_operation/checkout/InputKeyTut.h"
#include "store_operation/checkout/TutorialPointer.h"

namespace garmora {

namespace {

void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void ShowHand(const InputKeyTut* key, bool on) {
    if (key) Show(key->keyHand, on);
}

// Key values and special numbers are whole cents or small negative integers: equal when they
// round to the same cent.
bool Same(float a, float b) { return eng::ToCents(a) == eng::ToCents(b); }

// Parsing does not depend on the locale: the decimal mark is a point, as in "0.25". Text that is
// not a number leaves the result at 0, which the cash split in MakeTutorialTrack skips.
float ReadGuideText(const std::string& text) {
    float v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

std::string CheckOutSystem::GuideText(float value) { return MoneyPlainText(value); }

// ---------------------------------------------------------------- the world pointers

namespace {
constexpr float kPointerAbove = 0.18f;  // metres above what a world pointer marks

// A null target hides the pointer and also clears its mark, so it does not keep referring to an
// item that has gone. The position is left as it was in that case.
void PointAt(eng::GameObject* hand, eng::GameObject* target) {
    if (!hand) return;
    if (auto* mark = hand->GetComponent<TutorialPointer>()) mark->marks = target;
    if (target) hand->transform()->setPosition(target->transform()->position() + eng::Vec3{0.f, kPointerAbove, 0.f});
    hand->SetActive(target != nullptr);
}
}  // namespace

void CheckOutSystem::PointAtNextCounterItem() {
    eng::GameObject* next = nullptr;
    // Outside the tutorial's checkout step next stays null, and the call below then hides the
    // pointer instead of leaving it over an old item.
    if (isGiveChangeTutActive() && productsOnTable)
        for (const auto& item : *productsOnTable)
            if (item) {
                next = item.Get();
                break;
            }
    PointAt(tutCOProductHand, next);
}

void CheckOutSystem::PointAtPayment(eng::GameObject* payment) {
    PointAt(tutTakePaymentHand, isGiveChangeTutActive() ? payment : nullptr);
}

// ---------------------------------------------------------------- the till's frames

void CheckOutSystem::ResetTutHighlighters() {
    Show(posDisplayHLCash, false);
    Show(posDisplayHLCard, false);
    if (!tutorialHands.empty()) ResetEndTutorial();
}

// ---------------------------------------------------------------- the track

void CheckOutSystem::MakeTutorialTrack(float remainingToGive, PaymentType paymentType) {
    tutorialTrack.clear();
    currentTuTTrackInputKeys.clear();
    tutorialHands.clear();
    changeToGiveString = PlainNumberText(remainingToGive);
    currentPaymentType = paymentType;
    const bool card = paymentType == PaymentType::Card;
    // The lists and the Undo and OK keys are picked once here, so the judging and stepping code
    // below can work on the current ones for both payment types.
    currentInputKeys = card ? inputKeysCard : inputKeysCash;
    currentInputKeyTutUndo = card ? inputKeyTutUndoCard : inputKeyTutUndoCash;
    currentInputKeyTutOK = card ? inputKeyTutOkCard : inputKeyTutOkCash;
    bool madeWhole = true;
    if (card) {
        const char separator = DecimalSeparator();
        // An amount written as 12.5 with a point as separator becomes the entries "1", "2", the
        // separator's special number and "5".
        for (char c : changeToGiveString)
            tutorialTrack.push_back(c == separator ? GuideText(dotReqValue) : std::string(1, c));
        GetCountsAfterSeparatorReq();
    } else {
        // Greedy over the keys, largest first, in whole cents.
        long long left = eng::ToCents(remainingToGive);
        for (const InputKeyTut* key : inputKeysCash) {
            if (!key) continue;
            const long long cents = eng::ToCents(ReadGuideText(key->keyValue));
            if (cents <= 0) continue;  // refused at start; never an endless split
            // With keys of 2, 1, 0.25, 0.10 and 0.05, change of 3.40 splits as 340, 140, 40, 15, 5
            // and 0 cents left, giving one entry for each key. Whole cents keep rounding errors
            // from leaving a remainder.
            for (; left >= cents; left -= cents) tutorialTrack.push_back(key->keyValue);
        }
        madeWhole = left == 0;
    }
    // Entries are matched to keys by exact text, so "0.5" would not find a key spelled "0.50". The
    // track, the keys and the hands are filled in the same order, which lets changeTutStepCounter
    // index all three.
    for (const std::string& entry : tutorialTrack) {
        InputKeyTut* found = nullptr;
        for (InputKeyTut* key : currentInputKeys)
            if (key && key->keyValue == entry) {
                found = key;
                break;
            }
        if (!found) {
            madeWhole = false;
            break;
        }
        currentTuTTrackInputKeys.push_back(found);
        tutorialHands.push_back(found->keyHand);
    }
    if (!madeWhole || tutorialTrack.empty()) {
        // Pointing at a key that is not there, or at change that falls short, would mislead:
        // this payment goes unguided.
        GM_WARN("checkout: the guide has no keys to make ", changeToGiveString, "; this payment is not guided");
        tutorialTrack.clear();
        currentTuTTrackInputKeys.clear();
        tutorialHands.clear();
    }
    // Runs for an unguided payment too: it hides pointers left over from before, then stops at the
    // empty track.
    ResetStartTutorial();
}

// The track for 12.50 gives 2 and a track without a separator gives 0. ResumeTutorial compares
// this with the decimals typed so far.
void CheckOutSystem::GetCountsAfterSeparatorReq() {
    countAfterSeparatorReq = 0;
    const std::string dot = GuideText(dotReqValue);
    for (std::size_t i = 0; i < tutorialTrack.size(); ++i)
        if (tutorialTrack[i] == dot) {
            countAfterSeparatorReq = static_cast<int>(tutorialTrack.size() - i - 1);
            break;
        }
}

// For "12.5" with a one-character separator this is 4 - 2 - 1 = 1. The result is 0 both without a
// separator and with one just typed, so PauseTutorial looks for the separator itself.
void CheckOutSystem::GetCountsAfterSeparatorInput() {
    countAfterSeparatorInput = 0;
    if (!cardTerminalScript) return;
    const std::string& shown = cardTerminalScript->InputValue;
    const std::size_t at = shown.find(cardTerminalScript->numberDecimalSeparator);
    if (at == std::string::npos) return;
    countAfterSeparatorInput = static_cast<int>(shown.size() - at - cardTerminalScript->numberDecimalSeparator.size());
}

// An index outside the track yields the OK number, so what is expected after the entries run out
// is the confirmation.
float CheckOutSystem::EntryValue(int index) const {
    if (index < 0 || index >= static_cast<int>(currentTuTTrackInputKeys.size())) return okReqValue;
    return ReadGuideText(currentTuTTrackInputKeys[static_cast<std::size_t>(index)]->keyValue);
}

// Indexes outside the list are ignored, so the step methods can pass the counter without checking
// it, even when no guide was built.
void CheckOutSystem::ShowEntryHand(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(tutorialHands.size())) Show(tutorialHands[static_cast<std::size_t>(index)], on);
}

eng::GameObject* CheckOutSystem::ShownGuideHand() const {
    auto shown = [](const InputKeyTut* key) { return key && key->keyHand && key->keyHand->activeSelf(); };
    for (const auto* list : {&inputKeysCash, &inputKeysCard})
        for (const InputKeyTut* key : *list)
            if (shown(key)) return key->keyHand;
    for (const InputKeyTut* key : {inputKeyTutUndoCash, inputKeyTutOkCash, inputKeyTutResetCash, inputKeyTutUndoCard,
                                   inputKeyTutOkCard, inputKeyTutResetCard})
        if (shown(key)) return key->keyHand;
    return nullptr;
}

// ---------------------------------------------------------------- resets

void CheckOutSystem::ResetTutorial() {
    // Both key lists are cleared, not just the current one, so a pointer from a payment of the
    // other type cannot stay on. The track itself is kept, which lets the Reset key start the same
    // guide over.
    for (const auto* list : {&inputKeysCash, &inputKeysCard})
        for (const InputKeyTut* key : *list) ShowHand(key, false);
    for (eng::GameObject* hand : tutorialHands) Show(hand, false);
    ShowHand(currentInputKeyTutOK, false);
    ShowHand(currentInputKeyTutUndo, false);
    changeTutStepCounter = 0;
    wrongInputCounter = 0;
    firstWrong = secondWrong = dotWrong = false;
    lastEntryGiven_ = false;
}

void CheckOutSystem::ResetStartTutorial() {
    ResetTutorial();
    if (tutorialTrack.empty() || currentTuTTrackInputKeys.empty()) return;
    currentReqInput = EntryValue(0);
    ShowEntryHand(0, true);
}

void CheckOutSystem::ResetEndTutorial() { ResetTutorial(); }

// ---------------------------------------------------------------- judging

void CheckOutSystem::ConfirmCurrentInputForTutorial(float v) {
    // Tested first because Reset is valid at any moment and would otherwise count as a wrong key.
    if (Same(v, resetReqValue)) {
        ResetStartTutorial();
        return;
    }
    if (currentTuTTrackInputKeys.empty()) return;  // nothing is guided for this payment
    if (!Same(v, currentReqInput)) {
        // OK pressed too early is not an input to be undone, so the guide keeps its place.
        if (Same(v, okReqValue)) return;
        // Applies only to a card amount that already shows the separator. The keypad's text is
        // read as it stands at this call; in other cases a mismatch goes straight on to the
        // wrong-key and step-back branches.
        if (currentPaymentType == PaymentType::Card && cardTerminalScript &&
            cardTerminalScript->InputValue.find(cardTerminalScript->numberDecimalSeparator) != std::string::npos) {
            GetCountsAfterSeparatorInput();
            const std::string& shown = cardTerminalScript->InputValue;
            const std::size_t at = static_cast<std::size_t>(changeTutStepCounter);
            const std::string& entry = at < tutorialTrack.size() ? tutorialTrack[at] : std::string{};
            const auto endsWith = [&shown](const std::string& tail) {
                return !tail.empty() && shown.size() >= tail.size() &&
                       shown.compare(shown.size() - tail.size(), tail.size(), tail) == 0;
            };
            // A trailing zero leaves the amount as it was.
            if (countAfterSeparatorInput == 1 && endsWith(entry)) return;
            if (countAfterSeparatorInput == 2 && endsWith("0")) return;
        }
        if (!Same(v, undoReqValue)) {
            PauseTutorial();
            ActivateUndoTutorial();
        } else {
            StepBackTutorial();
        }
        return;
    }
    if (Same(v, undoReqValue)) {
        ResumeTutorial();
    } else if (Same(v, okReqValue)) {
        ResetEndTutorial();
    } else if (changeTutStepCounter + 1 == static_cast<int>(tutorialTrack.size())) {
        // The counter stays on the last index after the last entry, so this flag alone tells "last
        // entry due" from "last entry given". With three entries the counter runs 0, 1, 2 and
        // remains 2 while OK is awaited.
        lastEntryGiven_ = true;
        ActivateSubmitOKTutorial();
    } else {
        StepForwardTutorial();
    }
}

// ---------------------------------------------------------------- the steps

void CheckOutSystem::StepForwardTutorial() {
    // The old pointer is hidden before the counter moves, since the counter is what finds it.
    ShowEntryHand(changeTutStepCounter, false);
    if (changeTutStepCounter + 1 < static_cast<int>(tutorialTrack.size())) ++changeTutStepCounter;
    currentReqInput = EntryValue(changeTutStepCounter);
    ShowEntryHand(changeTutStepCounter, true);
}

// In a track of three, an undo at counter 1 returns to entry 0. While OK is awaited the counter is
// 2 and stays 2, because the entry taken back is the one it still points at. With nothing entered
// there is nothing to step back to.
void CheckOutSystem::StepBackTutorial() {
    if (changeTutStepCounter == 0 && !lastEntryGiven_) return;
    ShowEntryHand(changeTutStepCounter, false);
    ShowHand(currentInputKeyTutOK, false);
    // Waiting for OK, the undo took back the last entry: that entry is due again.
    if (!lastEntryGiven_) --changeTutStepCounter;
    lastEntryGiven_ = false;
    currentReqInput = EntryValue(changeTutStepCounter);
    ShowEntryHand(changeTutStepCounter, true);
}

// Records a wrong input while keeping the step, so the guide can return to the entry that was due.
void CheckOutSystem::PauseTutorial() {
    GetCountsAfterSeparatorInput();
    const bool card = currentPaymentType == PaymentType::Card;
    const bool separatorShown = card && cardTerminalScript &&
                                cardTerminalScript->InputValue.find(cardTerminalScript->numberDecimalSeparator) !=
                                    std::string::npos;
    if (separatorShown) {
        // Once the separator shows, each position has its own flag and the count is their sum. A
        // wrong first decimal in "12.3" gives 1, and a further wrong digit in "12.34" gives 2, so
        // two undos are asked for. Another press at the same length sets a flag that is already
        // set and does not raise the count.
        if (countAfterSeparatorInput == 0) dotWrong = true;
        if (countAfterSeparatorInput == 1) firstWrong = true;
        if (countAfterSeparatorInput == 2) secondWrong = true;
        wrongInputCounter = int{dotWrong} + int{firstWrong} + int{secondWrong};
    } else {
        ++wrongInputCounter;
    }
    ShowEntryHand(changeTutStepCounter, false);
    ShowHand(currentInputKeyTutOK, false);
}

void CheckOutSystem::ActivateUndoTutorial() {
    ShowEntryHand(changeTutStepCounter, false);
    // From here on Undo is the expected input, so the next press of it reaches ResumeTutorial and
    // not StepBackTutorial.
    currentReqInput = undoReqValue;
    ShowHand(currentInputKeyTutUndo, true);
}

void CheckOutSystem::ResumeTutorial() {
    // Each expected undo settles one wrong input: from 2 the count falls to 1 and the pointer
    // stays, from 1 it falls to 0 and the guide goes on.
    wrongInputCounter = std::max(0, wrongInputCounter - 1);
    if (wrongInputCounter > 0) return;  // the Undo pointer stays
    const bool atLast = changeTutStepCounter + 1 == static_cast<int>(tutorialTrack.size());
    bool toOk = false;
    if (currentPaymentType == PaymentType::Card) {
        firstWrong = secondWrong = dotWrong = false;
        GetCountsAfterSeparatorInput();
        // For a card the typed amount must also have as many decimals as the required one before
        // OK is offered again. An amount of 12.50 needs two, so with one typed the guide points at
        // the due entry instead.
        toOk = countAfterSeparatorInput == countAfterSeparatorReq && atLast && lastEntryGiven_;
    } else {
        toOk = atLast && lastEntryGiven_;
    }
    if (toOk) {
        ActivateSubmitOKTutorial();
        return;
    }
    ShowHand(currentInputKeyTutUndo, false);
    // The step did not move during the pause, so this asks again for the entry that was due when
    // the wrong key was pressed.
    currentReqInput = EntryValue(changeTutStepCounter);
    ShowEntryHand(changeTutStepCounter, true);
}

void CheckOutSystem::ActivateSubmitOKTutorial() {
    // OK is not offered while wrong inputs are outstanding; Undo then remains the expected key.
    if (wrongInputCounter > 0) return;
    ShowEntryHand(changeTutStepCounter, false);
    ShowHand(currentInputKeyTutUndo, false);
    currentReqInput = okReqValue;
    ShowHand(currentInputKeyTutOK, true);
}

}  // namespace garmora

/*
 * Runs the objective panel as a short sequence: tick, slide out, then either the next instruction
 * or a closed panel. The two completion calls stop the running coroutines first, so their
 * sequences never overlap, then start a routine that awaits TickAndSlideOut and ends in
 * UpdateObjective or in hiding the panel. GameConstants::isObjectiveActive records whether the
 * panel is meant to show, and the HUD handler reads it to bring the panel back. currentObjType
 * decides whether a progression goal may take over.
 */
#include "progression/objectives/ObjectiveController.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "progression/alerts/StoreAlertManager.h"
#include "progression/objectives/ProgressionObjectiveController.h"

namespace garmora {

// The flag lives outside this component, so a panel already meant to show is left as it is.
void ObjectiveController::Awake() {
    if (ObjectivePanel && !GameConstants::isObjectiveActive) ObjectivePanel->SetActive(false);
}

// Both handlers capture this and are filed under it; OnDisable has to remove them by the same key,
// or an event could still reach a disabled component.
void ObjectiveController::OnEnable() {
    ProgressionObjectiveController::onObjectiveUpdated.Subscribe(
        this, [this](const std::string& text, ObjectiveType type) { CompleteAndUpdateProgressionObjective(text, type); });
    UICanvases::onHudGroupTurnedOn.Subscribe(this, [this] { ActivateAndSlideInIfWasActive(); });
}

void ObjectiveController::OnDisable() {
    ProgressionObjectiveController::onObjectiveUpdated.Unsubscribe(this);
    UICanvases::onHudGroupTurnedOn.Unsubscribe(this);
}

// A stopped coroutine never reaches its own last line, so the stage name is reset by hand.
void ObjectiveController::StopSequence() {
    StopAllCoroutines();
    sequence_ = "none";
}

void ObjectiveController::UpdateObjective(const std::string& objTxt, ObjectiveType objType, bool stopRoutines) {
    // CompleteAndUpdate passes false because it calls this from inside its own coroutine, which
    // stopping all coroutines would hit as well.
    if (stopRoutines) StopSequence();
    // Undoes what TickAndSlideOut changed, also when it was stopped half-way: the tick goes off
    // and the text comes back.
    if (tick) tick->SetActive(false);
    if (objectiveTxt) objectiveTxt->gameObject()->SetActive(true);
    if (ObjectivePanel) ObjectivePanel->SetActive(true);
    GameConstants::isObjectiveActive = true;
    UpdateObjTitle(objType);
    UpdateObjText(objTxt);
    PlaySlideInAnim();
}

void ObjectiveController::UpdateObjTitle(ObjectiveType objType) {
    // Stored before the title check, so the rule about urgent instructions holds even when there
    // is no title element.
    currentObjType = objType;
    const std::string* term = nullptr;
    const eng::ui::Color* color = nullptr;
    switch (objType) {
        case ObjectiveType::urgent:
            term = &localizedString_Urgent;
            color = &color_Urgent;
            if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->storeAlertManager)
                refs->storeAlertManager->HideAlert();
            break;
        case ObjectiveType::tutorial:
            term = &localizedString_Tutorial;
            color = &color_Tutorial;
            break;
        case ObjectiveType::objective:
            term = &localizedString_Objective;
            color = &color_Objective;
            break;
        // An unlisted kind keeps the old title and colour; past the switch both pointers are set.
        default: return;
    }
    if (!titleTxt) return;
    titleTxt->setText(eng::loc::Text(*term));
    titleTxt->color = *color;
}

void ObjectiveController::UpdateObjText(const std::string& objTxt) {
    if (objectiveTxt) objectiveTxt->setText(objTxt);
}

void ObjectiveController::CompleteAndUpdateObjective(const std::string& objTxt, ObjectiveType objType) {
    StopSequence();
    StartCoroutine(CompleteAndUpdate(objTxt, objType));
}

eng::Routine ObjectiveController::TickAndSlideOut(bool chime) {
    sequence_ = "tick";
    if (objectiveTxt) objectiveTxt->gameObject()->SetActive(false);
    if (tick) tick->SetActive(true);
    if (ReferenceManager* refs = ReferenceManager::Instance(); chime && refs && refs->SoundManager)
        refs->SoundManager->PlayTutorialStepComplete();
    co_await eng::WaitRealSeconds{tickTime};
    sequence_ = "slideOut";
    PlaySlideOutAnim();
    co_await eng::WaitRealSeconds{slideOutTime};
    sequence_ = "none";
}

// The text is taken by value: the coroutine outlives the call that started it, and a reference
// could dangle before UpdateObjective reads it.
eng::Routine ObjectiveController::CompleteAndUpdate(std::string objTxt, ObjectiveType objType) {
    co_await TickAndSlideOut(true);
    UpdateObjective(objTxt, objType, false);
}

void ObjectiveController::CompleteAndCloseObjective() {
    // Set at once, not after the slide-out, so an urgent instruction being closed no longer turns
    // progression goals away.
    currentObjType = ObjectiveType::objective;
    StopSequence();
    StartCoroutine(CompleteAndClose());
}

eng::Routine ObjectiveController::CompleteAndClose() {
    co_await TickAndSlideOut(false);
    if (ObjectivePanel) ObjectivePanel->SetActive(false);
    GameConstants::isObjectiveActive = false;
}

// The first check that applies ends the call, and a goal turned away is not kept here for later.
// The goal controller is looked up on each call and may be null; it only receives the debug lines.
void ObjectiveController::CompleteAndUpdateProgressionObjective(const std::string& objTxt, ObjectiveType objType) {
    ReferenceManager* refs = ReferenceManager::Instance();
    progressionObjController = refs ? refs->progressionObjController : nullptr;
    auto debug = [this](const char* line) {
        if (progressionObjController) progressionObjController->SendDebug(line);
    };
    if (PrefsManager::tutorialCompleted() == 0) return debug("Invoked : Returned : PrefsManager.tutorialCompleted == 0");
    if (GameConstants::isTutorial) return debug("Invoked : Returned : GameConstants.isTutorial");
    if (currentObjType == ObjectiveType::urgent)
        return debug("Invoked : Returned : currentObjType == ObjectiveType.urgent");
    debug("Invoked : Updated :");
    CompleteAndUpdateObjective(objTxt, objType);
}

void ObjectiveController::ShowWelcomeObjective() { UpdateObjective(welcomeObjectiveTxt, ObjectiveType::objective, true); }

void ObjectiveController::CloseObjectivePanel() {
    if (ObjectivePanel) ObjectivePanel->SetActive(false);
    GameConstants::isObjectiveActive = false;
}

void ObjectiveController::ActivateAndSlideInIfWasActive() {
    if (!ObjectivePanel) return;
    if (GameConstants::isObjectiveActive) {
        ObjectivePanel->SetActive(true);
        PlaySlideInAnim();
    } else {
        ObjectivePanel->SetActive(false);
    }
}

void ObjectiveController::PlaySlideInAnim() {
    if (objPanelAnimation) objPanelAnimation->Play(slideInAnimName);
}

void ObjectiveController::PlaySlideOutAnim() {
    if (objPanelAnimation) objPanelAnimation->Play(slideOutAnimName);
}

}  // namespace garmora

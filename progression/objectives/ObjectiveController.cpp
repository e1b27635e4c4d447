#include "progression/objectives/ObjectiveController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/state/GameConstants.h"

namespace garmora {

void ObjectiveController::Awake() {
    if (objectivePanel && currentObjective.empty()) objectivePanel->SetActive(false);
}

void ObjectiveController::Show(const std::string& text, ObjectiveType type) {
    currentObjective = text;
    currentType = type;
    GameConstants::isObjectiveActive = !text.empty();
    if (objectiveText) objectiveText->setText(text);
    if (objectivePanel) objectivePanel->SetActive(!text.empty());
}

void ObjectiveController::UpdateObjective(const std::string& text, ObjectiveType type, bool /*stopRoutines*/) {
    Show(text, type);
}

void ObjectiveController::CompleteAndUpdateObjective(const std::string& text, ObjectiveType type) {
    Show(text, type);
}

void ObjectiveController::CompleteAndCloseObjective() { Show("", ObjectiveType::objective); }

void ObjectiveController::UpdateObjTitle(ObjectiveType objType) { currentType = objType; }

void ObjectiveController::CloseObjectivePanel() { Show("", currentType); }

void ObjectiveController::ShowWelcomeObjective() { Show(welcomeObjective, ObjectiveType::tutorial); }

}  // namespace garmora

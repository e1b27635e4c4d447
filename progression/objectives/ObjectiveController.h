#pragma once
// The objective line near the top of the play screen: a title naming the kind of instruction
// (objective, tutorial, urgent) and one line of instruction. Completing an instruction shows the
// tick, waits, slides the panel out and shows the next one; the waits are real seconds, so the
// sequence also runs while game time is stopped.
//
//   enable: joins ProgressionObjectiveController::onObjectiveUpdated and
//           UICanvases::onHudGroupTurnedOn.   disable: leaves both.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiTypes.h"
#include "progression/objectives/ObjectiveType.h"

namespace eng {
class GameObject;
}
namespace eng::anim {
class ClipPlayer;
}
namespace eng::ui {
class Canvas;
class Text;
}

namespace garmora {

class ProgressionObjectiveController;

class ObjectiveController : public eng::Component {
public:
    // Scene values.
    eng::GameObject* ObjectivePanel = nullptr;
    // The panel's canvas: off while the level-up panel shows.
    eng::ui::Canvas* ObjectivePanelCanvas = nullptr;
    eng::ui::Text* titleTxt = nullptr;
    std::string localizedString_Objective = "Objective/Objective";
    std::string localizedString_Tutorial = "Objective/Tutorial";
    std::string localizedString_Urgent = "Objective/Urgent";
    eng::ui::Color color_Objective = eng::ui::Color::White();
    eng::ui::Color color_Tutorial = eng::ui::Color::White();
    eng::ui::Color color_Urgent = eng::ui::Color::White();
    std::string titleTxt_Objective = "OBJECTIVE";
    std::string titleTxt_Tutorial = "TUTORIAL";
    std::string titleTxt_Urgent = "URGENT";
    eng::ui::Text* objectiveTxt = nullptr;
    std::string welcomeObjectiveTxt;
    eng::GameObject* tick = nullptr;
    float tickTime = 0.6f;  // real seconds the tick shows before the slide-out
    eng::anim::ClipPlayer* objPanelAnimation = nullptr;
    std::string slideInAnimName = "ObjectiveSlideIn";
    std::string slideOutAnimName = "ObjectiveSlideOut";
    float slideOutTime = 0.4f;  // real seconds after the slide-out starts
    ProgressionObjectiveController* progressionObjController = nullptr;

    ObjectiveType currentObjType = ObjectiveType::objective;

    // Shows the instruction at once; stopRoutines ends a running completion first.
    void UpdateObjective(const std::string& objTxt, ObjectiveType objType, bool stopRoutines);
    // Ticks the current instruction off (with the step-complete sound), then shows the new one.
    void CompleteAndUpdateObjective(const std::string& objTxt, ObjectiveType objType);
    // Ticks the current instruction off and closes the panel.
    void CompleteAndCloseObjective();
    // A progression goal: as CompleteAndUpdateObjective unless the tutorial is not done, runs,
    // or an urgent instruction shows.
    void CompleteAndUpdateProgressionObjective(const std::string& objTxt, ObjectiveType objType);
    void ShowWelcomeObjective();
    void UpdateObjTitle(ObjectiveType objType);
    void UpdateObjText(const std::string& objTxt);
    // Hidden at once; it does not come back with the HUD.
    void CloseObjectivePanel();
    // After a pop-up: the panel slides back in if it was showing, else stays hidden.
    void ActivateAndSlideInIfWasActive();
    bool isUrgentObjectiveActive() const { return currentObjType == ObjectiveType::urgent; }
    void PlaySlideInAnim();
    void PlaySlideOutAnim();

    // Where a completion sequence is: "none", "tick" (the tick shows) or "slideOut".
    const char* sequence() const { return sequence_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The tick shows (with the step-complete sound when chime), then the panel slides out.
    eng::Routine TickAndSlideOut(bool chime);
    eng::Routine CompleteAndUpdate(std::string objTxt, ObjectiveType objType);
    eng::Routine CompleteAndClose();
    void StopSequence();

    const char* sequence_ = "none";
};

}  // namespace garmora

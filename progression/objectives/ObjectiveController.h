#pragma once
// The objective line at the top of the play screen: one instruction at a time, ticked off when
// done. For now it shows and clears the line; its slide and tick animations join with the
// objectives.
#include <string>

#include "engine/core/Component.h"
#include "progression/objectives/ObjectiveType.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Canvas;
class Text;
}

namespace garmora {

class ObjectiveController : public eng::Component {
public:
    // Scene values.
    eng::GameObject* objectivePanel = nullptr;
    eng::ui::Text* objectiveText = nullptr;
    // The line's own canvas, when it has one: off while the level-up panel shows.
    eng::ui::Canvas* ObjectivePanelCanvas = nullptr;
    std::string welcomeObjective;

    std::string currentObjective;  // empty: no objective
    ObjectiveType currentType = ObjectiveType::objective;

    // Shows text as the current objective.
    void UpdateObjective(const std::string& text, ObjectiveType type, bool stopRoutines);
    // The current objective is ticked off, then text shows.
    void CompleteAndUpdateObjective(const std::string& text, ObjectiveType type);
    // The current objective is ticked off and the line closes.
    void CompleteAndCloseObjective();
    void ShowWelcomeObjective();
    // The line's title follows the kind of goal it shows.
    void UpdateObjTitle(ObjectiveType objType);
    // The line closes without a tick.
    void CloseObjectivePanel();

protected:
    void Awake() override;

private:
    void Show(const std::string& text, ObjectiveType type);
};

}  // namespace garmora

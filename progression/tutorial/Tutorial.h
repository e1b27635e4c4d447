#pragma once
// One step's record of the first-time tutorial: its start delay, its instruction and the objects
// it is about, as assets/tutorial/tutorial.json names them and the scene resolves them.
#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

struct Tutorial {
    float startDelay = 0;            // game seconds between the previous completion and this step
    std::string tutInstructionTxt;   // plain instruction text (the open-box step)
    std::string tutInstLocalizedStr; // the instruction's term
    eng::GameObject* interactableGO = nullptr;
    eng::Transform* lookAtTarget = nullptr;
    // The step's highlight, switched on and off together.
    eng::GameObject* indicationArrow = nullptr;
    eng::GameObject* highlightedMesh = nullptr;
    eng::GameObject* uiArrow = nullptr;
    eng::GameObject* uihighlighter = nullptr;
};

}  // namespace garmora

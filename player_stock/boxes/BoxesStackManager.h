#pragma once
// The stack of extra boxes carried behind the one in the hands. Stacking is not unlocked yet:
// isStackingActive stays false, so a second box cannot be taken while one is carried.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class BoxInteractable;

class BoxesStackManager : public eng::Component {
public:
    bool isStackingActive = false;
    std::string interactedBox_isFurnitureBox_Inst = "Only product boxes are stackable!";
    std::string carriedBox_isFurnitureBox_Inst = "Only product boxes are stackable!";
    std::string stack_Full_Inst = "Boxes carrying limit reached.";

    bool IsStackFull() const { return true; }
    // Refused while stacking is off.
    bool PushToStack(BoxInteractable*) { return false; }
    void PopFromStackToHand() {}
    void UpdateStackCanvas() {}
    void ShowWarningInst(const std::string&) {}
};

}  // namespace garmora

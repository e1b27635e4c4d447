#pragma once
// The tutorial's customers: a second pool of the customer templates (its TutPool on) that brings
// tutorialCheckOuts shoppers, one item each, one after another, for the tutorial's checkout
// step, and the count of their checkouts on the objective line.
//
//   enable   listens to the shop level's served event: each checkout of the step rewrites the
//            count. disable stops listening.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace garmora {

class CustomersPoolManager;
class Rack;

class TutorialCustomers : public eng::Component {
public:
    CustomersPoolManager* CustomerPoolManagerTut = nullptr;  // the tutorial pool
    Rack* tutRack = nullptr;  // the rack the tutorial customers buy from, filled afresh; none: as stocked
    int tutorialCheckOuts = 3;  // the tutorial controller's number, when it has one
    std::string performCOlocalizedstr = "Tutorial/PerformCheckouts";
    std::string currentPerformedCOsStr;  // the last count text

    // The cash and the shop's progress back to their starting values, 0.5 s later the tutorial
    // rack filled and the tutorial pool's customers coming.
    void ActivateTutorialCustomers();
    // The instruction and the count ("\n<color=#00FF00>(1/3)</color>") written straight into the
    // objective line, without its completion animation.
    void UpdatePerformedCOsObjText();
    // The checkouts are done: the tutorial pool off, the queue cleared, the regular customers
    // coming.
    void StartRegularCustomers();

    // The line's text for n of total checkouts.
    static std::string PerformedCheckoutsText(const std::string& instruction, int served, int total);
    // The tutorial controller's number of checkouts, else this one's.
    int CheckOuts() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine TutorialCustomersRoutine();
};

}  // namespace garmora

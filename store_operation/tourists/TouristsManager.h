#pragma once
// The two groups of tourist figures: those seated in the bus and those standing beside it. The
// bus's arrival and departure switch between them; a claimed sale hides both.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class TouristsManager : public eng::Component {
public:
    eng::GameObject* inBusTourists = nullptr;
    eng::GameObject* outOfBusTourists = nullptr;

    void SetTourists_InBus();
    void SetTourists_OutOfBus();
    void SetAllTouristsOff();
    // "inBus", "outOfBus" or "off": the group showing.
    std::string Group() const;
};

}  // namespace garmora

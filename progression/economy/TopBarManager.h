#pragma once
// Lays the top bar's elements out at start: every position setter on its right-hand placement.
//   start: the right-hand layout (with isDebug, a line naming the banner's position).
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace garmora {

class UIPositionSetter;

// Marks the top bar's canvas.
class TopBarCanvas : public eng::Component {};

class TopBarManager : public eng::Component {
public:
    bool isDebug = false;
    std::vector<UIPositionSetter*> allUIPositionSetters;  // the bar's own elements

    void SetTopBarPosition();
    void SetTopBarTo_Right();
    void SetTopBarTo_Left();

protected:
    void Start() override;
};

// The harness's view of the bar: the labels' texts and the change indicators (null when hidden).
nlohmann::json TopBarSnapshot();

}  // namespace garmora

#pragma once
// The single hint line at the bottom of the screen: its canvas (whose scaling panel carries the
// line), its text and the two colours.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace garmora {

class UICanvas;

class HintCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;
    std::string hintText;       // what the line shows
    eng::Vec4 hintTextColor{1, 1, 1, 1};
    eng::Vec4 normalTextColor{1, 1, 1, 1};
    eng::Vec4 redTextColor{0.9f, 0.15f, 0.15f, 1};
};

}  // namespace garmora

#pragma once
// The single hint line at the bottom of the screen: its canvas (whose scaling panel carries the
// line), its text and the two colours.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace garmora {

class UICanvas;

class HintCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;
    eng::Ref<eng::ui::Text> hintText;  // what the line shows
    eng::ui::Color normalTextColor = eng::ui::Color::White();
    eng::ui::Color redTextColor{1.f, 0.23f, 0.19f, 1.f};
};

}  // namespace garmora

#pragma once
// A silhouette outline around every mesh of its object and the object's children, drawn while
// the highlight is on (enabled and its object active). Targeting code switches it on and off.
//   enable/disable: registers with the render system.
#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class Highlight : public Component {
public:
    Highlight() = default;
    explicit Highlight(Vec4 c) { style.color = c; }

    HighlightStyle style;

    bool isOn() const { return isActiveAndEnabled(); }
    void SetOn(bool on) { setEnabled(on); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng

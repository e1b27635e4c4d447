#pragma once
// The common base of the components the layout pass reads (rectangles, graphics, layout groups,
// masks, canvas groups, canvases), so one cast per component tells what it is.
#include "engine/core/Component.h"

namespace eng::ui {

class UiPart : public Component {
public:
    enum class Kind { Rect, Image, Text, Layout, Mask, Group, Canvas };
    Kind uiKind() const { return kind_; }

protected:
    explicit UiPart(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

}  // namespace eng::ui

#pragma once
// Lays its own interface rectangle out like one of two target rectangles (the right-hand or the
// left-hand placement of the element).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace garmora {

class UIPositionSetter : public eng::Component {
public:
    eng::Ref<eng::ui::RectTransform> rect;  // its own rectangle
    eng::Ref<eng::ui::RectTransform> rectPosRight;
    eng::Ref<eng::ui::RectTransform> rectPosLeft;

    // Copies the target's anchored position, size, anchors and pivot onto its own rectangle, then
    // the target's world rotation.
    void SetPositionAndSize(eng::ui::RectTransform* target);
    void SetToLeftPosition();
    void SetToRightPosition();
};

}  // namespace garmora

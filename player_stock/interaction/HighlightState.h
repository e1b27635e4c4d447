#pragma once
// The switch of an object's silhouette highlight. While stopHighlight is set the highlight stays
// off whatever is asked (the checkout counter while the player stands at it, the dustbin while it
// swallows a box).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Highlight;
}

namespace garmora {

class HighlightState : public eng::Component {
public:
    eng::Ref<eng::Highlight> highlightEffect;  // may be empty: nothing is drawn then
    bool stopHighlight = false;
    bool isHighlighted = false;

    // The effect is on when `on` is true and stopHighlight is false; isHighlighted is not touched.
    void SetHighlight(bool on);
    // Flips isHighlighted and lets the effect follow it; with stopHighlight the effect is
    // switched off and isHighlighted kept.
    void ToggleHighlight();
};

}  // namespace garmora

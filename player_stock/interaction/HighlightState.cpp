/*
 * Both methods read stopHighlight at the moment they are called, so changing the flag leaves the
 * effect as it was until the next call.
 */
#include "player_stock/interaction/HighlightState.h"

#include "engine/render/Highlight.h"

namespace garmora {

void HighlightState::SetHighlight(bool on) {
    if (eng::Highlight* h = highlightEffect.Get()) h->SetOn(on && !stopHighlight);
}

void HighlightState::ToggleHighlight() {
    eng::Highlight* h = highlightEffect.Get();
    if (stopHighlight) {
        if (h) h->SetOn(false);
        return;
    }
    isHighlighted = !isHighlighted;
    if (h) h->SetOn(isHighlighted);
}

}  // namespace garmora

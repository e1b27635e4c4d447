#pragma once
// The pop-ups' open and close on real time, so they move while game time stands still: open,
// the inner panel from 0 to 1.2 in 0.35 s, then to 1 in 0.1 s, its background shown first;
// close, to 1.2 in 0.1 s, then to 0 in 0.35 s, then the background hidden.
namespace eng {
class GameObject;
}

namespace garmora {

void PopPanelRealTime(bool open, eng::GameObject* inner, eng::GameObject* background);

}  // namespace garmora

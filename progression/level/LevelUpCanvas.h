#pragma once
// The level-up panel. For now what the shop level asks of it: the opening at each level-up,
// counted; the panel's canvas, rewards and buttons join with the panel's content.
#include "engine/core/Component.h"

namespace garmora {

class LevelUpCanvas : public eng::Component {
public:
    int panelOpenings = 0;  // ShowPanelOnLevelUp calls in this run

    // Opens the panel for the level just reached.
    void ShowPanelOnLevelUp();
};

}  // namespace garmora

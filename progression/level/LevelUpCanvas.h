#pragma once
// The level-up panel. For now what the shop level asks of it: the opening at each level-up,
// counted and announced (onLevelUpShow: the parts that change with the shop level, such as the
// storage room's door, listen); the panel's canvas, rewards and buttons join with its content.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace garmora {

class LevelUpCanvas : public eng::Component {
public:
    // The panel opens: the shop level has just gone up.
    static inline eng::StaticEvent<> onLevelUpShow;

    int panelOpenings = 0;  // ShowPanelOnLevelUp calls in this run

    // Opens the panel for the level just reached.
    void ShowPanelOnLevelUp();
};

}  // namespace garmora

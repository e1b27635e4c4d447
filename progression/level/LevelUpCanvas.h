#pragma once
// The level-up pop-up. Here only its opening event, which the parts that change with the shop
// level (the storage room's door) listen to.
#include "engine/core/Statics.h"

namespace garmora {

class LevelUpCanvas {
public:
    // The pop-up opens: the shop level has just gone up.
    static inline eng::StaticEvent<> onLevelUpShow;
};

}  // namespace garmora

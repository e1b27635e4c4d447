#pragma once
// Builds the gameplay scene's store from the layout table: floors, street and pavement, walls,
// the counter, the storage door, trim, ceiling, labels, lights, sky and sun, and the named
// places of StoreLayout. Objects of expansion areas are left out (only the first store is
// built); the walls that close them are built and listed per expansion.
#include <string>
#include <vector>

#include "player_stock/store/StoreLayoutTable.h"

namespace eng {
class Engine;
}

namespace garmora {

class StoreLayout;

// Builds the layout under a new root object "Store" and names the game's layers.
StoreLayout* BuildStore(eng::Engine& engine, const StoreLayoutDoc& layout);
// Loads the layout from the content folder and builds it; on errors logs each one, builds
// nothing and returns null (the start-up refuses the game with StoreLayoutErrors()).
StoreLayout* BuildStore(eng::Engine& engine);

}  // namespace garmora

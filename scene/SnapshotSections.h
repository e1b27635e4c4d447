#pragma once
// The game's own sections of the state snapshot (--dump-state): where the player stands and what
// they hold, and the stock road (orders waiting, boxes lying in the world).
namespace eng {
class Engine;
}

namespace garmora {

void AddGameSnapshotSections(eng::Engine& engine);

}  // namespace garmora

#pragma once
// Builds the level-up panel's take-to-shop controller over the store canvas's pages, and the
// "storeCanvas" snapshot section (open, page, scroll, highlighted {kind, index, inView}).
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildTakeToShop(eng::Engine& e, ReferenceManager& refs);
void AddStoreCanvasSnapshotSection(eng::Engine& engine);

}  // namespace garmora

#pragma once
// The street's sections of the state snapshot: "sun" (the sky's blend and the sun as last
// written) and "pedestrians" (the street's pool), each null outside the gameplay scene.
namespace eng {
class Engine;
}

namespace garmora {

void AddStreetSnapshotSections(eng::Engine& engine);

}  // namespace garmora

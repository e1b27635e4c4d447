#pragma once
// The street in front of the store in the gameplay scene: the sun and sky that follow the clock
// (the layout's sky, sun light, street objects and sun look) and the pedestrians' pool with its
// templates, the street's spawn points and sidewalk paths and its settings
// (assets/characters/pedestrians.json), and the start-time check that every sidewalk point
// stands on the navigation mesh. Needs the store built first; before the day cycle, which calls
// both.
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
class StoreLayout;

void BuildStreet(eng::Engine& e, ReferenceManager& refs);

// Names every pedestrian spawn point and sidewalk point the navigation mesh does not reach (each
// also logged); empty when all stand on it.
std::vector<std::string> OffMeshSidewalkPoints(const StoreLayout& store);

// The street's content errors (the pool's settings file).
std::vector<std::string> StreetContentErrors(const std::string& assetsDir);

}  // namespace garmora

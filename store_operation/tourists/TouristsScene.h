#pragma once
// The sale's tourists: the standing group, one figure on each of the layout's touristSpots,
// and the seated group riding inside the bus, each figure from the characters table's tourists
// in turn. Both groups start hidden.
namespace eng {
class Engine;
}

namespace garmora {

class BlackFridayManager;
class ReferenceManager;
class StoreLayout;

void BuildTourists(eng::Engine& e, ReferenceManager& refs, BlackFridayManager& manager, const StoreLayout* store);

}  // namespace garmora

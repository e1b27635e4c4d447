#pragma once
// The customers of the gameplay scene: the pool with its templates, the entrances' spawn points
// and walk-in and walk-out paths from the store layout, the shopping service's values, the
// counter bag, and the start-time check that the navigation mesh reaches every point customers
// walk to.
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
class StoreLayout;

void BuildCustomers(eng::Engine& e, ReferenceManager& refs);

// Names every customer path point, spawn point and buy position of the placed furniture that the
// navigation mesh does not reach from the store's entrance (each also logged); empty when all are
// reached.
std::vector<std::string> UnreachedCustomerPlaces(const StoreLayout& store);

}  // namespace garmora

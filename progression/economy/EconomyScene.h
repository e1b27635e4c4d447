#pragma once
// The economy's scene objects: the assignment's controller, the economy manager and the three
// variant managers, with their values from assets/economy/economy.json, and the new licence set's
// records and product templates beside the standard set's (the set in use is chosen at wake-up).
#include <nlohmann/json_fwd.hpp>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
struct ProductCatalogue;

void BuildEconomy(eng::Engine& engine, ReferenceManager& refs, const ProductCatalogue* catalogue);

// The harness's "economy" section: the variants applied this start, the licence set in use and
// its prices by number, and whether this start migrated an older save.
nlohmann::json EconomyState(eng::Engine& engine);

}  // namespace garmora

#pragma once
// Builds the free pickups at the store layout's cashPickup ("RewardedCash", a stack of notes on a
// stand) and energyPickup ("RewardedEnergy", a bolt on a stand), grouped under "EconomyRewards"
// and shown by the EconomyRewardsManager.
#include <nlohmann/json_fwd.hpp>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildPickups(eng::Engine& engine, ReferenceManager& refs);
// The harness's "pickups" section.
nlohmann::json PickupsState();

}  // namespace garmora

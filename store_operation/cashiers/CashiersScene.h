#pragma once
// Builds the cashiers of the gameplay scene from assets/cashiers/cashiers.json, the cashier
// templates of the character table and the store points: the cashier manager with its save
// manager, job-seeker pool and rewarded-cashier manager, the spawn points and their paths, and
// the three cashier panels.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildCashiers(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora

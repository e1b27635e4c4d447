#pragma once
// Builds the day-start popup chain with its rate-us panel and its store-name step.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildDayStartPopUps(eng::Engine& e, ReferenceManager& refs);

}  // namespace garmora

#pragma once
// The long-lived analytics objects: the local services (the analytics stand-in and the
// backend), the backend object, the design-event hub, the game-events session bookkeeping and
// the ad-revenue batches. The first scene that needs them makes
// those whose Instance is absent; they live across scene loads.
namespace eng {
class Engine;
}

namespace garmora {

void EnsureAnalyticsServices(eng::Engine& e);

}  // namespace garmora

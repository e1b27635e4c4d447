#pragma once
// The ad services of the gameplay scene: the orchestrator with its ad-break components and the
// second network's adapter, made when no orchestrator exists yet (they then live across scene
// loads), the local ad network set from assets/services/ads.json, and the scene's rewarded-ad
// dispatcher.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Engine;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

void BuildAdServices(eng::Engine& engine);

// The timed ad break's countdown panel.
inline constexpr const char* kAdBreakCanvasFile = "ad_break_canvas";
std::vector<std::string> AdBreakCanvasErrors(const eng::ui::CanvasSpec& spec);
// The long-lived part alone (the orchestrator with its children), when none exists yet: what the
// splash scene makes.
class AdsManager;
AdsManager* EnsureAdOrchestrator(eng::Engine& engine);

// The snapshot's "ads" section: what the orchestrator holds and the local network shows.
nlohmann::json AdsSnapshot(eng::Engine& engine);

// The snapshot's "adBreaks" section: the timed breaks' cycle and the checkout count.
nlohmann::json AdBreaksSnapshot(eng::Engine& engine);

// The script command "ad-next watch|close|nofill|fail [COUNT]": "" for good arguments, else why
// not; Apply steers the local network's next COUNT full-screen requests (nofill takes no count).
std::string CheckAdNext(const std::string& args);
void ApplyAdNext(eng::Engine& engine, const std::string& args);

}  // namespace garmora

#pragma once
// Builds the rate-us panel (assets/ui/rate_us_canvas.json), its caller, and the review flow's
// object, inactive until a rating of four or five stars. The review service opens the store page
// of assets/services/links.json.
#include <string>
#include <vector>

namespace eng {
class Engine;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

class RateUsCaller;
class ReferenceManager;

inline constexpr const char* kRateUsCanvasFile = "rate_us_canvas";
RateUsCaller* BuildRateUs(eng::Engine& e, ReferenceManager& refs);
std::vector<std::string> RateUsCanvasErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora

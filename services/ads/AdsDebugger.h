#pragma once
// The two ad debug overlays, each on a canvas of its own (assets/ui/ads_debug_canvas.json,
// assets/ui/banner_debug_canvas.json) that the orchestrator's network start-up shows with its
// adsDebug / bannerDebug flags and hides without them:
//   AdsDebugger     the ad-break timing: the game seconds since the last ad to two decimals and
//                   the interval ("12.35 / 120"), the checkout count and its threshold ("3 / 5");
//                   its toggle button flips the panel.
//   BannerDebugger  the banner's facts: tablet flag, screen resolution, dpi, banner size and
//                   position.
//
//   FixedUpdate  (AdsDebugger) the timing line from the orchestrator's ad-break controller,
//                while its canvas shows.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Engine;
class GameObject;
namespace ui {
class Button;
class Text;
struct CanvasSpec;
}  // namespace ui
}  // namespace eng

namespace garmora {

class AdsDebugger : public eng::Component {
public:
    eng::GameObject* debugCanvas = nullptr;
    eng::GameObject* panel = nullptr;
    eng::ui::Text* timerText = nullptr;      // "<seconds F2> / <interval>"
    eng::ui::Text* checkOutsText = nullptr;  // "<done> / <threshold>"
    eng::ui::Button* toggleBttn = nullptr;

    void UpdateCOAdsDebug(int current, int threshold);
    void ToggleDebug();
    void SetDebugCanvas(bool on);

protected:
    void Start() override;
    void FixedUpdate() override;
};

class BannerDebugger : public eng::Component {
public:
    eng::GameObject* debugCanvas = nullptr;
    eng::ui::Text* specsText = nullptr;

    // The width and height as the set-up gives them ("Adaptive" on a phone).
    void UpdateBannerSpecs(const std::string& width, const std::string& height, const std::string& position);
    void SetDebugCanvas(bool on);
};

// The overlays' canvases: built hidden and kept across scene loads, their elements bound by name.
inline constexpr const char* kAdsDebugCanvasFile = "ads_debug_canvas";
inline constexpr const char* kBannerDebugCanvasFile = "banner_debug_canvas";
void BuildAdsDebugCanvas(eng::Engine& engine, AdsDebugger& debugger);
void BuildBannerDebugCanvas(eng::Engine& engine, BannerDebugger& debugger);
std::vector<std::string> AdsDebugCanvasErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> BannerDebugCanvasErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora

#pragma once
// The two ad debug overlays, shown only with the orchestrator's adsDebug / bannerDebug flags:
// the ad-break timing (the time since the last ad to two decimals and the interval, the checkout
// count and its threshold) and the banner's facts. Each keeps its lines as texts; its canvas,
// when it has one, is shown or hidden with SetDebugCanvas.
//
//   FixedUpdate  (AdsDebugger) the timing line from the orchestrator's ad-break controller.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class AdsDebugger : public eng::Component {
public:
    eng::GameObject* debugCanvas = nullptr;
    eng::GameObject* panel = nullptr;
    std::string timerLine;      // "<seconds F2> / <interval>"
    std::string checkOutsLine;  // "<done> / <threshold>"

    void UpdateCOAdsDebug(int current, int threshold);
    void ToggleDebug();
    void SetDebugCanvas(bool on);

protected:
    void FixedUpdate() override;
};

class BannerDebugger : public eng::Component {
public:
    eng::GameObject* debugCanvas = nullptr;
    std::string specsLine;

    void UpdateBannerSpecs(float width, float height, const std::string& position);
    void SetDebugCanvas(bool on);
};

}  // namespace garmora

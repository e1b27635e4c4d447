#include "services/ads/AdsDebugger.h"

#include <cstdio>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdsManager.h"

namespace garmora {

namespace {
std::string F2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
}  // namespace

void AdsDebugger::FixedUpdate() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->adBreaksController) return;
    timerLine = F2(ads->adBreaksController->timeSinceLastAd) + " / " + std::to_string(AdsManager::adShowTimerThreshold);
}

void AdsDebugger::UpdateCOAdsDebug(int current, int threshold) {
    checkOutsLine = std::to_string(current) + " / " + std::to_string(threshold);
}

void AdsDebugger::ToggleDebug() {
    if (panel) panel->SetActive(!panel->activeSelf());
}

void AdsDebugger::SetDebugCanvas(bool on) {
    if (debugCanvas) debugCanvas->SetActive(on);
}

void BannerDebugger::UpdateBannerSpecs(float width, float height, const std::string& position) {
    const eng::Device* device = eng::Device::Current();
    const eng::ads::AdNetwork* network = eng::ads::AdNetwork::Current();
    const bool tablet = network && network->IsTablet();
    const auto* ui = engine().GetModule<eng::ui::UiSystem>();
    const eng::Vec2 screen = ui ? ui->screenSize() : eng::Vec2{};
    specsLine = std::string("Tablet: ") + (tablet ? "true" : "false") + "\nResolution: " +
                std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)) +
                "\nDPI: " + F2(device ? device->screenDpi : 0.f) + "\nBanner: " + F2(width) + " x " + F2(height) +
                "\nPosition: " + position;
}

void BannerDebugger::SetDebugCanvas(bool on) {
    if (debugCanvas) debugCanvas->SetActive(on);
}

}  // namespace garmora

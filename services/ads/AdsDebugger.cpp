/*
 * Builds two debug overlays from canvas files and fills their texts with current ad figures.
 * BuildOverlay creates a canvas, binds its elements to the debugger's fields and returns the root,
 * which becomes debugCanvas and starts hidden. SetDebugCanvas shows or hides that root, while
 * ToggleDebug switches only the panel inside it. The binding tables serve both the building and
 * the error checks on a canvas description, so the two cannot drift apart.
 */
#include "services/ads/AdsDebugger.h"

#include <cstdio>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/ui/GameCanvasFile.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdsManager.h"

namespace garmora {

namespace {

namespace ui = eng::ui;

// 95.5 becomes "95.50". Output beyond 63 characters is cut off, as snprintf keeps within the
// buffer.
std::string F2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Skips a missing text and a line that has not changed, since FixedUpdate comes through here
// repeatedly with the same values.
void Write(ui::Text* text, std::string line) {
    if (text && text->text() != line) text->setText(std::move(line));
}

const ui::BindingTable<AdsDebugger>& AdsBindings() {
    using C = AdsDebugger;
    // Built on first use and then shared, so the returned reference stays valid. The last argument
    // is the element's path below the canvas root.
    static const ui::BindingTable<C> table = {ui::Bind("AdsDebugger.toggleBttn", &C::toggleBttn, "toggleBttn"),
                                              ui::Bind("AdsDebugger.panel", &C::panel, "panel"),
                                              ui::Bind("AdsDebugger.timerText", &C::timerText, "panel/timerText"),
                                              ui::Bind("AdsDebugger.checkOutsText", &C::checkOutsText, "panel/checkOutsText")};
    return table;
}

const ui::BindingTable<BannerDebugger>& BannerBindings() {
    using C = BannerDebugger;
    static const ui::BindingTable<C> table = {ui::Bind("BannerDebugger.specsText", &C::specsText, "panel/specsText")};
    return table;
}

// The canvas of `file`, hidden and kept across scene loads, bound to `debugger`; its root or null.
template <class C>
eng::GameObject* BuildOverlay(eng::Engine& e, const char* file, C& debugger, const ui::BindingTable<C>& bindings) {
    const auto spec = ReadGameCanvas(file);
    // Without a readable canvas debugCanvas ends up null, which is why the methods test it before
    // use.
    if (!spec) return nullptr;
    eng::GameObject* root = ui::BuildCanvas(e, *spec).root();
    e.DontDestroyOnLoad(root);
    ui::ApplyBindings(debugger, root, bindings);
    // Hidden only after the bindings have been applied.
    root->SetActive(false);
    return root;
}

}  // namespace

// ---- AdsDebugger

void AdsDebugger::Start() {
    // The bindings must be in place before Start, or no listener is added. The listener holds a
    // plain this, so the debugger has to live as long as the button can be clicked.
    if (toggleBttn) toggleBttn->onClick.AddListener([this] { ToggleDebug(); });
}

void AdsDebugger::FixedUpdate() {
    // No text is built while the overlay is hidden.
    if (!debugCanvas || !debugCanvas->activeSelf()) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->adBreaksController) return;
    // Reads like "95.50 / 120": seconds since the last ad against the interval.
    Write(timerText, F2(ads->adBreaksController->timeSinceLastAd) + " / " + std::to_string(AdsManager::adShowTimerThreshold));
}

// Pushed by the caller instead of polled, so the text is kept up to date even while the overlay is
// hidden.
void AdsDebugger::UpdateCOAdsDebug(int current, int threshold) {
    Write(checkOutsText, std::to_string(current) + " / " + std::to_string(threshold));
}

void AdsDebugger::ToggleDebug() {
    // The button is bound beside the panel, not inside it, so it stays on screen to open the panel
    // again.
    if (panel) panel->SetActive(!panel->activeSelf());
}

void AdsDebugger::SetDebugCanvas(bool on) {
    if (debugCanvas) debugCanvas->SetActive(on);
}

// ---- BannerDebugger

void BannerDebugger::UpdateBannerSpecs(const std::string& width, const std::string& height, const std::string& position) {
    // Each source may be absent: without a network the tablet line says false, without a UI system
    // the resolution is 0x0, and without a device the DPI is 0.00.
    const eng::Device* device = eng::Device::Current();
    const eng::ads::AdNetwork* network = eng::ads::AdNetwork::Current();
    const bool tablet = network && network->IsTablet();
    const auto* uiSystem = engine().GetModule<ui::UiSystem>();
    const eng::Vec2 screen = uiSystem ? uiSystem->screenSize() : eng::Vec2{};
    // The casts drop fractions, so a width of 1080.9 shows as 1080.
    Write(specsText, std::string("Tablet: ") + (tablet ? "true" : "false") + "\nResolution: " +
                         std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)) +
                         "\nDPI: " + F2(device ? device->screenDpi : 0.f) + "\nBanner: " + width + " x " + height +
                         "\nPosition: " + position);
}

void BannerDebugger::SetDebugCanvas(bool on) {
    if (debugCanvas) debugCanvas->SetActive(on);
}

// ---- canvases

void BuildAdsDebugCanvas(eng::Engine& e, AdsDebugger& debugger) {
    debugger.debugCanvas = BuildOverlay(e, kAdsDebugCanvasFile, debugger, AdsBindings());
}

void BuildBannerDebugCanvas(eng::Engine& e, BannerDebugger& debugger) {
    debugger.debugCanvas = BuildOverlay(e, kBannerDebugCanvasFile, debugger, BannerBindings());
}

// Needs only the description, so a renamed or removed element can be found without building the
// canvas.
std::vector<std::string> AdsDebugCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, AdsBindings(), errors);
    return errors;
}

std::vector<std::string> BannerDebugCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, BannerBindings(), errors);
    return errors;
}

}  // namespace garmora

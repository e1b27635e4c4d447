#include "services/ads/BannerClearance.h"

#include <cmath>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace garmora {

namespace {

// Screen pixels per unit of the panel's own canvas; a panel not laid out yet (never shown) takes
// its parent's.
float PixelsPerUnit(eng::ui::RectTransform& rect) {
    if (rect.scaleToScreen().y > 0.f) return rect.scaleToScreen().y;
    for (eng::Transform* t = rect.gameObject()->transform()->parent(); t; t = t->parent())
        if (auto* up = t->gameObject()->GetComponent<eng::ui::RectTransform>(); up && up->scaleToScreen().y > 0.f)
            return up->scaleToScreen().y;
    return 1.f;
}

}  // namespace

void BannerClearance::Start() {
    auto* ui = engine().GetModule<eng::ui::UiSystem>();
    for (const std::string& path : keepClear) {
        eng::GameObject* go = ui ? ui->Find(path) : nullptr;
        auto* rect = go ? go->GetComponent<eng::ui::RectTransform>() : nullptr;
        if (!rect) {
            GM_WARN("banner: no panel named '" + path + "' to keep clear of it");
            continue;
        }
        panels_.push_back({eng::Ref<eng::ui::RectTransform>(rect), rect->anchoredPosition()});
    }
}

void BannerClearance::LateUpdate() {
    eng::ads::AdNetwork* network = eng::ads::AdNetwork::Current();
    const bool showing = network && network->BannerShowing();
    const auto* input = engine().GetModule<eng::InputSystem>();
    const eng::Vec2 screen = input ? input->screenSize() : eng::Vec2{0.f};
    // Set again only when the banner shows or hides, or the screen (and so its height) changes.
    if (showing == wasShowing_ && (!showing || screen == screen_)) return;
    wasShowing_ = showing;
    screen_ = screen;
    const eng::ui::Rect banner = showing ? network->BannerScreenRect() : eng::ui::Rect{};
    const float pixels = banner.empty() ? 0.f : banner.height();
    if (pixels == shownPixels_ && pixels == 0.f) return;
    shownPixels_ = pixels;
    for (Panel& panel : panels_) {
        eng::ui::RectTransform* rect = panel.rect.Get();
        if (!rect) continue;
        const eng::Vec2 at = panel.home - eng::Vec2{0.f, pixels / PixelsPerUnit(*rect)};
        if (rect->anchoredPosition() != at) rect->setAnchoredPosition(at);
    }
}

}  // namespace garmora

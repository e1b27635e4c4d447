#include "services/ads/BannerClearance.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace garmora {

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
    // Screen pixels per interface unit, from a panel on screen (the HUD's canvases share one
    // scaling, so a hidden panel moves by the same units); none on screen (the counter view):
    // asked again once one shows.
    const eng::ui::RectTransform* onScreen = nullptr;
    for (const Panel& panel : panels_)
        if (const eng::ui::RectTransform* rect = panel.rect.Get(); rect && rect->gameObject()->activeInHierarchy()) {
            onScreen = rect;
            break;
        }
    if (showing && !onScreen) return;
    const eng::ui::Rect banner = showing ? network->BannerScreenRect() : eng::ui::Rect{};  // lays out
    const float perUnit = onScreen ? onScreen->scaleToScreen().y : 0.f;
    if (showing && (banner.empty() || perUnit <= 0.f)) return;  // not laid out yet: asked again next frame
    wasShowing_ = showing;
    screen_ = screen;
    const float units = showing ? banner.height() / perUnit : 0.f;
    for (Panel& panel : panels_) {
        eng::ui::RectTransform* rect = panel.rect.Get();
        if (!rect) continue;
        const eng::Vec2 at = panel.home - eng::Vec2{0.f, units};
        if (rect->anchoredPosition() != at) rect->setAnchoredPosition(at);
    }
}

}  // namespace garmora

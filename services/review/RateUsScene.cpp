/*
 * Builds the rate-us panel from its canvas description, wires its buttons to the handler, and can
 * check such a description for the elements it needs. The builder and the checker share the
 * binding tables and StarPath, so the paths that are checked are the ones that get bound.
 * BuildRateUs depends on its order: the root is inactive before the handler is added, and the
 * handler is filled before the caller receives the panel.
 */
#include "services/review/RateUsScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/ReviewService.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "services/review/RateUsCaller.h"
#include "services/review/RateUsHandler.h"
#include "services/review/ReviewManger.h"

namespace garmora {

namespace {
constexpr int kStars = 5;
// k counts from 1, so the paths run from Panel/Stars/Star1 to Panel/Stars/Star5.
std::string StarPath(int k) { return "Panel/Stars/Star" + std::to_string(k); }

const eng::ui::BindingTable<UICanvas>& PanelBinding() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const eng::ui::BindingTable<UICanvas> table = {
        eng::ui::Bind("UICanvas.scalingPanel", &UICanvas::scalingPanel, "Panel")};
    return table;
}
const eng::ui::BindingTable<RateUsHandler>& HandlerBindings() {
    static const eng::ui::BindingTable<RateUsHandler> table = {
        eng::ui::Bind("RateUsHandler.Hand", &RateUsHandler::Hand, "Panel/Stars/Hand")};
    return table;
}
}  // namespace

// Gathers the problems into one list instead of stopping at the first, so a single run names every
// missing star, Lit part and close button.
std::vector<std::string> RateUsCanvasErrors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, PanelBinding(), errors);
    eng::ui::CheckBindings(spec, HandlerBindings(), errors);
    for (int k = 1; k <= kStars; ++k) {
        if (!spec.Find(StarPath(k))) errors.push_back("ui/rate_us_canvas.json: no element " + StarPath(k));
        if (!spec.Find(StarPath(k) + "/Lit")) errors.push_back("ui/rate_us_canvas.json: no element " + StarPath(k) + "/Lit");
    }
    if (!spec.Find("Panel/RateUsCloseBttn")) errors.push_back("ui/rate_us_canvas.json: no element Panel/RateUsCloseBttn");
    return errors;
}

RateUsCaller* BuildRateUs(eng::Engine& e, ReferenceManager& refs) {
    // Set before the canvas is read, so the service has its store page even when the panel cannot
    // be built.
    if (auto* service = e.GetModule<eng::svc::ReviewService>()) service->storePage = LoadAppLinks().links.StorePage();
    auto* caller = e.CreateObject("RateUsCaller")->AddComponent<RateUsCaller>();
    const auto spec = ReadGameCanvas(kRateUsCanvasFile);
    // Without a canvas the caller is returned with RateUsPanel still null, which it treats as
    // having no panel to open.
    if (!spec) return caller;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    auto* wrapper = root->AddComponent<UICanvas>();
    eng::ui::ApplyBindings(*wrapper, root, PanelBinding());
    // Added while the panel is inactive: its enable step runs when the caller shows it.
    root->SetActive(false);
    auto* handler = root->AddComponent<RateUsHandler>();
    handler->ratePanelUICanvas = wrapper;
    eng::ui::ApplyBindings(*handler, root, HandlerBindings());
    for (int k = 1; k <= kStars; ++k) {
        // Pushed for every k, even if the lookup gives null, so AllStars[k - 1] stays the lit part
        // of star k. FillImage relies on that order and skips null entries.
        handler->AllStars.push_back(built.Find(StarPath(k) + "/Lit"));
        // Each listener copies its own k, so Star4 calls FillImage with 4 / 5 = 0.8. It also keeps
        // a plain handler pointer, so the handler has to live as long as the buttons do.
        if (eng::GameObject* star = built.Find(StarPath(k)))
            if (auto* b = star->GetComponent<eng::ui::Button>())
                b->onClick.AddListener([handler, k] { handler->FillImage(static_cast<float>(k) / 5.f); });
    }
    if (eng::GameObject* close = built.Find("Panel/RateUsCloseBttn"))
        if (auto* b = close->GetComponent<eng::ui::Button>()) b->onClick.AddListener([handler] { handler->OnClosePressed(); });
    // The review flow lives beside the panel, so closing the panel does not stop it.
    eng::GameObject* review = e.CreateObject("RateUsReview");
    // Inactive before the component is added, so the review flow does not start until the handler
    // activates this object.
    review->SetActive(false);
    review->AddComponent<ReviewManger>();
    handler->ReviewObject = review;
    // The gameplay canvas is read once, here, so it must already be set in refs; if it is not, the
    // panel hides nothing when it opens.
    if (UICanvases* ui = refs.UICanvases) {
        if (ui->gameplayCanvas) handler->ToHideOnEnableObjects.push_back(ui->gameplayCanvas);
    }
    caller->RateUsPanel = root;
    return caller;
}

}  // namespace garmora

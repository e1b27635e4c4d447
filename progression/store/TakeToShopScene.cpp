/*
 * Puts the take-to-shop controller on the level-up canvas's own object when the scene is built,
 * and reports the store canvas's state to snapshots. The build step hands the controller the
 * scroll views found on the store's pages. The snapshot later finds the same controller through
 * the current canvases, so its highlighted entry stays null until the build step has run. Taking a
 * snapshot reads the store and changes nothing in it.
 */
#include "progression/store/TakeToShopScene.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/store/TakeToShopController.h"

namespace garmora {

namespace {

eng::ui::ScrollRect* ViewOf(eng::GameObject* page) { return page ? page->GetComponent<eng::ui::ScrollRect>() : nullptr; }
bool Shown(eng::GameObject* go) { return go && go->activeInHierarchy(); }

TakeToShopController* Controller() {
    UICanvases* ui = UICanvases::Current();
    return ui && ui->levelUpCanvas ? ui->levelUpCanvas->takeToShopController : nullptr;
}

nlohmann::json StoreCanvasSnapshot(eng::Engine&) {
    UICanvases* ui = UICanvases::Current();
    StoreUIManager* store = ui ? ui->storeUICanvas : nullptr;
    if (!store) return nullptr;
    const bool open = store->uiCanvas && Shown(store->uiCanvas->gameObject());
    std::string page;
    eng::ui::ScrollRect* view = nullptr;
    // The four pages of the licence UI are looked at first; the services and store panels count
    // when none of them is shown.
    if (LicensesStoreUI* l = store->licenseStoreUI; l && Shown(l->gameObject())) {
        const std::pair<eng::GameObject*, const char*> pages[] = {
            {l->licensePage, "licences"}, {l->expansionPage, "expansions"}, {l->storagePage, "storageExpansions"},
            {l->coQueuePage, "counterUpdates"}};
        // The loop runs to the end of the table, so with two pages active the later entry is the
        // one reported.
        for (const auto& [go, name] : pages)
            if (Shown(go)) {
                page = name;
                view = ViewOf(go);
            }
    }
    // These two panels set no view, so their snapshot has a null scroll.
    if (page.empty() && Shown(store->servicesPanel)) page = "services";
    if (page.empty() && Shown(store->storePanel)) page = "store";
    nlohmann::json highlighted = nullptr;
    if (TakeToShopController* c = Controller(); c && !c->highlightedKind().empty())
        highlighted = {{"kind", c->highlightedKind()}, {"index", c->highlightedIndex()}, {"inView", c->HighlightedInView()}};
    nlohmann::json scroll = nullptr;
    // Rounds to two decimals, which keeps small float differences out of snapshots: 0.6667 becomes
    // 66.67, then 67, then 0.67.
    if (view) scroll = std::round(view->verticalNormalizedPosition() * 100.f) / 100.f;
    return {{"open", open}, {"page", page.empty() ? nlohmann::json(nullptr) : nlohmann::json(page)},
            {"scroll", scroll}, {"highlighted", highlighted}};
}

}  // namespace

void BuildTakeToShop(eng::Engine& e, ReferenceManager& refs) {
    UICanvases* ui = refs.UICanvases;
    LevelUpCanvas* levelUp = ui ? ui->levelUpCanvas : nullptr;
    if (!levelUp) return;
    auto* c = levelUp->gameObject()->AddComponent<TakeToShopController>();
    c->levelUpCanvas = levelUp;
    levelUp->takeToShopController = c;
    // Without the store UI the controller still exists, with its scroll views left null.
    if (LicensesStoreUI* l = ui->storeUICanvas ? ui->storeUICanvas->licenseStoreUI : nullptr) {
        // One licences page serves both licence sets; the position table follows the set.
        c->licensesNEWScrollRect = c->licensesOLDScrollRect = c->licensesScrollRect = ViewOf(l->licensePage);
        c->expansionsScrollRect = ViewOf(l->expansionPage);
        c->storageExpScrollRect = ViewOf(l->storagePage);
        c->counterUpdatesScrollRect = ViewOf(l->coQueuePage);
        c->demoScrollRect = c->licensesScrollRect;
    }
    (void)e;
}

void AddStoreCanvasSnapshotSection(eng::Engine& engine) {
    if (auto* snapshot = engine.GetModule<eng::StateSnapshot>()) snapshot->AddSection("storeCanvas", StoreCanvasSnapshot);
}

}  // namespace garmora

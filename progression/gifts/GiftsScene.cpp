/*
 * Sets up the gift box spawner and reports on it. BuildGiftBoxes loads the settings, adds the
 * manager, and gives it its spots, its hidden parent with the countdown, and its HUD badge, all of
 * which the manager's cycle later shows and hides. GiftsContentErrors checks the same settings
 * file and badge binding without building anything. GiftsState turns the manager's current state
 * into JSON.
 */
#include "progression/gifts/GiftsScene.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasFile.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/GameplayHud.h"
#include "player_stock/products/Product.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/gifts/GiftBoxSettings.h"
#include "progression/gifts/GiftBoxSpawnManager.h"

namespace garmora {

namespace ui = eng::ui;

namespace {

constexpr const char* kBadgePath = "GiftBoxBadge";

// One table serves both the build and the content check, so the check tests the very path the game
// binds. It is created on first use and then shared.
const ui::BindingTable<GiftBoxSpawnManager>& BadgeBinding() {
    using M = GiftBoxSpawnManager;
    static const ui::BindingTable<M> table = {
        ui::Bind("GiftBoxSpawnManager.giftBoxAppearedIndication", &M::giftBoxAppearedIndication, kBadgePath),
    };
    return table;
}

}  // namespace

void BuildGiftBoxes(eng::Engine& e, ReferenceManager& refs, eng::GameObject* spawner) {
    if (!spawner) return;
    const GiftBoxSettingsLoad load = LoadGiftBoxSettings(eng::AssetsDir());
    // A faulty table does not stop the build: its errors are logged and the manager takes whatever
    // the load returned, which is the default stay when the text cannot be parsed.
    for (const std::string& error : load.errors) GM_ERROR(error);
    auto* manager = spawner->AddComponent<GiftBoxSpawnManager>();
    manager->boxStayTime = load.settings.boxStayTime;
    refs.giftBoxSpawnManager = manager;

    if (StoreLayout* store = StoreLayout::Find()) {
        // A category the layout gives no spot keeps a null one, and the manager skips any cycle
        // that draws it.
        for (const auto& [category, spot] : store->giftBoxSpawns) {
            switch (category) {
                case ProductType::clothes: manager->clothesGiftBoxSpawnPos = spot; break;
                case ProductType::purseAndPerfume: manager->pursePerfumeGiftBoxSpawnPos = spot; break;
                case ProductType::shoes: manager->shoesGiftBoxSpawnPos = spot; break;
                case ProductType::capsAndGlasses: manager->capsGlassesGiftBoxSpawnPos = spot; break;
                case ProductType::belt: manager->beltsGiftBoxSpawnPos = spot; break;
            }
        }
    }
    eng::GameObject* parent = e.CreateObject("RewardedBoxParent");
    eng::GameObject* timer = e.CreateObject("GiftBoxTimer", parent->transform());
    manager->timeText = timer->AddComponent<eng::TextMesh>(GiftBoxSpawnManager::CountdownText(manager->boxStayTime));
    manager->timeText->color = {0.95f, 0.75f, 0.15f, 1.f};
    manager->timeText->characterSize = 0.22f;
    // Read from inside the store: the spots stand along the front wall.
    timer->transform()->setLocalEulerAngles({0.f, 180.f, 0.f});
    // The timer is a child of this object, so it is hidden along with it until Place shows both
    // with a box.
    parent->SetActive(false);
    manager->rewardedBoxParent = parent;

    // Without the gameplay canvas the badge stays null, and boxes still appear, just without the
    // HUD notice.
    if (GameplayCanvas* hud = refs.GameplayCanvas) ui::ApplyBindings(*manager, hud->gameObject(), BadgeBinding());
    // Hidden from the start; ShowGiftIndication switches it on for each new box.
    if (eng::GameObject* badge = manager->giftBoxAppearedIndication) badge->SetActive(false);
}

std::vector<std::string> GiftsContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors = LoadGiftBoxSettings(assetsDir).errors;
    // The binding can be checked only when the canvas file yielded a spec; its errors are added
    // after those of the settings.
    if (const ui::CanvasFileLoad hud = ui::LoadCanvasFile(assetsDir, kGameplayCanvasFile); hud.spec)
        ui::CheckBindings(*hud.spec, BadgeBinding(), errors);
    return errors;
}

nlohmann::json GiftsState() {
    ReferenceManager* refs = ReferenceManager::Instance();
    const GiftBoxSpawnManager* m = refs ? refs->giftBoxSpawnManager : nullptr;
    // With no registry or no manager the whole section is a JSON null, not an object with empty
    // fields.
    if (!m) return nullptr;
    nlohmann::json out;
    const GiftBoxSpawnManager::State state = m->state();
    out["active"] = m->gameObject()->activeInHierarchy();
    out["state"] = state == GiftBoxSpawnManager::State::off       ? "off"
                   : state == GiftBoxSpawnManager::State::waiting ? "waiting"
                                                                  : "box";
    // Rounded to two decimals, so a wait of 12.3456 seconds is reported as 12.35.
    out["nextIn"] = std::round(static_cast<double>(m->NextIn()) * 100.0) / 100.0;
    const WearableBox* box = m->wearableBox.Get();
    // The product field keeps the last draw after a box is gone, so it alone does not show that a
    // box is waiting; the live reference is tested as well.
    if (box && m->product) {
        out["box"] = {{"name", box->gameObject()->name()},
                      {"product", m->product->productName},
                      {"category", ProductTypeName(m->boxProductType)},
                      {"timer", m->TimerText()}};
    } else {
        out["box"] = nullptr;
    }
    const eng::GameObject* badge = m->giftBoxAppearedIndication;
    out["badge"] = badge && badge->activeInHierarchy();
    // Stays null until the first claim, then keeps the latest one through later waits and boxes.
    if (const auto& claim = m->lastClaimed())
        out["lastClaimed"] = {{"product", claim->product},
                              {"license", claim->license},
                              {"indexInLicense", claim->indexInLicense},
                              {"key", claim->key}};
    else
        out["lastClaimed"] = nullptr;
    return out;
}

}  // namespace garmora

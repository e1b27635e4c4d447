/*
 * Describes the running game as JSON, one named section per subject, for the engine's
 * StateSnapshot module. AddGameSnapshotSections registers the section functions; those written
 * here look up the scene's objects when they run, keep nothing between calls and build a fresh
 * JSON value. Small helpers give positions, angles, boxes and furniture pieces one shape, so the
 * sections that use them agree. An absent manager does not stop a section: it falls back to null,
 * an empty list or a default value.
 */
#include "scene/SnapshotSections.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/script/Snapshot.h"
#include "foundation/settings/SettingsScene.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxPlacementManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/boxes/BoxesStackRewardedManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "engine/core/Transform.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/TagboardInteractable.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/storage/StorageManager.h"
#include "player_stock/storage/StorageRack.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/ServicesTabBuilder.h"
#include "progression/economy/TopBarManager.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/level/ShopLevelController.h"
#include "progression/events/SaleScene.h"
#include "progression/gifts/GiftsScene.h"
#include "progression/pickups/PickupsScene.h"
#include "progression/expansions/ExpansionsScene.h"
#include "player_stock/interior/InteriorScene.h"
#include "progression/licenses/LicenseCards.h"
#include "progression/economy/EconomyScene.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/objectives/ObjectiveScene.h"
#include "progression/objectives/GoalsScene.h"
#include "progression/alerts/AlertsScene.h"
#include "scene/CheckoutDriver.h"
#include "services/consent/ConsentFormManager.h"
#include "services/notifications/NotificationsManager.h"
#include "services/ads/AdsScene.h"
#include "services/analytics/AnalyticsHarness.h"
#include "scene/TutorialPointers.h"
#include "engine/ui/Graphic.h"
#include "foundation/state/GameConstants.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/tourists/TouristPropsManager.h"
#include "store_operation/customers/CustomerExpressions.h"
#include "store_operation/customers/CustomersManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayController.h"
#include "store_operation/day/DayEndManager.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "store_operation/cashiers/CashiersSnapshot.h"
#include "store_operation/tipjar/TipJarScene.h"

namespace garmora {
namespace {

// Positions rounded to the centimetre, so snapshots of the same play compare as text.
nlohmann::json Point(const eng::Vec3& p) {
    // Widened to double before rounding, so 1.2345f is written as 1.23; a float result turned into
    // double would print as 1.2300000190734863.
    auto cm = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return nlohmann::json::array({cm(p.x), cm(p.y), cm(p.z)});
}

// A yaw in degrees, 0 to 360, to a tenth of a degree.
double Yaw(const eng::Transform& t) {
    double y = std::round(static_cast<double>(t.eulerAngles().y) * 10.0) / 10.0;
    // Rounding can reach a full turn: 359.97 becomes 360.0, which is written as 0 so that one
    // heading does not get two spellings.
    return y >= 360.0 ? y - 360.0 : y;
}

// A box as the snapshot lists it: the name walk-to takes, what it holds, its count and whether
// it is open.
nlohmann::json BoxEntry(const Box& box) {
    // The JSON library reads a braced list as an object when each element is a pair that starts
    // with a string; the entries in this file are built that way.
    return {{"name", box.gameObject()->name()},
            {"contents", box.ContentName()},
            {"items", box.Count()},
            {"open", box.boxInteractable && box.boxInteractable->isBoxOpen}};
}

// The position is null without a player, while cash and energy come from PrefsManager and are
// written either way.
nlohmann::json PlayerSection(eng::Engine&) {
    nlohmann::json out;
    ReferenceManager* refs = ReferenceManager::Instance();
    PlayerController* player = refs ? refs->PlayerController : nullptr;
    out["position"] = player ? Point(player->transform()->position()) : nlohmann::json();
    out["cash"] = eng::ToCents(PrefsManager::playerCash()) / 100.0;
    out["energy"] = PrefsManager::energy();
    out["carryingBox"] = player && player->isCarryingBox;
    // The flag decides, not the pointer: carriedBox is not read while isCarryingBox is false. The
    // entry can still be null with carryingBox true, when the carried interactable or its box is
    // missing.
    BoxInteractable* carried = player && player->isCarryingBox ? player->carriedBox : nullptr;
    out["carriedBox"] = carried && carried->box_ ? BoxEntry(*carried->box_) : nlohmann::json();
    return out;
}

// Counts the orders still queued and lists the boxes out in the world. Boxes are found by
// searching the engine's objects rather than through the delivery controller, so they are listed
// even when that controller is absent.
nlohmann::json DeliveriesSection(eng::Engine& e) {
    nlohmann::json out;
    ReferenceManager* refs = ReferenceManager::Instance();
    DeliveryController* dc = refs ? refs->DeliveryController : nullptr;
    out["queued"] = dc ? dc->queuedOrderedBoughtables.size() : 0;
    // The running countdown's seconds left (0 when none runs), and a restore under way.
    out["remaining"] = dc && dc->IsCountingDown() ? std::round(static_cast<double>(dc->remainingTime) * 100.0) / 100.0 : 0.0;
    out["restoring"] = GameConstants::processingSavedDeliveries;
    const BoxesStackManager* stack = refs ? refs->boxesStackManager : nullptr;
    nlohmann::json boxes = nlohmann::json::array();
    for (Box* box : e.FindObjectsOfType<Box>()) {
        // The carried box and the stacked ones are left out because the player and stack sections
        // report them; listing them here too would count them twice.
        if (box->boxInteractable && box->boxInteractable->isBoxPicked) continue;  // in the hands
        if (stack && stack->IsStacked(box->boxInteractable)) continue;         // behind them
        // Starts from the shared box entry and adds what matters only for a box standing in the
        // world: where it is, which way it faces and whether it came as a reward.
        nlohmann::json entry = BoxEntry(*box);
        entry["position"] = Point(box->transform()->position());
        entry["yaw"] = Yaw(*box->transform());
        entry["gift"] = box->boxInteractable && box->boxInteractable->isRewardedBox;
        boxes.push_back(entry);
    }
    out["boxes"] = boxes;
    return out;
}

// The store's day: what the clock shows and what the day would be saved as now.
nlohmann::json DaySection(eng::Engine&) {
    nlohmann::json out;
    // The day number and the store's open flag come from saved preferences, the active and ended
    // flags from GameConstants. Only the clock, the time of day and the state need the
    // DayController.
    ReferenceManager* refs = ReferenceManager::Instance();
    DayController* day = refs ? refs->DayController : nullptr;
    OpenCloseSignInteractable* sign = refs ? refs->OpenCloseStore : nullptr;
    out["day"] = PrefsManager::currentDay();
    out["clock"] = day && day->timeDisplayText ? day->timeDisplayText->text() : std::string();
    out["timeOfDay"] = day ? std::round(static_cast<double>(day->timeOfDay) * 100.0) / 100.0 : 0.0;
    out["active"] = GameConstants::isDayActive;
    out["ended"] = GameConstants::isDayEnded;
    out["storeOpen"] = PrefsManager::isStoreOpen() == 1;
    // False also when there is no sign to ask.
    out["signLocked"] = sign && !sign->canInteract;
    // The enum is written as its number, so reordering DayState's values changes the snapshot. A 0
    // also stands for a missing controller.
    out["state"] = day ? static_cast<int>(day->CurrentDayState()) : 0;
    return out;
}

// The shop level as the top bar shows it.
nlohmann::json LevelSection(eng::Engine&) {
    ReferenceManager* refs = ReferenceManager::Instance();
    const ShopLevelController* level = refs ? refs->shopLevelController : nullptr;
    // nullptr turns into JSON null, so a reader can tell a missing controller from a level with no
    // progress yet.
    if (!level) return nullptr;
    nlohmann::json out;
    out["level"] = level->currentLevel;
    out["xp"] = level->currentXP;
    out["threshold"] = level->customersToLevelUp;
    out["served"] = level->customersServed;
    return out;
}

// The names are spelled out because C++ cannot print an enumerator. There is no default label,
// which lets compilers warn when a new ProductType has no case; a value outside the list falls
// through to "clothes".
const char* CategoryName(ProductType t) {
    switch (t) {
        case ProductType::clothes: return "clothes";
        case ProductType::purseAndPerfume: return "purseAndPerfume";
        case ProductType::shoes: return "shoes";
        case ProductType::capsAndGlasses: return "capsAndGlasses";
        case ProductType::belt: return "belt";
    }
    return "clothes";
}

// Every rack of the placed furniture, piece by piece in placing order, rack by rack.
// The storage room: whether it is open, the door's text, and per storage unit (in the order they
// were placed) each storage rack's slots: the racked box's key and item count, or null.
nlohmann::json StorageSection(eng::Engine&) {
    nlohmann::json out;
    ReferenceManager* refs = ReferenceManager::Instance();
    StorageManager* m = refs ? refs->StorageManager : nullptr;
    // A static question, so the open state is reported even without a StorageManager.
    out["open"] = StorageManager::IsOpen();
    out["doorText"] = m && m->doorText ? m->doorText->text : std::string();
    nlohmann::json units = nlohmann::json::array();
    // The conditional yields a vector by value, so the loop walks a copy of the references that
    // lives until the loop ends. Without a manager that copy is empty and units stays an empty
    // list.
    for (const eng::Ref<Furniture>& ref : m ? m->sessionStorageFurnitureList : std::vector<eng::Ref<Furniture>>{}) {
        Furniture* f = ref.Get();
        if (!f || !f->racksHolder) continue;
        nlohmann::json racks = nlohmann::json::array();
        // These are plain game objects, so each is asked for its StorageRack and those without one
        // are skipped. An index in the output can therefore differ from the index in the holder;
        // use the name to match racks.
        for (eng::GameObject* go : f->racksHolder->racks) {
            StorageRack* rack = go ? go->GetComponent<StorageRack>() : nullptr;
            if (!rack) continue;
            nlohmann::json slots = nlohmann::json::array();
            // Empty slots are kept as null so that the array index stays the slot number: a box in
            // the second of three slots gives null, the box, null.
            for (const eng::Ref<Box>& b : rack->storedBoxes)
                slots.push_back(b ? nlohmann::json{{"box", b->boxData.myKey}, {"items", b->Count()}} : nlohmann::json());
            racks.push_back({{"name", go->name()}, {"slots", slots}});
        }
        units.push_back({{"unit", f->contentId}, {"key", f->furnitureDataKVP.second.myKey}, {"racks", racks}});
    }
    out["units"] = units;
    return out;
}

// Returns a bare array, not an object, and an empty one when there is no FurnitureManager. Pieces
// whose reference is gone or that have no racks holder add no entries, so a piece is known by the
// furniture field and not by position.
nlohmann::json RacksSection(eng::Engine&) {
    nlohmann::json out = nlohmann::json::array();
    ReferenceManager* refs = ReferenceManager::Instance();
    FurnitureManager* furniture = refs ? refs->FurnitureManager : nullptr;
    if (!furniture) return out;
    for (const auto& piece : furniture->sessionFurnitureList) {
        Furniture* f = piece.Get();
        if (!f || !f->racksHolder) continue;
        for (Rack* rack : f->racksHolder->racksComponents) {
            if (!rack) continue;
            // The first item stands for the whole rack. An empty rack has a null product with
            // items 0, but its productType and capacity are still given.
            const Product* first = rack->FirstItem();
            out.push_back({{"name", rack->gameObject()->name()},
                           {"furniture", f->furnitureName},
                           {"productType", CategoryName(rack->storableProductType)},
                           {"product", first ? nlohmann::json(first->productName) : nlohmann::json()},
                           {"items", rack->storedProducts.size()},
                           {"capacity", rack->capacity},
                           {"tag", rack->setPriceInteractable ? rack->setPriceInteractable->TagText() : ""}});
        }
    }
    return out;
}

// The regular pool's counts and each customer it has let in, in pool order.
nlohmann::json CustomersSection(eng::Engine&) {
    nlohmann::json out;
    ReferenceManager* refs = ReferenceManager::Instance();
    // The pool may be missing, in which case its counts read 0, but atCheckout comes from
    // GameConstants and is reported regardless.
    CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr;
    out["inShop"] = pool ? pool->CustomersInShop : 0;
    out["atCheckout"] = GameConstants::noOfCustomersAtCheckout;
    out["checkCount"] = pool ? pool->checkCount : 0;
    out["maxActive"] = pool ? pool->maxActiveCustomers : 0;
    int pooled = 0;
    nlohmann::json active = nlohmann::json::array();
    // Shared by pool customers and restored ones, so both kinds get the same fields. The out
    // inside is the lambda's own and hides nothing it needs, since it captures nothing.
    auto entry = [](const CustomerController& c) {
        nlohmann::json items = nlohmann::json::array();
        // A null product becomes an empty string instead of being skipped, which keeps the list as
        // long as boughtProducts.
        for (const Product* p : c.boughtProducts) items.push_back(p ? p->productName : std::string());
        nlohmann::json out = {{"name", c.gameObject()->name()},
                              {"customerIndex", c.customerIndex},
                              {"gender", c.gender == Gender::Male ? "Male" : "Female"},
                              {"step", CustomerStepName(c.step())},
                              {"items", items},
                              {"sale", c.isBlackFridayCustomer},
                              {"touristProp", c.touristPropsManager ? c.touristPropsManager->ShownProp() : std::string()}};
        AddCustomerAnimationState(c, out);
        return out;
    };
    if (pool) {
        for (const auto& ref : pool->customersControllersPool) {
            const CustomerController* c = ref.Get();
            if (!c) continue;
            // An inactive object is waiting in the pool and is only counted. With 20 live
            // references, 3 of them active, pooled is 17 and active has 3 entries; null references
            // count in neither.
            if (!c->gameObject()->activeSelf()) {
                ++pooled;
                continue;
            }
            active.push_back(entry(*c));
        }
    }
    // Restored customers are held in a separate list and come after the pool's. Their inactive
    // ones are dropped without adding to pooled, which speaks for the regular pool alone.
    if (CustomersManager* manager = refs ? refs->CustomersManager : nullptr)
        for (const auto& ref : manager->restoredCustomers)
            if (const CustomerController* c = ref.Get(); c && c->gameObject()->activeSelf()) active.push_back(entry(*c));
    out["pooled"] = pooled;
    out["active"] = active;
    return out;
}


// One shape for shop and storage pieces. The key is the first half of furnitureDataKVP, while the
// storage section writes the myKey found in the second half. A piece without a racks holder gets
// an empty racks list, not null.
nlohmann::json FurnitureEntry(const Furniture& f) {
    nlohmann::json racks = nlohmann::json::array();
    if (f.racksHolder)
        for (const Rack* rack : f.racksHolder->racksComponents) {
            if (!rack) continue;
            const Product* first = rack->FirstItem();
            racks.push_back({{"product", first ? nlohmann::json(first->productName) : nlohmann::json()},
                             {"items", rack->storedProducts.size()}});
        }
    return {{"template", f.contentId},
            {"key", f.furnitureDataKVP.first},
            {"position", Point(f.transform()->position())},
            {"yaw", Yaw(*f.transform())},
            {"racks", racks}};
}

// The placed pieces: shop furniture and storage racks with their racks' contents, and decor.
nlohmann::json FurnitureSection(eng::Engine&) {
    // All three start as arrays, so a missing manager shows as [] and the section keeps its three
    // names.
    nlohmann::json store = nlohmann::json::array(), storage = nlohmann::json::array(),
                   decor = nlohmann::json::array();
    ReferenceManager* refs = ReferenceManager::Instance();
    if (FurnitureManager* fm = refs ? refs->FurnitureManager : nullptr)
        for (const auto& f : fm->sessionFurnitureList)
            if (f) store.push_back(FurnitureEntry(*f));
    // present is a hook that is called to get the list, so it is tested before the call; left
    // unset, it leaves storage empty.
    if (FurniturePlacementManager* pm = refs ? refs->furniturePlacementManager : nullptr; pm && pm->storage.present)
        for (const Furniture* f : pm->storage.present())
            if (f) storage.push_back(FurnitureEntry(*f));
    if (DecorManager* dm = refs ? refs->decorManager : nullptr)
        for (const auto& d : dm->sessionDecorList)
            if (d)
                decor.push_back({{"template", d->contentId},
                                 {"key", d->decorData.myKey},
                                 {"position", Point(d->transform()->position())},
                                 {"yaw", Yaw(*d->transform())}});
    return {{"store", store}, {"storage", storage}, {"decor", decor}};
}

// Box stacking: unlocked, the stack's capacity, the stacked boxes newest first, the indicator's
// text (null while hidden), the offer standing in the store and the award panel's title (null
// while it is closed).
nlohmann::json StackSection(eng::Engine&) {
    ReferenceManager* refs = ReferenceManager::Instance();
    const BoxesStackManager* m = refs ? refs->boxesStackManager : nullptr;
    if (!m) return nullptr;
    nlohmann::json stacked = nlohmann::json::array();
    // Keeps the order of the manager's own list and skips references that no longer lead to a box,
    // so there can be fewer names than list entries.
    for (const auto& b : m->stackedBoxInteractables)
        if (const BoxInteractable* bi = b.Get()) stacked.push_back(bi->gameObject()->name());
    // activeInHierarchy also takes hidden parents into account. The text pointer is part of the
    // test because the return below reads it whenever indicator is true.
    const bool indicator = m->pickedBoxesGO && m->pickedBoxesGO->activeInHierarchy() && m->totalPickedBoxesTxt;
    // OfferShown gives a number: 2 is written as "lifetime", 1 as "daily" and the rest as "none",
    // which is also the answer without a rewarded manager.
    const int offer = m->boxesStackRewManager ? m->boxesStackRewManager->OfferShown() : 0;
    return {{"active", BoxesStackManager::isStackingActive},
            {"capacity", m->stackCapacity},
            {"stacked", stacked},
            {"indicator", indicator ? nlohmann::json(m->totalPickedBoxesTxt->text()) : nlohmann::json()},
            {"offer", offer == 2 ? "lifetime" : offer == 1 ? "daily" : "none"},
            {"award", m->IsAwardShowing() && m->stackAwardTitleTxt ? nlohmann::json(m->stackAwardTitleTxt->text())
                                                                   : nlohmann::json()}};
}

// What placement holds: furniture, decor, a box or nothing.
nlohmann::json PlacementSection(eng::Engine&) {
    ReferenceManager* refs = ReferenceManager::Instance();
    // Box placing is asked about first and, when under way, answers for the whole section, so
    // furniture or decor held at the same time is not shown. It needs bm->box to be set while
    // IsPlacing() is true.
    if (BoxPlacementManager* bm = refs ? refs->boxPlacementManager : nullptr; bm && bm->IsPlacing())
        return {{"mode", "box"},
                {"item", bm->box->gameObject()->name()},
                {"valid", bm->isValidOnce},
                {"rising", false}};
    FurniturePlacementManager* pm = refs ? refs->furniturePlacementManager : nullptr;
    const Furniture* f = pm ? pm->furniture.Get() : nullptr;
    const Decor* d = pm ? pm->decor.Get() : nullptr;
    // Furniture goes before decor if both are set. The item below chooses in the same order and
    // has to, or the mode would name one thing and the item another.
    const char* mode = f ? "furniture" : d ? "decor" : "none";
    nlohmann::json item = f ? nlohmann::json(f->gameObject()->name()) : d ? nlohmann::json(d->gameObject()->name())
                                                                          : nlohmann::json();
    // The isValidOnce flag counts only while something is held, so a value left from an earlier
    // placing does not show as valid under mode "none".
    return {{"mode", mode},
            {"item", item},
            {"valid", pm && (f || d) && pm->isValidOnce},
            {"rising", pm && pm->IsRising()}};
}

// What the screen shows of the world: the drawing camera's angle and the screen's size.
nlohmann::json CameraSection(eng::Engine& engine) {
    auto* render = engine.GetModule<eng::RenderSystem>();
    // Without a render system there is neither camera nor screen, so the whole section is null.
    // With one but no world camera, only fieldOfView is null.
    if (!render) return nullptr;
    const eng::Vec2 size = render->viewportSize();
    const eng::Camera* cam = render->WorldCamera();
    // The inner braces of screen hold two numbers and no name, so they become an array, such as
    // [1280, 720].
    return {{"fieldOfView", cam ? nlohmann::json(std::round(cam->fieldOfView * 100.0) / 100.0) : nlohmann::json()},
            {"screen", {static_cast<int>(size.x), static_cast<int>(size.y)}}};
}

}  // namespace

// The StateSnapshot module must already be in the engine when this is called; without it nothing
// is registered and no error is given. Section names are the keys readers look for, so renaming
// one breaks whatever reads it.
void AddGameSnapshotSections(eng::Engine& engine) {
    auto* snapshot = engine.GetModule<eng::StateSnapshot>();
    if (!snapshot) return;
    snapshot->AddSection("player", PlayerSection);
    snapshot->AddSection("deliveries", DeliveriesSection);
    snapshot->AddSection("day", DaySection);
    snapshot->AddSection("level", LevelSection);
    snapshot->AddSection("racks", RacksSection);
    // Functions that take no engine are wrapped in a lambda to fit the signature AddSection is
    // given; those that take one, such as AdsSnapshot, are passed as they are.
    snapshot->AddSection("checkout", [](eng::Engine&) { return CheckoutDriver::Snapshot(); });
    snapshot->AddSection("tutorialGuide", [](eng::Engine&) { return TutorialGuideSnapshot(); });
    snapshot->AddSection("customers", CustomersSection);
    snapshot->AddSection("furniture", FurnitureSection);
    snapshot->AddSection("placement", PlacementSection);
    snapshot->AddSection("stack", StackSection);
    snapshot->AddSection("storage", StorageSection);
    snapshot->AddSection("ads", AdsSnapshot);
    snapshot->AddSection("consent", ConsentSnapshot);
    snapshot->AddSection("notifications", NotificationsSnapshot);
    snapshot->AddSection("adBreaks", AdBreaksSnapshot);
    snapshot->AddSection("tipJar", TipJarSnapshot);
    snapshot->AddSection("services", [](eng::Engine&) { return ServicesState(); });
    snapshot->AddSection("licenses", [](eng::Engine&) { return LicensesState(); });
    snapshot->AddSection("economy", EconomyState);
    snapshot->AddSection("expansions", [](eng::Engine&) { return ExpansionsState(); });
    snapshot->AddSection("interior", [](eng::Engine&) { return StoreInteriorState(); });
    snapshot->AddSection("sale", [](eng::Engine&) { return SaleState(); });
    snapshot->AddSection("gifts", [](eng::Engine&) { return GiftsState(); });
    snapshot->AddSection("pickups", [](eng::Engine&) { return PickupsState(); });
    // The controller is looked up inside the lambda, each time the section runs. Looking it up at
    // registration would fix a pointer that may be null then or replaced later.
    snapshot->AddSection("tutorial", [](eng::Engine&) {
        ReferenceManager* refs = ReferenceManager::Instance();
        return refs && refs->TutorialController ? refs->TutorialController->Snapshot() : nlohmann::json();
    });
    // Goes through two links, ReferenceManager to UICanvases to the panel, and a gap at any of
    // them gives null.
    snapshot->AddSection("levelUp", [](eng::Engine&) {
        ReferenceManager* refs = ReferenceManager::Instance();
        LevelUpCanvas* panel = refs && refs->UICanvases ? refs->UICanvases->levelUpCanvas : nullptr;
        return panel ? panel->Snapshot() : nlohmann::json();
    });
    // objective and objectives are two separate sections with separate sources, one letter apart
    // in name.
    snapshot->AddSection("objective", ObjectiveSnapshot);
    snapshot->AddSection("objectives", ObjectivesSnapshot);
    snapshot->AddSection("alerts", AlertsSnapshot);
    snapshot->AddSection("settings", [](eng::Engine&) { return SettingsSnapshot(); });
    snapshot->AddSection("quality", [](eng::Engine&) { return QualitySnapshot(); });
    snapshot->AddSection("analytics", AnalyticsSnapshot);
    snapshot->AddSection("cashiers", [](eng::Engine&) { return CashiersSnapshot(); });
    snapshot->AddSection("topBar", [](eng::Engine&) { return TopBarSnapshot(); });
    snapshot->AddSection("camera", CameraSection);
    // Null until a DayEndManager is known to ReferenceManager, as with the tutorial section.
    snapshot->AddSection("dayEnd", [](eng::Engine&) {
        ReferenceManager* refs = ReferenceManager::Instance();
        return refs && refs->dayEndManager ? refs->dayEndManager->Snapshot() : nlohmann::json();
    });
}

}  // namespace garmora

/*
 * Assembles the sale event's objects in code, checks the content they depend on and reports their
 * state as JSON. BuildSaleEvent loads the settings, creates the manager and hangs the pop-up, the
 * HUD countdown, the bus, the store dressing and the tourists on it, mostly switched off until the
 * event needs them. The manager is the shared hub: the parts point back to it, and it keeps
 * pointers to them. The binding tables serve both the building and SaleContentErrors, so the check
 * looks for the same element paths that the build will use.
 */
#include "progression/events/SaleScene.h"

#include <cmath>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/WaypointPath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "progression/events/BlackFridayCanvas.h"
#include "progression/events/BlackFridayManager.h"
#include "progression/events/BlackFridayTimer.h"
#include "progression/events/TouristBusController.h"
#include "progression/events/TouristBusInteractable.h"
#include "progression/events/TouristBusTimer.h"
#include "store_operation/tourists/TouristAnimatorController.h"
#include "store_operation/tourists/TouristsManager.h"
#include "store_operation/tourists/TouristsScene.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayScene.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

// Paths are relative to the pop-up's root. BuildSaleEvent applies the table to the built canvas
// and SaleContentErrors tests it against the canvas file, so a renamed element has to be changed
// in the file and here together.
const ui::BindingTable<BlackFridayCanvas>& CanvasBindings() {
    using C = BlackFridayCanvas;
    static const ui::BindingTable<C> table = {
        Bind("BlackFridayCanvas.SaleRewardedBtn", &C::SaleRewardedBtn, "Panel/SaleRewardedBtn"),
        Bind("BlackFridayCanvas.CloseBtn", &C::CloseBtn, "Panel/CloseBtn"),
    };
    return table;
}

// Paths start at the day HUD's root, not at the timer's own element, because the table is applied
// to the HUD object; hence the "SaleTimer/" prefix on both.
const ui::BindingTable<BlackFridayTimer>& TimerBindings() {
    using T = BlackFridayTimer;
    static const ui::BindingTable<T> table = {
        Bind("BlackFridayTimer.timerTweenBG", &T::timerTweenBG, "SaleTimer/Background"),
        Bind("BlackFridayTimer.remainingTimeText", &T::remainingTimeText, "SaleTimer/RemainingTime"),
    };
    return table;
}

eng::MeshPart Box(eng::Vec3 at, eng::Vec3 size, eng::Vec4 color) {
    return {eng::PrimitiveShape::Box, at, eng::kIdentityQuat, size, color};
}

// The bus faces +Z (the way it drives), its right towards +X; its floor at the object's origin.
constexpr eng::Vec3 kBusSize{2.5f, 3.0f, 10.f};

// The painted body is 2.3 high around y = 1.85, so it spans 0.7 to 3.0 and leaves room for the
// tyres below. The side glass and the lower trim are 0.02 and 0.03 wider than the body, so they
// stand out by 0.01 and 0.015 a side; faces at equal depth would flicker. The windscreen likewise
// reaches z = 5.01, just past the nose at 5.
eng::Mesh BusMesh() {
    const eng::Vec4 paint{0.95f, 0.62f, 0.12f, 1.f}, glass{0.2f, 0.3f, 0.38f, 1.f}, trim{0.96f, 0.96f, 0.93f, 1.f};
    return eng::Mesh::Composite(
        "TouristBus", {Box({0.f, 1.85f, 0.f}, kBusSize - eng::Vec3{0.f, 0.7f, 0.f}, paint),
                       Box({0.f, 2.35f, 0.f}, {kBusSize.x + 0.02f, 0.9f, kBusSize.z - 1.2f}, glass),
                       Box({0.f, 2.3f, kBusSize.z / 2 - 0.05f}, {kBusSize.x - 0.3f, 1.1f, 0.12f}, glass),
                       Box({0.f, 1.25f, 0.f}, {kBusSize.x + 0.03f, 0.18f, kBusSize.z - 0.4f}, trim),
                       Box({0.f, 3.42f, 0.f}, {kBusSize.x - 0.3f, 0.12f, kBusSize.z - 1.f}, trim)});
}

// The bus, hidden at the start of its first path, with its tyres, the part the player uses,
// its countdown boards on both sides and its confetti.
void BuildBus(eng::Engine& e, BlackFridayManager& m, const StoreLayout* store) {
    eng::GameObject* bus = e.CreateObject("TouristBus");
    m.touristBusGO = bus;
    e.CreateObject("Body", bus->transform())->AddComponent<eng::MeshRenderer>(BusMesh());
    auto* follower = bus->AddComponent<eng::PathFollower>();
    follower->timeMode = eng::PathTimeMode::Time;
    follower->easing = eng::PathEase::EaseOut;
    auto* controller = bus->AddComponent<TouristBusController>();
    controller->blackFridayManager = &m;
    controller->busSplineMove = follower;
    m.touristBusController = controller;
    // Without a store layout both paths stay null and the bus stays where it was created; a path
    // name the layout lacks gives null in the same way.
    if (store) {
        auto path = [&](const char* name) {
            auto it = store->busPaths.find(name);
            return it == store->busPaths.end() ? nullptr : it->second;
        };
        controller->pathToStore = path("BusPathToStore");
        controller->pathFromStore = path("BusPathFromStore");
    }
    int n = 0;
    for (float z : {3.2f, -3.2f})
        for (float x : {-1.2f, 1.2f}) {
            // Each tyre is a plain pivot with the visible cylinder as its child. The child carries
            // the 90 degree tilt that lays the cylinder's axis across the bus and the 0.35
            // flattening, so code that turns the pivots in busTires need not allow for either.
            auto* tyre = e.CreateObject("Tyre" + std::to_string(++n), bus->transform());
            tyre->transform()->setLocalPosition({x, 0.5f, z});
            auto* look = e.CreateObject("Wheel", tyre->transform());
            look->transform()->setLocalEulerAngles({0.f, 0.f, 90.f});
            look->transform()->setLocalScale({1.f, 0.35f, 1.f});
            look->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(), eng::Vec4{0.1f, 0.1f, 0.1f, 1.f});
            controller->busTires.push_back(tyre);
        }

    eng::GameObject* use = e.CreateObject("BusInteractable", bus->transform());
    use->setLayer(GameLayers::kInteractable);
    auto* collider = use->AddComponent<eng::BoxCollider>();
    // The box is as large as the whole bus and is raised by half its height plus 0.2, so it spans
    // y = 0.2 to 3.2 above the bus's origin.
    collider->setCenter({0.f, kBusSize.y / 2 + 0.2f, 0.f});
    collider->setSize(kBusSize);
    collider->setIsTrigger(true);
    auto* interactable = use->AddComponent<TouristBusInteractable>();
    interactable->blackFridayManager = &m;
    // The outline is made from the body, so the "Body" child must already exist under that name:
    // the result of Find is used directly.
    interactable->highlightState = AddOutline(*bus->transform()->Find("Body")->gameObject());
    interactable->canInteract = false;
    // Both the object and its canInteract flag start off, so the part stays unusable until both
    // are turned on.
    use->SetActive(false);
    m.touristBusInteractable = interactable;

    auto* timer = bus->AddComponent<TouristBusTimer>();
    timer->blackFridayManager = &m;
    timer->timerPopTime = m.settings.timerPopTime;
    // One timer drives both boards; remainingTimeTexts and timerGOs are filled in the same order,
    // right side first.
    for (float side : {1.f, -1.f}) {
        eng::GameObject* board = e.CreateObject(side > 0 ? "BusTimerRight" : "BusTimerLeft", bus->transform());
        // The board's centre is at x = 1.28 and its plate is 0.02 thick, so the inner face at 1.27
        // clears the side glass at 1.26.
        board->transform()->setLocalPosition({side * (kBusSize.x / 2 + 0.03f), 2.35f, 0.f});
        // The turn makes the board's local -z point away from the bus on either side. The text
        // sits at -0.02 on that axis, in front of the plate's face at -0.01; with the signs
        // swapped it would be behind the plate.
        board->transform()->setLocalEulerAngles({0.f, side > 0 ? -90.f : 90.f, 0.f});
        auto* plate = e.CreateObject("Plate", board->transform());
        plate->transform()->setLocalScale({1.6f, 0.6f, 0.02f});
        plate->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.1f, 0.1f, 0.12f, 1.f});
        auto* text = e.CreateObject("RemainingTime", board->transform());
        text->transform()->setLocalPosition({0.f, 0.f, -0.02f});
        auto* mesh = text->AddComponent<eng::TextMesh>();
        mesh->characterSize = 0.4f;
        mesh->color = {1.f, 0.85f, 0.2f, 1.f};
        timer->remainingTimeTexts.push_back(mesh);
        timer->timerGOs.push_back(board);
        board->SetActive(false);
    }
    m.touristBusTimer = timer;

    const eng::Vec4 colors[] = {{0.95f, 0.3f, 0.35f, 1.f}, {0.3f, 0.75f, 0.95f, 1.f}, {0.98f, 0.85f, 0.25f, 1.f}};
    for (int i = 0; i < 6; ++i) {
        auto* bit = e.CreateObject("BusConfetti" + std::to_string(i + 1), bus->transform());
        // Spreads the bits over the roof: x alternates between -0.6 and 0.6, y cycles through 3.5,
        // 3.75 and 4.0, and z runs from -3 to 3. Bit i = 3 lands at (0.6, 3.5, 0.6).
        bit->transform()->setLocalPosition({(i % 2 ? 1.f : -1.f) * 0.6f, kBusSize.y + 0.5f + 0.25f * (i % 3), -3.f + 1.2f * i});
        bit->transform()->setLocalScale(eng::Vec3{0.18f});
        bit->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), colors[i % 3]);
        bit->SetActive(false);
        m.busConfetti.push_back(bit);
    }
    auto* glow = e.CreateObject("BusInteractableParticles", bus->transform());
    glow->transform()->setLocalPosition({0.f, 0.05f, 0.f});
    glow->transform()->setLocalScale({kBusSize.x + 1.f, 0.02f, kBusSize.z + 1.f});
    glow->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{1.f, 0.9f, 0.3f, 0.3f});
    glow->SetActive(false);
    m.busInteractableParticles.push_back(glow);

    // Calling front() on an empty list is undefined, so a path without points leaves the bus at
    // its created position.
    if (controller->pathToStore && !controller->pathToStore->WorldPoints().empty())
        bus->transform()->setPosition(controller->pathToStore->WorldPoints().front());
    // Switching off the root also hides the body and tyres, which were left active; the boards,
    // confetti and glow have their own switches and stay off when the bus is shown.
    bus->SetActive(false);
}

// The banners on the store front and their confetti, with the camera shots of both cut-aways.
void BindStoreDressing(eng::Engine& e, BlackFridayManager& m, const StoreLayout* store) {
    if (!store) return;
    auto shot = [&](const char* name) -> eng::Transform* {
        auto it = store->cameraShots.find(name);
        return it == store->cameraShots.end() ? nullptr : it->second;
    };
    // The shots are set before the banner check, so a store without banners still gets them. A
    // shot the layout lacks is null.
    m.initCamPosBA = shot("InitCamPosBA");
    m.finalCamPosBA = shot("FinalCamPosBA");
    m.initCamPosSB = shot("InitCamPosSB");
    m.finalCamPosSB = shot("FinalCamPosSB");
    // With no banners there is no group either: bannerAnimGO stays null and both banner lists stay
    // empty.
    if (store->saleBanners.empty()) return;
    eng::GameObject* group = e.CreateObject("SaleBanners");
    m.bannerAnimGO = group;
    const eng::Vec4 colors[] = {{0.95f, 0.3f, 0.35f, 1.f}, {0.98f, 0.85f, 0.25f, 1.f}};
    for (eng::GameObject* banner : store->saleBanners) {
        // The banner hangs from its top edge: a pivot there scales it down and up.
        eng::Transform* t = banner->transform();
        auto* pivot = e.CreateObject(banner->name() + "Pivot", group->transform());
        // The local scale is used as the banner's world height, which holds while its parents are
        // unscaled. A banner of height 2 at y = 5 gets its pivot at y = 6 and then hangs at local
        // y = -1, back where it was. The pivot is lifted along the world's up axis, so this only
        // works out for an upright banner.
        pivot->transform()->setPosition(t->position() + eng::Vec3{0.f, t->localScale().y / 2, 0.f});
        pivot->transform()->setRotation(t->rotation());
        // Read before SetParent, because a local scale is relative to the parent and may change
        // with it.
        const eng::Vec3 size = t->localScale();
        t->SetParent(pivot->transform());
        t->setLocalPosition({0.f, -size.y / 2, 0.f});
        // The banner itself is on; the group, switched off at the end, is what hides it.
        banner->SetActive(true);
        m.animatedBanners.push_back(pivot);
        for (int i = 0; i < 4; ++i) {
            auto* bit = e.CreateObject(banner->name() + "Confetti" + std::to_string(i + 1), group->transform());
            // Four bits centred on the banner at x offsets -0.525, -0.175, 0.175 and 0.525,
            // starting 0.3 above its top edge, with every second one 0.15 higher.
            bit->transform()->setPosition(t->position() + eng::Vec3{(i - 1.5f) * 0.35f, size.y / 2 + 0.3f + 0.15f * (i % 2), -0.3f});
            bit->transform()->setLocalScale(eng::Vec3{0.12f});
            bit->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), colors[i % 2]);
            bit->SetActive(false);
            m.bannerConfetti.push_back(bit);
        }
    }
    group->SetActive(false);
}

}  // namespace

// Settings with errors are logged and nothing is built, so refs.BlackFridayManager is left unset
// here. Otherwise the manager comes first and gets its settings at once, since BuildBus reads them
// and the other parts store a pointer to it.
void BuildSaleEvent(eng::Engine& e, ReferenceManager& refs) {
    const SaleSettingsLoad load = LoadSaleSettings(eng::AssetsDir());
    for (const std::string& error : load.errors) GM_ERROR(error);
    if (!load.ok()) return;
    auto* manager = e.CreateObject("BlackFridayManager")->AddComponent<BlackFridayManager>();
    manager->settings = load.settings;
    refs.BlackFridayManager = manager;

    // If the canvas cannot be read or has no root, the event is still built and blackFridayCanvas
    // stays unassigned.
    if (const auto spec = ReadGameCanvas(kSaleCanvasFile)) {
        const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
        if (eng::GameObject* root = built.root()) {
            root->SetActive(false);
            auto* canvas = root->AddComponent<UICanvas>();
            canvas->scalingPanel = built.Find("Panel");
            auto* popUp = root->AddComponent<BlackFridayCanvas>();
            ui::ApplyBindings(*popUp, root, CanvasBindings());
            popUp->uiCanvas = canvas;
            popUp->blackFridayManager = manager;
            popUp->AddListeners();
            manager->blackFridayCanvas = popUp;
            if (auto* c = root->GetComponent<ui::Canvas>()) manager->popUpCanvases.push_back(c);
        }
    }
    // The timer lives on its own object rather than on the HUD element, so hiding timerGO does not
    // switch off the component that counts.
    auto* timer = e.CreateObject("BlackFridayTimer")->AddComponent<BlackFridayTimer>();
    timer->blackFridayManager = manager;
    timer->timerPopTime = load.settings.timerPopTime;
    // The day HUD has to exist by now for its elements to be found. Without it the timer still
    // counts and ends the sale, because its display pointers are checked for null before use.
    if (eng::GameObject* hud = e.Find("DayHud")) {
        if (eng::Transform* t = hud->transform()->Find("SaleTimer")) timer->timerGO = t->gameObject();
        ui::ApplyBindings(*timer, hud, TimerBindings());
    }
    if (timer->timerGO) timer->timerGO->SetActive(false);
    manager->blackFridayTimer = timer;

    const StoreLayout* store = StoreLayout::Find();
    BuildBus(e, *manager, store);
    BindStoreDressing(e, *manager, store);
    BuildTourists(e, refs, *manager, store);
}

// Reports every problem it finds instead of stopping at the first, so one run lists all that the
// layout lacks.
std::vector<std::string> SaleLayoutErrors(const StoreLayoutDoc& layout) {
    std::vector<std::string> errors;
    const std::string file(kStoreLayoutFile);
    std::map<std::string, int> points;
    for (const StoreObjectRecord* o : layout.OfKind(StoreObjectKind::BusPathPoint)) ++points[o->path];
    for (const char* path : {"BusPathToStore", "BusPathFromStore"})
        if (points[path] < 2)
            errors.push_back(file + ": objects: the tourist bus needs two busPathPoints or more on " + path + ", found " +
                             std::to_string(points[path]));
    if (layout.OfKind(StoreObjectKind::TouristSpot).empty()) errors.push_back(file + ": objects: needs at least one touristSpot");
    std::set<std::string> shots;
    for (const StoreObjectRecord* o : layout.OfKind(StoreObjectKind::CameraShot)) shots.insert(o->name);
    for (const char* shot : {"InitCamPosBA", "FinalCamPosBA", "InitCamPosSB", "FinalCamPosSB"})
        if (!shots.count(shot)) errors.push_back(file + ": objects: needs the cameraShot " + shot);
    return errors;
}

// Collects the errors of the settings, the pop-up file and the bindings. A store layout or day HUD
// that fails to load adds nothing here: their sale checks are skipped and their own load errors
// are not passed on.
std::vector<std::string> SaleContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors = LoadSaleSettings(assetsDir).errors;
    if (const StoreLayoutLoad layout = LoadStoreLayout(assetsDir); layout.ok())
        for (std::string& e : SaleLayoutErrors(layout.layout)) errors.push_back(std::move(e));
    const ui::CanvasFileLoad popUp = ui::LoadCanvasFile(assetsDir, kSaleCanvasFile);
    errors.insert(errors.end(), popUp.errors.begin(), popUp.errors.end());
    if (popUp.spec) ui::CheckBindings(*popUp.spec, CanvasBindings(), errors);
    if (const ui::CanvasFileLoad hud = ui::LoadCanvasFile(assetsDir, kDayHudFile); hud.spec)
        ui::CheckBindings(*hud.spec, TimerBindings(), errors);
    return errors;
}

// Gives JSON null when there is no manager, as when BuildSaleEvent stopped on bad settings. The
// "pool" and "tourists" keys are left out when their managers are missing, while "bus" is present
// with 0 for a missing timer, so readers must test for the first two.
nlohmann::json SaleState() {
    ReferenceManager* refs = ReferenceManager::Instance();
    BlackFridayManager* m = refs ? refs->BlackFridayManager : nullptr;
    if (!m) return nullptr;
    nlohmann::json out;
    out["triggerUsed"] = PrefsManager::blackFridayPopUpShown() != 0;
    out["active"] = GameConstants::isBlackFridayActive;
    out["popUp"] = m->blackFridayCanvas && m->blackFridayCanvas->IsOpen();
    out["timeScale"] = eng::Time::timeScale();
    const BlackFridayTimer* t = m->blackFridayTimer;
    // Rounded to hundredths of a second: 12.346 is reported as 12.35.
    out["remaining"] = t ? std::round(t->remainingTimeInSeconds * 100.f) / 100.f : 0.f;
    // The text is reported only while the timer's element is switched on; otherwise the value is
    // an empty string, even if old text is still in the element.
    out["timer"] = t && t->timerGO && t->timerGO->activeSelf() && t->remainingTimeText ? t->remainingTimeText->text() : "";
    out["ended"] = m->salesEnded;
    if (const CustomersPoolManager* pool = refs->CustomersPoolManager)
        out["pool"] = {{"maxActive", pool->maxActiveCustomers}, {"minDelay", pool->minDelay}, {"maxDelay", pool->maxDelay}};
    const TouristBusTimer* stay = m->touristBusTimer;
    out["bus"] = {{"state", BlackFridayManager::BusStateName(m->busState)},
                  {"remaining", stay ? std::round(stay->remainingTimeInSeconds * 100.f) / 100.f : 0.f}};
    if (const TouristsManager* tourists = m->touristsManager) {
        nlohmann::json standing = nlohmann::json::array();
        // Lists only direct children that are active and have an animator. If the group object is
        // missing or off, the list is empty but the "tourists" key is still written.
        if (tourists->outOfBusTourists && tourists->outOfBusTourists->activeSelf())
            for (eng::Transform* t : tourists->outOfBusTourists->transform()->children()) {
                const auto* anim = t->gameObject()->GetComponent<TouristAnimatorController>();
                if (!anim || !t->gameObject()->activeSelf()) continue;
                nlohmann::json acts = nlohmann::json::array();
                for (TouristAnimatorController::Act a : anim->actionSequence) acts.push_back(TouristAnimatorController::ActName(a));
                standing.push_back({{"name", t->gameObject()->name()}, {"acts", acts}});
            }
        out["tourists"] = {{"group", tourists->Group()}, {"standing", standing}};
    }
    return out;
}

}  // namespace garmora

/*
 * Assembles the delivery part of the scene in code: BuildDelivery makes the saver, the controller
 * and the order processing on objects of their own, points them at one another, then adds the
 * truck and the HUD panel. The panel is read from a canvas file and joined to the controller by
 * tables that name its elements by path. DeliveryCanvasErrors holds a canvas spec against the same
 * paths without building anything. The registry receives the three components last, when their
 * links are set.
 */
#include "player_stock/delivery/DeliveryScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/WaypointPath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/CanvasFile.h"
#include "engine/core/Log.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/delivery/DeliveryManager.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/delivery/TruckController.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

// The root object carries the path follower and the controller; body and tyres hang below it and
// move with it. The controller goes out through the reference because the caller still has to give
// it its paths.
eng::GameObject* BuildTruck(eng::Engine& e, TruckController*& out) {
    auto* truck = e.CreateObject("DeliveryTruck");
    auto* body = e.CreateObject("Body", truck->transform());
    // The two boxes meet without a gap: the rear one, 3.6 long and centred at z -0.6, ends at -0.6
    // + 1.8 = 1.2, where the front one, 1.4 long and centred at 1.9, begins. Both have their
    // underside at y 0.3 (1.4 - 1.1 and 1.1 - 0.8).
    body->AddComponent<eng::MeshRenderer>(
        eng::Mesh::Composite("Truck", {{eng::PrimitiveShape::Box, {0.f, 1.4f, -0.6f}, eng::kIdentityQuat, {2.2f, 2.2f, 3.6f},
                                        eng::Vec4{0.92f, 0.92f, 0.90f, 1.f}},
                                       {eng::PrimitiveShape::Box, {0.f, 1.1f, 1.9f}, eng::kIdentityQuat, {2.2f, 1.6f, 1.4f},
                                        eng::Vec4{0.16f, 0.38f, 0.70f, 1.f}}}));
    auto* follower = truck->AddComponent<eng::PathFollower>();
    follower->timeMode = eng::PathTimeMode::Time;
    follower->easing = eng::PathEase::EaseOut;
    auto* controller = truck->AddComponent<TruckController>();
    controller->truckSplineMove = follower;
    const eng::Vec3 wheels[] = {{-1.1f, 0.45f, 1.6f}, {1.1f, 0.45f, 1.6f}, {-1.1f, 0.45f, -1.6f}, {1.1f, 0.45f, -1.6f}};
    int i = 0;
    for (const eng::Vec3& at : wheels) {
        auto* tyre = e.CreateObject("Tyre" + std::to_string(++i), truck->transform());
        tyre->transform()->setLocalPosition(at);
        // The mesh sits on a child so that the tyre object keeps no turn and no scale of its own:
        // the controller gets the plain tyre, and turning it does not mix with the 90 degrees that
        // lay the cylinder on its side or with its uneven scale.
        auto* look = e.CreateObject("Wheel", tyre->transform());
        look->transform()->setLocalEulerAngles({0.f, 0.f, 90.f});
        look->transform()->setLocalScale({0.9f, 0.3f, 0.9f});
        look->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(), eng::Vec4{0.1f, 0.1f, 0.1f, 1.f});
        controller->truckTires.push_back(tyre);
    }
    out = controller;
    return truck;
}

// The table is made at the first call and shared afterwards. BottomBtns and BottomBtnsCanvasGroup
// name the same path, so that one element has to serve both fields.
const ui::BindingTable<DeliveryController>& PanelBindings() {
    using D = DeliveryController;
    static const ui::BindingTable<D> table = {
        Bind("DeliveryController.DeliveryPanel", &D::DeliveryPanel, "DeliveryPanel"),
        Bind("DeliveryController.titleText", &D::titleText, "DeliveryPanel/Title"),
        Bind("DeliveryController.timerFillImage", &D::timerFillImage, "DeliveryPanel/TimerFill"),
        Bind("DeliveryController.productIcon", &D::productIcon, "DeliveryPanel/ProductIcon"),
        Bind("DeliveryController.timerText", &D::timerText, "DeliveryPanel/Timer"),
        Bind("DeliveryController.deliveryQueueCounterPanel", &D::deliveryQueueCounterPanel,
             "DeliveryPanel/QueueCounter"),
        Bind("DeliveryController.deliveryQueueCountTxt", &D::deliveryQueueCountTxt, "DeliveryPanel/QueueCounter/Count"),
        Bind("DeliveryController.BottomBtns", &D::BottomBtns, "DeliveryPanel/BottomBtns"),
        Bind("DeliveryController.BottomBtnsCanvasGroup", &D::BottomBtnsCanvasGroup, "DeliveryPanel/BottomBtns"),
        Bind("DeliveryController.currentEnergyCostTxt", &D::currentEnergyCostTxt,
             "DeliveryPanel/BottomBtns/EnergyButton/Text"),
        Bind("DeliveryController.useEnergyHand", &D::useEnergyHand, "DeliveryPanel/BottomBtns/UseEnergyHand"),
        Bind("DeliveryController.InstantDeliveryInd", &D::InstantDeliveryInd, "DeliveryPanel/InstantDeliveryInd"),
    };
    return table;
}

// The two instant-delivery buttons, wired here.
constexpr const char* kEnergyButton = "DeliveryPanel/BottomBtns/EnergyButton";
constexpr const char* kAdButton = "DeliveryPanel/BottomBtns/AdButton";
// These rows have no field to fill, hence the nullptr: the table serves the check alone, and
// BuildPanel finds the buttons through the same two path constants.
const ui::BindingTable<eng::GameObject>& PanelButtons() {
    static const ui::BindingTable<eng::GameObject> table = {
        {"DeliveryController.DeliverInstantly_OnEnergy", kEnergyButton, ui::NeedOf<ui::Button>(), nullptr},
        {"DeliveryController.ShowInstantDeliveryAd", kAdButton, ui::NeedOf<ui::Button>(), nullptr},
    };
    return table;
}

void BuildPanel(eng::Engine& e, DeliveryController& dc) {
    const auto spec = ReadGameCanvas(kDeliveryCanvasFile);
    // Without a readable canvas file the controller's panel fields stay as they were and no button
    // is wired; the rest of the delivery scene is still built.
    if (!spec) return;
    eng::Transform* parent = nullptr;
    if (UICanvases* layer = UICanvases::Instance(); layer && layer->gameplayCanvas)
        parent = layer->gameplayCanvas->transform();
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec, parent);
    ui::ApplyBindings(dc, built.root(), PanelBindings());

    // The click handlers keep a Ref instead of the bare reference, so a click that comes after the
    // controller is gone finds null and does nothing.
    eng::Ref<DeliveryController> ref(&dc);
    if (auto* energy = built.Get<ui::Button>(kEnergyButton))
        energy->onClick.AddListener([ref] {
            if (DeliveryController* d = ref.Get()) d->DeliverInstantly_OnEnergy();
        });
    if (auto* ad = built.Get<ui::Button>(kAdButton))
        ad->onClick.AddListener([ref] {
            if (DeliveryController* d = ref.Get()) d->ShowInstantDeliveryAd();
        });
}

}  // namespace

std::vector<std::string> DeliveryCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, PanelBindings(), errors);
    ui::CheckBindings(spec, PanelButtons(), errors);
    return errors;
}

void BuildDelivery(eng::Engine& e, ReferenceManager& refs) {
    StoreLayout* store = StoreLayout::Find();
    if (!store) GM_ERROR("delivery: no store layout in the scene; no drop points and no truck road");
    auto* saver = e.CreateObject("DeliveryManager")->AddComponent<DeliveryManager>();
    auto* controller = e.CreateObject("DeliveryController")->AddComponent<DeliveryController>();
    auto* purchases = e.CreateObject("PurchaseManager")->AddComponent<PurchaseManager>();
    saver->deliveryController = controller;
    controller->deliveryManager = saver;
    controller->purchaseManager = purchases;
    purchases->deliveryController = controller;
    purchases->deliveryManager = saver;
    // Narrows the default mask, which leaves out just two layers, to the ground alone, so that the
    // downward ray of PlaceBoxOnSurface ignores whatever else stands under a drop point.
    purchases->surfaceLayer = eng::LayerMask::Of(GameLayers::kGround);

    // The drop points and the truck's road are the layout's (the content check requires them).
    TruckController* truck = nullptr;
    BuildTruck(e, truck);
    truck->deliveryController = controller;
    if (store) {
        controller->deliveryPositions = store->deliveryPositions;
        truck->pathToStore = store->pathToStore;
        truck->pathFromStore = store->pathFromStore;
    }
    // Parks the truck at the first point of its way in; front() on an empty list would be
    // undefined, hence the test.
    if (truck->pathToStore && !truck->pathToStore->WorldPoints().empty())
        truck->transform()->setPosition(truck->pathToStore->WorldPoints().front());
    controller->TruckController = truck;

    BuildPanel(e, *controller);

    refs.DeliveryController = controller;
    refs.DeliveryManager = saver;
    refs.purchaseManager = purchases;
}

}  // namespace garmora

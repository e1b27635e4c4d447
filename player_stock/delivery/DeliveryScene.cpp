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
#include "engine/ui/UiFactory.h"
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

namespace {

// The default street: drop points in front of the origin and a road past them.
const eng::Vec3 kDropPoints[] = {{-1.2f, 0.5f, 9.f}, {0.f, 0.5f, 9.f}, {1.2f, 0.5f, 9.f}};
const std::vector<eng::Vec3> kRoadIn = {{-28.f, 0.f, 13.f}, {-10.f, 0.f, 13.f}, {0.f, 0.f, 13.f}};
const std::vector<eng::Vec3> kRoadOut = {{0.f, 0.f, 13.f}, {10.f, 0.f, 13.f}, {28.f, 0.f, 13.f}};

std::vector<eng::Transform*> DropPointsOf(eng::Engine& e) {
    std::vector<eng::GameObject*> found;
    for (const auto& o : e.objects())
        if (!o->destroyPending() && o->name().rfind("DeliveryPos", 0) == 0) found.push_back(o.get());
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    std::vector<eng::Transform*> out;
    for (auto* g : found) out.push_back(g->transform());
    return out;
}

eng::WaypointPath* PathNamed(eng::Engine& e, const char* name, const std::vector<eng::Vec3>& fallback) {
    if (eng::GameObject* go = e.Find(name))
        if (auto* p = go->GetComponent<eng::WaypointPath>()) return p;
    auto* p = e.CreateObject(name)->AddComponent<eng::WaypointPath>();
    p->points = fallback;
    return p;
}

eng::GameObject* BuildTruck(eng::Engine& e, TruckController*& out) {
    auto* truck = e.CreateObject("DeliveryTruck");
    truck->transform()->setPosition(kRoadIn.front());
    auto* body = e.CreateObject("Body", truck->transform());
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
        auto* look = e.CreateObject("Wheel", tyre->transform());
        look->transform()->setLocalEulerAngles({0.f, 0.f, 90.f});
        look->transform()->setLocalScale({0.9f, 0.3f, 0.9f});
        look->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(), eng::Vec4{0.1f, 0.1f, 0.1f, 1.f});
        controller->truckTires.push_back(tyre);
    }
    out = controller;
    return truck;
}

ui::Text* LabelOf(ui::Button* b) {
    eng::Transform* t = b ? b->transform()->Find("Text") : nullptr;
    return t ? t->gameObject()->GetComponent<ui::Text>() : nullptr;
}

void BuildPanel(eng::Engine& e, DeliveryController& dc) {
    eng::GameObject* canvasGo = ui::CreateCanvas(e, "DeliveryHud", 5);
    if (UICanvases* layer = UICanvases::Instance(); layer && layer->gameplayCanvas)
        canvasGo->transform()->SetParent(layer->gameplayCanvas->transform(), false);
    eng::Transform* root = canvasGo->transform();

    ui::Image* panel = ui::CreateImage(root, "DeliveryPanel", {0.08f, 0.10f, 0.16f, 0.85f}, {300.f, 170.f});
    panel->GetComponent<ui::RectTransform>()->SetAnchor({0.f, 1.f}, {300.f, 170.f}, {170.f, -150.f});
    eng::Transform* p = panel->transform();
    dc.DeliveryPanel = panel->gameObject();
    dc.titleText = ui::CreateText(p, "Title", "NEXT DELIVERY IN", {280.f, 30.f}, {0.f, 62.f}, 20.f);
    ui::Image* ring = ui::CreateImage(p, "TimerFill", {0.35f, 0.80f, 0.45f, 1.f}, {70.f, 70.f}, {-95.f, 5.f});
    ring->type = ui::Image::Type::Filled;
    ring->fillMethod = ui::Image::FillMethod::Radial360;
    ring->raycastTarget = false;
    dc.timerFillImage = ring;
    dc.productIcon = ui::CreateImage(p, "ProductIcon", ui::Color::White(), {54.f, 54.f}, {-95.f, 5.f});
    dc.productIcon->raycastTarget = false;
    dc.timerText = ui::CreateText(p, "Timer", "00:00", {150.f, 44.f}, {40.f, 10.f}, 36.f);

    ui::Image* badge = ui::CreateImage(p, "QueueCounter", {0.90f, 0.30f, 0.25f, 1.f}, {44.f, 30.f}, {130.f, 70.f});
    dc.deliveryQueueCounterPanel = badge->gameObject();
    dc.deliveryQueueCountTxt = ui::CreateText(badge->transform(), "Count", "+1", {44.f, 30.f}, {0.f, 0.f}, 18.f);

    ui::RectTransform* btns = ui::CreateRect(p, "BottomBtns", {280.f, 50.f}, {0.f, -55.f});
    dc.BottomBtns = btns->gameObject();
    dc.BottomBtnsCanvasGroup = btns->gameObject()->AddComponent<ui::CanvasGroup>();
    ui::Button* energy = ui::CreateButton(btns->transform(), "EnergyButton", "2", {130.f, 44.f}, {-70.f, 0.f});
    energy->GetComponent<ui::Image>()->sprite = "energy_button";
    dc.currentEnergyCostTxt = LabelOf(energy);
    ui::Button* ad = ui::CreateButton(btns->transform(), "AdButton", "", {130.f, 44.f}, {70.f, 0.f});
    ad->GetComponent<ui::Image>()->sprite = "rewarded_ad_button";
    dc.useEnergyHand = ui::CreateImage(btns->transform(), "UseEnergyHand", ui::Color::White(), {40.f, 40.f}, {-70.f, -40.f})
                           ->gameObject();
    dc.useEnergyHand->GetComponent<ui::Image>()->sprite = "pointing_hand";
    dc.useEnergyHand->GetComponent<ui::Image>()->raycastTarget = false;
    dc.useEnergyHand->SetActive(false);

    ui::Image* ind = ui::CreateImage(p, "InstantDeliveryInd", ui::Color::White(), {260.f, 44.f}, {0.f, -55.f});
    ind->sprite = "instant_delivery";
    ind->raycastTarget = false;
    dc.InstantDeliveryInd = ind->gameObject();
    dc.InstantDeliveryInd->SetActive(false);

    eng::Ref<DeliveryController> ref(&dc);
    energy->onClick.AddListener([ref] {
        if (DeliveryController* d = ref.Get()) d->DeliverInstantly_OnEnergy();
    });
    ad->onClick.AddListener([ref] {
        if (DeliveryController* d = ref.Get()) d->ShowInstantDeliveryAd();
    });
    panel->gameObject()->SetActive(false);
}

}  // namespace

void BuildDelivery(eng::Engine& e, ReferenceManager& refs) {
    StoreLayout* store = StoreLayout::Find();
    auto* saver = e.CreateObject("DeliveryManager")->AddComponent<DeliveryManager>();
    auto* controller = e.CreateObject("DeliveryController")->AddComponent<DeliveryController>();
    auto* purchases = e.CreateObject("PurchaseManager")->AddComponent<PurchaseManager>();
    saver->deliveryController = controller;
    controller->deliveryManager = saver;
    controller->purchaseManager = purchases;
    purchases->deliveryController = controller;
    purchases->deliveryManager = saver;

    if (store) purchases->surfaceLayer = eng::LayerMask::Of(GameLayers::kGround);
    controller->deliveryPositions = store && !store->deliveryPositions.empty() ? store->deliveryPositions : DropPointsOf(e);
    if (controller->deliveryPositions.empty()) {
        auto* holder = e.CreateObject("DeliveryPoints");
        int i = 0;
        for (const eng::Vec3& at : kDropPoints) {
            auto* point = e.CreateObject("DeliveryPos" + std::to_string(++i), holder->transform());
            point->transform()->setPosition(at);
            controller->deliveryPositions.push_back(point->transform());
        }
    }

    TruckController* truck = nullptr;
    BuildTruck(e, truck);
    truck->deliveryController = controller;
    truck->pathToStore = store && store->pathToStore ? store->pathToStore : PathNamed(e, "TruckPathToStore", kRoadIn);
    truck->pathFromStore =
        store && store->pathFromStore ? store->pathFromStore : PathNamed(e, "TruckPathFromStore", kRoadOut);
    if (!truck->pathToStore->WorldPoints().empty())
        truck->transform()->setPosition(truck->pathToStore->WorldPoints().front());
    controller->TruckController = truck;

    BuildPanel(e, *controller);

    refs.DeliveryController = controller;
    refs.DeliveryManager = saver;
    refs.purchaseManager = purchases;
}

}  // namespace garmora

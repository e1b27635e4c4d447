#pragma once
// Order processing: takes an accepted purchase, queues one delivery per order with the delivery
// controller, writes the queue to its file at once, and makes the boxes the controller hands over,
// each at its drop point and set down on the ground.
//
//   Start      listens to the store computer's buy event.
//   OnEnable   listens again after a disable (once started).
//   OnDisable  stops listening.

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Layers.h"
#include "player_stock/delivery/OrderedBoughtable.h"

namespace eng {
class Transform;
}

namespace garmora {

class Box;
class DeliveryController;
class DeliveryManager;

class PurchaseManager : public eng::Component {
public:
    // Box templates, by kind: the box registry's templates (SetBoxTemplates).
    eng::Prefab clothesBoxPrefab;
    eng::Prefab shoesBoxPrefab;
    eng::Prefab pursesBoxPrefab;
    eng::Prefab glassesBoxPrefab;
    eng::Prefab capsBoxPrefab;
    eng::Prefab beltsBoxPrefab;
    eng::Prefab furnitureAndDecorBoxPrefab;
    // The ground boxes are set down on: every layer but the box and counter-product layers.
    eng::LayerMask surfaceLayer = DefaultSurfaceLayer();

    // Scene references; empty ones are taken from the registry.
    DeliveryController* deliveryController = nullptr;
    DeliveryManager* deliveryManager = nullptr;

    // Asked right before a box is made: false withdraws it (no box is made).
    using BoxClaim = std::function<bool()>;

    // Queues every order in list order, updates the queue badge, saves the queue at once and
    // marks that a first delivery was ordered. Orders of quantity below 1 or without a line are
    // refused (logged) and the rest go through.
    void ProcessPurchaseBoughtable(const OrderedBoughtables& orderedBoughtables);
    // Makes one box for the line at the drop point 1 s of game time from now.
    void Deliver(Boughtable* boughtable, eng::Transform* boxInstPos, BoxClaim claim = {});
    // Makes the box now: a copy of the kind's template at the drop point, filled, keyed
    // ("numOfInstBoxes"), named after its kind and key (ClothesBox_1), recorded with the box
    // registry and set down. Null for a line of no known kind or without its item.
    Box* MakeBox(Boughtable* boughtable, eng::Transform* boxInstPos);
    // The first half of MakeBox: the filled copy at the pose with the carry point as its pick
    // position, named after its kind, neither keyed nor recorded (a gift box waits so).
    Box* BuildBox(Boughtable* boughtable, const eng::Vec3& position, const eng::Quat& rotation);
    // The second half: keys the box with the next "numOfInstBoxes", names it kindName_key and
    // records it with the box registry.
    void KeyAndRecordBox(Box* box, const std::string& kindName);
    // Sets the box on the ground under it; without ground below it stays where it is.
    bool PlaceBoxOnSurface(eng::Transform* box, Box* boxComponent);
    // Takes the seven templates in the registry's order (clothes, shoes, purses, glasses, caps,
    // belts, furniture and decor).
    void SetBoxTemplates(const std::vector<eng::Prefab>& allBoxPrefabs);

    static eng::LayerMask DefaultSurfaceLayer();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    eng::Routine IeDeliver(Boughtable* boughtable, int delayTimeSeconds, eng::Transform* boxInstPos, BoxClaim claim);
    const eng::Prefab* TemplateFor(const Boughtable& b) const;
    DeliveryController* Controller() const;
    DeliveryManager* Saver() const;
    bool started_ = false;
};

}  // namespace garmora

/*
 * Plays the shopper's side of a checkout without walking or animation, so a test can drive the
 * till alone. The checkout code calls the overrides: a slot places the customer at once, the till
 * slot also spawns its items, and a bill brings out the payment. The receipt starts a coroutine
 * that clears the till two seconds later and gives up the place in the queue. Customers can share
 * one journal, which then shows how their steps interleave.
 */
#pragma once
// A customer for checkout play tests: it stands on the slot it is given, lays its items on the
// counter at the till, holds out its payment when asked, and once it has its receipt leaves the
// till as a shopper does (payment put away, counter cleared, the queue moved up). Built with a
// payment object (notes and card, tap collider) under it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/startup/ReferenceManager.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutCustomer.h"
#include "store_operation/checkout/Payment.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "store_operation/checkout/QueuePosition.h"

namespace testsupport {

class TillCustomer : public eng::Component, public garmora::CheckoutCustomer {
public:
    std::vector<garmora::Product*> items;
    // Belongs to the engine, on a child object of this customer.
    garmora::Payment* payment = nullptr;
    // Not owned: it must outlive the customers that write to it. Null keeps no notes.
    std::vector<std::string>* journal = nullptr;  // what happened, in order, across customers
    // Turns true only after the till has been cleared and the queue told, so a test can wait on
    // it.
    bool left = false;
    std::optional<garmora::PaymentType> pays;  // how it pays; none: it chooses

    // The engine owns the customer returned. The caller sets journal and pays afterwards, before
    // the checkout reaches them.
    static TillCustomer* Make(eng::Engine& e, const std::string& name, std::vector<garmora::Product*> items) {
        eng::GameObject* go = e.CreateObject(name);
        auto* c = go->AddComponent<TillCustomer>();
        c->items = std::move(items);
        // Parented to the customer, so the payment and its tap collider move along to each slot.
        eng::GameObject* pay = e.CreateObject("Payment", go->transform());
        pay->transform()->setLocalPosition(eng::Vec3{-0.35f, 1.15f, 0.f});
        pay->AddComponent<eng::BoxCollider>()->setSize(eng::Vec3{0.22f, 0.06f, 0.22f});
        eng::GameObject* cash = e.CreateObject("CashMesh", pay->transform());
        cash->transform()->setLocalScale(eng::Vec3{0.14f, 0.01f, 0.07f});
        cash->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.4f, 0.7f, 0.4f, 1.f});
        eng::GameObject* card = e.CreateObject("CardMesh", pay->transform());
        card->transform()->setLocalScale(eng::Vec3{0.085f, 0.005f, 0.054f});
        card->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.2f, 0.3f, 0.8f, 1.f});
        // Hidden before the Payment is added, because it chooses cash or card when shown and its
        // meshes are assigned only below.
        pay->SetActive(false);
        c->payment = pay->AddComponent<garmora::Payment>();
        c->payment->CashMesh = cash;
        c->payment->CardMesh = card;
        return c;
    }

    eng::Component& CheckoutComponent() override { return *this; }
    bool IsShoppingDone() const override { return true; }
    garmora::Payment* PaymentOf() override { return payment; }
    // Without a slot it does nothing and notes nothing. Each call at the till slot spawns the
    // items again.
    void WalkToQueueSlot() override {
        if (!currentQueuePosition) return;
        transform()->SetPositionAndRotation(currentQueuePosition->Target()->transform()->position(),
                                            currentQueuePosition->Target()->transform()->rotation());
        Note("slot " + std::to_string(currentQueuePosition->queueIndex));
        if (currentQueuePosition->isCheckOutPos) Refs()->ProductsSpawner->SpawnProducts(items, this);
    }
    void WalkToWaitingSpot() override { Note("waits"); }
    void StopQueueWaiting() override {}
    void PayBill() override {
        Note("pays");
        payment->gameObject()->SetActive(true);  // it chooses cash or card
        // Has to follow the activation, whose own choice would otherwise replace the test's. The
        // meshes are switched to match the type.
        if (pays) {
            payment->paymentType = *pays;
            payment->CashMesh->SetActive(*pays == garmora::PaymentType::Cash);
            payment->CardMesh->SetActive(*pays == garmora::PaymentType::Card);
        }
        // Set last, so the payment can be taken only once its type is settled.
        payment->canInteract = true;
    }
    void OnPayAcceptByPlayer() override {}
    // Returns at once; the leaving happens later in the coroutine.
    void CollectReceipt() override {
        Note("receipt");
        StartCoroutine(Collect());
    }
    void CompleteCheckOut_Cashier(float, garmora::ShoppingBag*) override {}
    void Blend_Collect_No() override { Note("refuses"); }
    void Blend_Collect_Yes() override { Note("accepts"); }
    void Blend_Collect_Happy() override { Note("delighted"); }

private:
    static garmora::ReferenceManager* Refs() { return garmora::ReferenceManager::Instance(); }
    // An entry is the object's name and the step, such as "A slot 0" for a customer named A.
    void Note(const std::string& what) {
        if (journal) journal->push_back(gameObject()->name() + " " + what);
    }
    eng::Routine Collect() {
        co_await eng::WaitSeconds{2.f};
        payment->GetRemainings();
        payment->gameObject()->SetActive(false);
        Refs()->CheckOutSystem->ResetCheckOut();
        Refs()->ProductsSpawner->ResetProductSpawner();
        // Comes after both resets: moving the queue up can bring the next customer to the till,
        // where it lays out its items, and a later reset would clear those instead.
        Refs()->CheckOutQueueController->LeaveTill(this);
        left = true;
        Note("leaves");
    }
};

}  // namespace testsupport

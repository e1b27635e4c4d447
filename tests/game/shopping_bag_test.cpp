// The counter bag: its jumps onto the counter and back last 0.7 s, each caught item restarts its
// clip, and the customer whose bag shows at the end is the one checked out when the jump began.
#include <gtest/gtest.h>

#include "engine/Setup.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/startup/ReferenceManager.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/ShoppingBag.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

// Builds a counter bag by hand in a headless engine: a ShoppingBag with its mesh, clip player and
// two end points, plus one customer with its own carried bag. The tests start a jump, run frames
// for a known time, then compare the mesh's position and the active flags of both bags.
class CounterBag : public ::testing::Test {
protected:
    // Both bags start inactive and the mesh starts at bagDefaultPos, so a later change of flag or
    // place comes from the calls a test makes. The closing step runs one frame before the test
    // body begins.
    CounterBag() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        refs_ = engine_.CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();
        refs_->CheckOutSystem = engine_.CreateObject("CheckOut")->AddComponent<CheckOutSystem>();
        auto* holder = engine_.CreateObject("CounterShoppingBag");
        mesh_ = engine_.CreateObject("CounterBag", holder->transform());
        mesh_->SetActive(false);
        bag_ = holder->AddComponent<ShoppingBag>();
        bag_->bagMesh = mesh_;
        bag_->BagMeshAnim = mesh_->AddComponent<eng::anim::ClipPlayer>();
        bag_->bagDefaultPos = Point("BagDefaultPos", {-4.5f, 0.75f, 3.4f});
        bag_->bagSpawnPos = Point("BagSpawnPos", {-4.5f, 1.04f, 3.6f});
        mesh_->transform()->setPosition(bag_->bagDefaultPos->position());
        // A customer with its carried bag, hidden while it stands at the till.
        auto* body = engine_.CreateObject("Shopper");
        carried_ = engine_.CreateObject("ShoppingBag", body->transform());
        carried_->SetActive(false);
        customer_ = body->AddComponent<CustomerController>();
        customer_->ShoppingBag = carried_;
        engine_.Step(1.f / 60);
    }
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }
    eng::Transform* Point(const char* name, eng::Vec3 at) {
        auto* go = engine_.CreateObject(name);
        go->transform()->setPosition(at);
        return go->transform();
    }
    // Runs whole frames of 1/60 s, so 0.5 s is 30 frames and 0.25 s is 15. The slack of 1e-4 keeps
    // float error in the sum from adding a frame when t ends just below s.
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += 1.f / 60) engine_.Step(1.f / 60);
    }
    float DistanceTo(const eng::Transform* t) const {
        return glm::distance(mesh_->transform()->position(), t->position());
    }

    // Declared before engine_ because members are built in this order, and Options() reads
    // dir_.path() while engine_ is being constructed.
    testsupport::TempDir dir_;
    eng::Engine engine_;
    ReferenceManager* refs_ = nullptr;
    eng::GameObject* mesh_ = nullptr;
    ShoppingBag* bag_ = nullptr;
    eng::GameObject* carried_ = nullptr;
    CustomerController* customer_ = nullptr;
};

TEST_F(CounterBag, JumpsOntoTheCounterInSevenTenths) {
    bag_->SpawnBag();
    EXPECT_TRUE(mesh_->activeSelf());
    Seconds(0.5f);
    // After 30 frames the jump is still under way; the 15 that follow bring the total to 0.75 s,
    // just past its end.
    EXPECT_GT(DistanceTo(bag_->bagSpawnPos), 0.001f);
    Seconds(0.25f);
    EXPECT_LT(DistanceTo(bag_->bagSpawnPos), 1e-4f);
}

TEST_F(CounterBag, TheEndOfTheCheckoutReturnsTheBagForTheCustomerCheckedOutWhenItStarted) {
    bag_->SpawnBag();
    Seconds(0.8f);
    // Must be set before the event fires, since the bag notes its customer at that moment.
    refs_->CheckOutSystem->currentCustomer = customer_;
    CheckOutSystem::OnEndCheckout.Invoke();
    refs_->CheckOutSystem->ResetCheckOut();  // cleared before the bag lands
    Seconds(0.6f);
    EXPECT_TRUE(mesh_->activeSelf());
    EXPECT_FALSE(carried_->activeSelf());
    Seconds(0.15f);
    EXPECT_LT(DistanceTo(bag_->bagDefaultPos), 1e-4f);
    EXPECT_FALSE(mesh_->activeSelf());
    EXPECT_TRUE(carried_->activeSelf());
}

TEST_F(CounterBag, ACashiersCheckoutNamesItsCustomerAndAGoneOneIsSkipped) {
    bag_->SpawnBag();
    Seconds(0.8f);
    bag_->GoToDefaultPosCashier(customer_);
    Seconds(0.75f);
    EXPECT_TRUE(carried_->activeSelf());
    EXPECT_FALSE(mesh_->activeSelf());
    // A customer destroyed mid-jump: the bag still goes home and hides.
    carried_->SetActive(false);
    bag_->SpawnBag();
    Seconds(0.8f);
    bag_->GoToDefaultPosCashier(customer_);
    // The customer goes right after the jump starts, so it is gone well before the bag lands.
    engine_.Destroy(customer_->gameObject());
    Seconds(0.75f);
    EXPECT_FALSE(mesh_->activeSelf());
}

TEST_F(CounterBag, EachCaughtItemRestartsTheCatchClip) {
    bag_->SpawnBag();
    Seconds(0.8f);
    for (int i = 0; i < 3; ++i) {
        // Each round leaves the clip about 0.2 s in, so from the second round on a time near 0
        // proves a restart; a clip that merely ran on would show more than 0.1.
        bag_->CatchItem();
        EXPECT_TRUE(bag_->BagMeshAnim->IsPlaying("ShoppingBagPop")) << i;
        EXPECT_LT(bag_->BagMeshAnim->time(), 1e-6) << i;
        Seconds(0.2f);
        EXPECT_GT(bag_->BagMeshAnim->time(), 0.1) << i;
    }
}

}  // namespace
}  // namespace garmora

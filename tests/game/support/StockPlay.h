#pragma once
// A booted gameplay scene with the stock road at hand: making a delivered box, aiming the
// crosshair at an object by turning the player, and reading racks.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RackInteractable.h"
#include "player_stock/racks/RacksHolder.h"
#include "progression/boughtable/Boughtable.h"
#include "GameplayGame.h"

namespace testsupport {

class StockPlay : public ::testing::Test {
protected:
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});  // past the tutorial: the store plays freely
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = garmora::ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        driver->Wait(1.1);  // targeting starts 1 s after the scene
    }

    eng::Engine& e() { return game.engine(); }
    garmora::PlayerController* player() { return refs->PlayerController; }

    // The product at (licence, index).
    garmora::Product* ProductAt(int licence, int index) { return refs->ProductsManager->GetProduct(licence, index); }

    // A delivered box of the product, made at the world point.
    garmora::Box* MakeBox(garmora::Product* p, const eng::Vec3& at) {
        eng::GameObject* spot = e().CreateObject("BoxSpot");
        spot->transform()->setPosition(at);
        garmora::Box* box = refs->purchaseManager->MakeBox(p->boughtable, spot->transform());
        e().Destroy(spot);
        driver->Frames(2);
        return box;
    }

    // Stands the player at feet (on the ground) and turns the view so that the crosshair is on
    // the target point.
    void AimFrom(const eng::Vec3& feet, const eng::Vec3& target) {
        eng::GameObject* spot = e().CreateObject("AimSpot");
        const eng::Vec3 body = feet + eng::Vec3{0.f, garmora::PlayerController::kBodyCentreHeight, 0.f};
        for (int pass = 0; pass < 3; ++pass) {
            const eng::Vec3 eye = pass == 0 ? body : player()->playerCam->transform()->position();
            spot->transform()->SetPositionAndRotation(body, eng::LookRotation(target - eye));
            player()->TakePlayerTo(spot->transform());
            driver->Frames(3);
        }
        e().Destroy(spot);
        driver->Frames(3);
    }

    // Picks the box up with the action button and waits out the pick.
    void Pick(garmora::Box* box) {
        const eng::Vec3 at = box->transform()->position();
        AimFrom(at + eng::Vec3{0.f, 0.f, -1.6f} - eng::Vec3{0.f, at.y, 0.f}, at);
        ASSERT_EQ(refs->InteractionManager->currentHitObject, box->boxInteractable) << "not aiming at the box";
        ASSERT_TRUE(driver->Click("Use"));
        driver->Wait(0.6);
    }

    garmora::Furniture* Starter() { return refs->FurnitureManager->firstFurniture; }
    garmora::Rack* StarterRack() { return Starter()->racksHolder->racksComponents.front(); }
    // Aims at the starter rack's area from its front.
    void AimAtRack(garmora::Rack* rack) {
        auto* area = static_cast<garmora::RackInteractable*>(rack->rackInteractableComponent);
        const eng::Vec3 c = area->transform()->position();
        const eng::Vec3 front = rack->furniture->transform()->forward();
        AimFrom(eng::Vec3{c.x, 0.f, c.z} + front * 1.6f, c);
    }

    GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    garmora::ReferenceManager* refs = nullptr;
};

}  // namespace testsupport

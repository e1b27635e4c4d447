#pragma once
// A small world for targeting and player tests: a headless engine with the registry, the canvas
// layer, the game's layers and a camera at the origin looking along +Z.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/GameLayers.h"
#include "scene/GameStatics.h"
#include "support/TempDir.h"

namespace testsupport {

class SmallWorld : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        engine_->SetStaticsReset(garmora::ResetGameStatics);
        driver_ = std::make_unique<eng::PlayDriver>(*engine_);
        garmora::GameLayers::Apply();
        refs_ = engine_->CreateObject("ReferenceManager")->AddComponent<garmora::ReferenceManager>();
        refs_->UICanvases = engine_->CreateObject("UICanvases")->AddComponent<garmora::UICanvases>();
    }
    void TearDown() override {
        driver_.reset();
        engine_.reset();
    }

    eng::Camera* MakeCamera() {
        auto* go = engine_->CreateObject("TestCamera");
        go->setTag("MainCamera");
        return go->AddComponent<eng::Camera>();
    }
    // A static box of the given size centred at `at`, on a layer.
    eng::GameObject* Block(const std::string& name, const eng::Vec3& at, const eng::Vec3& size, int layer) {
        auto* go = engine_->CreateObject(name);
        go->transform()->setPosition(at);
        go->setLayer(layer);
        go->AddComponent<eng::BoxCollider>()->setSize(size);
        return go;
    }

    eng::Engine& engine() { return *engine_; }
    eng::PlayDriver& play() { return *driver_; }
    eng::InputSystem& input() { return *engine_->GetModule<eng::InputSystem>(); }
    garmora::ReferenceManager& refs() { return *refs_; }
    void Frame() { engine_->Step(1.f / 60.f); }
    // One frame of exactly one physics step.
    void PhysicsStep() { engine_->Step(engine_->time().fixedDeltaTime); }

    TempDir dir_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::PlayDriver> driver_;
    garmora::ReferenceManager* refs_ = nullptr;
};

}  // namespace testsupport

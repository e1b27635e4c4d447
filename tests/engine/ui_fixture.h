/*
 * Gives each test its own engine, driver and folder, so that no state passes between tests. SetUp
 * builds them in order of dependence: the folder, the engine that uses it, the modules, then the
 * driver that works on the engine. A derived fixture must call this SetUp before it uses the
 * accessors, which dereference without a check.
 */
#pragma once
// A headless engine with the UI and input modules, in a fresh data folder, and a canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/UiSystem.h"

namespace garmora::testing {

inline std::filesystem::path FreshDataDir(const std::string& tag) {
    std::random_device rd;
    // Two random numbers keep apart runs that go on at the same time.
    auto dir = std::filesystem::temp_directory_path() /
               ("garmora-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

class UiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshDataDir("ui");
        eng::EngineOptions o;
        o.dataDir = dir_;
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        driver_ = std::make_unique<eng::PlayDriver>(*engine_);
    }
    void TearDown() override {
        // The driver was built on the engine, so it goes first, and the folder is removed once the
        // engine is gone.
        driver_.reset();
        engine_.reset();
        // With an error code, a folder that cannot be deleted does not throw and fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    eng::Engine& engine() { return *engine_; }
    eng::PlayDriver& play() { return *driver_; }
    eng::InputSystem& input() { return *engine_->GetModule<eng::InputSystem>(); }
    eng::ui::UiSystem& ui() { return *engine_->GetModule<eng::ui::UiSystem>(); }
    void Frame() { engine_->Step(1.f / 60.f); }

    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::PlayDriver> driver_;
};

}  // namespace garmora::testing

// Furniture and box saves and frames: the pause save and the start's load of 200 furniture
// records (4 racks each) and 500 box records, each beside a raw crash-safe write and read of
// the same bytes (goal: at most 3x those); a frame with 500 resting boxes and 200 furniture
// pieces, and the same frame while a piece is held or a box is being placed (goal: p99 under
// 200 us headless); the frame in which racking an item brings the stock files' write of those
// 500 boxes and 200 pieces (goal: p99 at most 200 us on the main thread; the texts are built and
// written on the writer thread).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "foundation/saves/SaveData.h"
#include "foundation/saves/SaveWrappers.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxPlacementManager.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "progression/boughtable/Boughtable.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.f / 60.f;

struct Store {
    testsupport::GameplayGame game;
    eng::Engine* engine = nullptr;
    garmora::ReferenceManager* refs = nullptr;

    Store() {
        eng::Log::SetEnabled(false);
        engine = &game.Boot();
        for (int i = 0; i < 2; ++i) engine->Step(kDt);
        refs = garmora::ReferenceManager::Instance();
    }
    ~Store() {
        game.Close();
        eng::Log::SetEnabled(true);
    }
};

garmora::KeyedList<garmora::FurnitureData> FurnitureRecords() {
    garmora::KeyedList<garmora::FurnitureData> list;
    for (int k = 1; k <= 200; ++k) {
        garmora::FurnitureData d;
        d.myKey = k;
        d.furniturePrefabIndexInFurnitureManager = k % 7;
        d.furniturePosition = garmora::Vector3Data(eng::Vec3{0.1f * k, 0.f, 0.37f * k});
        d.rackComponentsForSaving.resize(4);
        for (auto& r : d.rackComponentsForSaving) r.numOfStoredProducts = k % 9;
        list.emplace_back(k, d);
    }
    return list;
}

garmora::KeyedList<garmora::BoxData> BoxRecords() {
    garmora::KeyedList<garmora::BoxData> list;
    for (int k = 1; k <= 500; ++k) {
        garmora::BoxData d;
        d.myKey = k;
        d.numOfItems = k % 12;
        d.boxPosition = garmora::Vector3Data(eng::Vec3{0.13f * k, 0.2f, 0.071f * k});
        list.emplace_back(k, d);
    }
    return list;
}

void BM_PauseSaveOf200FurnitureAnd500Boxes(benchmark::State& state) {
    Store store;
    auto* saves = garmora::SaveData::Instance();
    const auto furniture = FurnitureRecords();
    const auto boxes = BoxRecords();
    for (auto _ : state) {
        saves->SaveIntoJsonFurniture(furniture);
        saves->SaveIntoJsonBoxes(boxes);
        store.engine->data().Flush();
    }
    state.SetLabel("goal: at most 3x BM_RawWriteOfTheSameBytes");
}
BENCHMARK(BM_PauseSaveOf200FurnitureAnd500Boxes)->Unit(benchmark::kMillisecond);

void BM_RawWriteOfTheSameBytes(benchmark::State& state) {
    Store store;
    garmora::SaveData::Instance()->SaveIntoJsonFurniture(FurnitureRecords());
    garmora::SaveData::Instance()->SaveIntoJsonBoxes(BoxRecords());
    eng::DataFolder& data = store.engine->data();
    data.Flush();
    const std::string f = *data.Read(garmora::SaveData::kFurnitureFile);
    const std::string b = *data.Read(garmora::SaveData::kBoxesFile);
    for (auto _ : state) {
        data.Write(garmora::SaveData::kFurnitureFile, f);
        data.Write(garmora::SaveData::kBoxesFile, b);
    }
}
BENCHMARK(BM_RawWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_LoadOf200FurnitureAnd500Boxes(benchmark::State& state) {
    Store store;
    auto* saves = garmora::SaveData::Instance();
    saves->SaveIntoJsonFurniture(FurnitureRecords());
    saves->SaveIntoJsonBoxes(BoxRecords());
    store.engine->data().Flush();
    for (auto _ : state) {
        benchmark::DoNotOptimize(saves->LoadFromJsonFurniture());
        benchmark::DoNotOptimize(saves->LoadFromJsonBoxes());
    }
    state.SetLabel("goal: at most 3x BM_RawReadOfTheSameBytes");
}
BENCHMARK(BM_LoadOf200FurnitureAnd500Boxes)->Unit(benchmark::kMillisecond);

void BM_RawReadOfTheSameBytes(benchmark::State& state) {
    Store store;
    garmora::SaveData::Instance()->SaveIntoJsonFurniture(FurnitureRecords());
    garmora::SaveData::Instance()->SaveIntoJsonBoxes(BoxRecords());
    eng::DataFolder& data = store.engine->data();
    data.Flush();
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.Read(garmora::SaveData::kFurnitureFile));
        benchmark::DoNotOptimize(data.Read(garmora::SaveData::kBoxesFile));
    }
}
BENCHMARK(BM_RawReadOfTheSameBytes)->Unit(benchmark::kMillisecond);

// 500 boxes resting in two layers on the lawn left of the store, a hand's width apart so each
// settles on its own, and 200 pieces standing in rows behind the store (static bodies, racks and
// tags, listed as the store's furniture). The bottom boxes give up their bodies on the ground; the
// top ones keep theirs and fall asleep on the boxes beneath.
struct FurnishedStore : Store {
    std::vector<eng::Ref<garmora::Box>> boxes;

    // Boxes lying still: asleep, or without a body any more.
    int Resting() const {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](const eng::Ref<garmora::Box>& b) {
            auto* body = b ? b->GetComponent<eng::Rigidbody>() : nullptr;
            return b && (!body || body->IsSleeping());
        }));
    }

    FurnishedStore() {
        garmora::Product* tee = refs->ProductsManager->GetProduct(0, 0);
        eng::GameObject* spot = engine->CreateObject("Spot");
        for (int i = 0; i < 500; ++i) {
            const int layer = i / 250, n = i % 250;
            spot->transform()->setPosition({-28.f + (n % 25) * 0.75f, 0.5f, 1.f + (n / 25) * 0.6f});
            garmora::Box* box = refs->purchaseManager->MakeBox(tee->boughtable, spot->transform());
            if (!box) continue;
            // The maker sets every box on the ground; the second layer goes on top of the first.
            if (layer == 1) box->transform()->setPosition(box->transform()->position() + eng::Vec3{0.f, 0.41f, 0.f});
            boxes.emplace_back(box);
        }
        garmora::FurnitureManager* fm = refs->FurnitureManager;
        for (int i = 0; i < 200; ++i) {
            garmora::Furniture* f = fm->makeFurniture(i % static_cast<int>(fm->allFurniturePrefabs.size()));
            if (!f) continue;
            f->transform()->setPosition({-20.f + (i % 20) * 2.2f, 0.f, 20.f + (i / 20) * 2.2f});
            fm->sessionFurnitureList.emplace_back(f);
        }
        // The boxes fall, settle and sleep.
        engine->StepUntil([&] { return Resting() == 500; }, 60 * 60, kDt);
    }
};

void RunFrames(benchmark::State& state, FurnishedStore& store) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        store.engine->Step(kDt);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["resting"] = store.Resting();
    state.SetLabel("goal: p99 under 200 us headless");
}

void BM_FrameWith500BoxesAnd200Furniture(benchmark::State& state) {
    FurnishedStore store;
    RunFrames(state, store);
}
BENCHMARK(BM_FrameWith500BoxesAnd200Furniture)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileHoldingAPiece(benchmark::State& state) {
    FurnishedStore store;
    store.refs->furniturePlacementManager->StartPlacingFurniture(store.refs->FurnitureManager->firstFurniture);
    RunFrames(state, store);
}
BENCHMARK(BM_FrameWhileHoldingAPiece)->Unit(benchmark::kMicrosecond);

// Every piece and box recorded, then per iteration one item racked from a box (the rack's and the
// box's records refreshed, as racking does) and the frames run until the one that hands the
// marked files to the writer thread: that frame is timed, the writer waited for untimed.
void BM_FrameThatSavesTheStockAfterRacking(benchmark::State& state) {
    FurnishedStore store;
    garmora::FurnitureManager* fm = store.refs->FurnitureManager;
    int key = 100;
    for (const eng::Ref<garmora::Furniture>& f : fm->sessionFurnitureList) {
        if (!f) continue;
        if (f.Get() != fm->firstFurniture) f->furnitureDataKVP.first = ++key;
        fm->AssignFurnitureDataKVPValue(f.Get());
    }
    auto* saves = garmora::SaveData::Instance();
    auto* boxes = store.refs->BoxesManager;
    garmora::Box* box = store.boxes.front().Get();
    while (saves->HasChangedFiles()) store.engine->Step(kDt);
    store.engine->data().Flush();
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        fm->AssignFurnitureDataKVPValue(fm->firstFurniture);
        boxes->AssignBoxDataKVPValue(box);
        for (;;) {
            const auto t0 = Clock::now();
            store.engine->Step(kDt);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            if (saves->HasChangedFiles()) continue;
            micros.push_back(us);
            break;
        }
        store.engine->data().Flush();
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        state.counters["median_us"] = micros[micros.size() / 2];
    }
    state.counters["pieces"] = static_cast<double>(fm->furnitureDataListForSaving.size());
    state.counters["boxes"] = static_cast<double>(boxes->boxesDataListForSaving.size());
    state.SetLabel("goal: p99 at most 200 us on the main thread");
}
BENCHMARK(BM_FrameThatSavesTheStockAfterRacking)->Unit(benchmark::kMicrosecond)->Iterations(100);

// The carried box's ghost: one box cast and one overlap test per frame among the 500 boxes.
void BM_FrameWhilePlacingABox(benchmark::State& state) {
    FurnishedStore store;
    garmora::PlayerController* player = store.refs->PlayerController;
    eng::GameObject* spot = store.engine->CreateObject("Spot");
    spot->transform()->setPosition(player->transform()->position() + player->orientation->forward() * 2.f);
    garmora::Box* box =
        store.refs->purchaseManager->MakeBox(store.refs->ProductsManager->GetProduct(0, 0)->boughtable, spot->transform());
    store.engine->StepUntil([&] { return false; }, 30, kDt);
    box->boxInteractable->OnPicked();
    store.engine->StepUntil([&] { return box->boxInteractable->pickTweenDone(); }, 60, kDt);
    store.refs->boxPlacementManager->StartPlacingBox(box);
    if (!store.refs->boxPlacementManager->IsPlacing()) state.SkipWithError("the box is not being placed");
    RunFrames(state, store);
}
BENCHMARK(BM_FrameWhilePlacingABox)->Unit(benchmark::kMicrosecond);

}  // namespace

// One frame of the gameplay scene with 60 product boxes lying about (12 items each) and every
// rack of a full set of furniture stocked to capacity: the frame's cost with the stock road busy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RackTable.h"
#include "player_stock/racks/RacksHolder.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"
#include "engine/core/Assets.h"

namespace {

struct BusyStore {
    testsupport::GameplayGame game;
    eng::Engine* engine = &game.Boot();

    BusyStore() {
        auto* refs = garmora::ReferenceManager::Instance();
        garmora::Product* tee = refs->ProductsManager->GetProduct(0, 0);
        eng::GameObject* spot = engine->CreateObject("Spot");
        for (int i = 0; i < 60; ++i) {
            spot->transform()->setPosition({-6.f + (i % 10) * 1.2f, 0.5f, 1.f + (i / 10) * 0.9f});
            refs->purchaseManager->MakeBox(tee->boughtable, spot->transform());
        }
        // Every piece of the furniture table, each rack full of the first product it takes.
        const garmora::RackTableLoad racks = garmora::LoadRackTable(eng::AssetsDir());
        int n = 0;
        for (garmora::Furniture* t : refs->FurnitureManager->allFurniturePrefabs) {
            auto rec = racks.table.furniture.find(t->contentId);
            if (rec == racks.table.furniture.end()) continue;
            spot->transform()->setPosition({-6.f + 2.f * n++, 0.f, 9.f});
            garmora::Furniture* f = garmora::BuildFurniturePiece(*engine, *t, rec->second, spot->transform(),
                                                                 refs->FurnitureManager);
            for (garmora::Rack* rack : f->racksHolder->racksComponents) {
                rack->productEditor = nullptr;
                for (auto& list : refs->ProductsManager->productsList)
                    for (garmora::Product* p : list.LicenseProducts)
                        if (!rack->productEditor && p->productType == rack->storableProductType) rack->productEditor = p;
                rack->FillRackEditor();
            }
        }
        engine->StepSeconds(6.f);  // boxes fall and settle
    }
};

void BM_FrameWithSixtyBoxesAndFullRacks(benchmark::State& state) {
    BusyStore store;
    for (auto _ : state) store.engine->Step(1.f / 60.f);
}
BENCHMARK(BM_FrameWithSixtyBoxesAndFullRacks)->Unit(benchmark::kMicrosecond);

}  // namespace

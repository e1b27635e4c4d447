// The services tab and the licences: the discard card removing 100 empty boxes in one tap (the
// tap's main-thread time, box file write included; goal at most 2 ms), and the licence merge at
// start over 15 licence files of 20 products each (goal at most 2 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/DiscardEmptyBoxesCard.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/licenses/LicenseFile.h"
#include "progression/licenses/LicenseManager.h"
#include "scene/GameScenes.h"

namespace {

// Two costs of the shop's progress are timed against real game objects: one tap on the discard
// card, and the licence manager's start-up merge. The discard benchmark boots the whole gameplay
// scene and pauses the clock around everything but the tap, making a new batch of boxes for each
// one. The licence benchmark needs only a bare engine: it makes the licences, writes their files
// and unlock preferences once, then repeats the merge over them. Each uses its own emptied
// temporary folder.
std::filesystem::path Dir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("garmora-bench-services-") + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

void BM_DiscardOf100EmptyBoxes(benchmark::State& state) {
    eng::Log::SetEnabled(false);
    eng::EngineOptions o;
    o.dataDir = Dir("discard");
    eng::Engine engine(o);
    eng::InstallHeadlessModules(engine);
    garmora::RegisterGameScenes(engine);
    engine.LoadScene(garmora::kGameplayScene);
    // A little over a second of game time passes before the card and the products are looked up.
    for (int i = 0; i < 70; ++i) engine.Step(1.f / 60.f);
    garmora::ReferenceManager* refs = garmora::ReferenceManager::Instance();
    eng::Transform* at = refs->StoreUIManager->transform()->Find("Panel/ServicesPanel/DiscardEmptyBoxesCard");
    auto* card = at->gameObject()->GetComponent<garmora::DiscardEmptyBoxesCard>();
    garmora::Product* tee = refs->ProductsManager->GetProduct(0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) {
            eng::GameObject* spot = engine.CreateObject("BoxSpot");
            // The boxes stand in one row 0.08 apart, from x -4 to x 3.92.
            spot->transform()->setPosition({-4.f + 0.08f * static_cast<float>(i), 0.3f, 6.5f});
            // The spot only lends its transform to the making of the box, and is destroyed
            // straight after.
            garmora::Box* box = refs->purchaseManager->MakeBox(tee->boughtable, spot->transform());
            engine.Destroy(spot);
            // Emptied as the rack leaves it: its items gone.
            for (const auto& item : box->wearableBox->instProducts)
                if (garmora::Product* p = item.Get()) engine.Destroy(p->gameObject());
            // Destroying the items does not take their entries out of this list, so it is cleared
            // too, and the index goes below the first slot to match.
            box->wearableBox->instProducts.clear();
            box->wearableBox->occupiedTillIndex = -1;
            refs->BoxesManager->AddEmptyBox(box);
        }
        // The new boxes get their first frame here, outside the timing.
        engine.Step(1.f / 60.f);
        // Refilled before every tap, so no tap depends on the energy an earlier one left.
        garmora::PrefsManager::setEnergy(100);
        state.ResumeTiming();
        card->OnDiscardEmptyBoxesClicked();
        state.PauseTiming();
        engine.Step(1.f / 60.f);
        // Flushed while the clock is stopped, so writes still pending from this tap are not
        // carried into the next.
        engine.data().Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DiscardOf100EmptyBoxes)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_InitLicensesOver15FilesOf20Products(benchmark::State& state) {
    eng::Log::SetEnabled(false);
    eng::EngineOptions o;
    o.dataDir = Dir("licences");
    eng::Engine engine(o);
    eng::InstallHeadlessModules(engine);
    garmora::LicenseSet set;
    for (int n = 0; n < 15; ++n) {
        garmora::LicenseRecord l;
        l.licenseNum = n;
        // Prices run from 0 for licence 0 to 3,500 for licence 14.
        l.licensePrice = 250 * n;
        for (int i = 0; i < 20; ++i) {
            garmora::ProductRecord p;
            // Both numbers go into the id, as in p3-7, so it is unique across all 300 products.
            p.id = "p" + std::to_string(n) + "-" + std::to_string(i);
            p.indexInLicense = i;
            p.perBoxPrice = 72.f;
            p.unitPrice = 6.f;
            l.products.push_back(p);
        }
        set.licenses.push_back(l);
    }
    auto* manager = engine.CreateObject("LicenseManager")->AddComponent<garmora::LicenseManager>();
    // Has to come before the loop below, which edits and saves the licences the manager holds.
    manager->MakeLicenseAssets(set);
    for (garmora::LicenseData* l : manager->allLicenses) {
        // Every second product gets a player's price, 10 of the 20 in each licence, so the merge
        // meets products with and without one.
        for (std::size_t i = 0; i < l->products.size(); i += 2) {
            l->products[i].userPrice = 9.5f;
            l->products[i].hasUserSetPrice = true;
        }
        // Even numbers are unlocked: 8 of the 15 licences, 0 to 14.
        l->isUnLocked = l->myLicenseNum % 2 == 0;
        // Saved only after the prices and the unlock are set, so the file holds them.
        garmora::SaveLicenseFile(engine.data(), *l);
        // The same even licences are marked in the preferences, so file and preference agree on
        // what is unlocked.
        if (l->myLicenseNum % 2 == 0) eng::Prefs().SetInt("productLicenses" + std::to_string(l->myLicenseNum), 1);
    }
    for (auto _ : state) {
        manager->InitLicenses();
        // Uses the merged list, so the compiler cannot drop the work as unread.
        benchmark::DoNotOptimize(manager->unlockedLicenses.data());
    }
}
BENCHMARK(BM_InitLicensesOver15FilesOf20Products)->Unit(benchmark::kMillisecond);

}  // namespace

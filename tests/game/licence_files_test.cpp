// The player's prices come back at a start: the licence files are read and merged into the
// licence records before anything shows or charges a price, so the tag, the till and the energy
// already paid are as they were, and pricing another product keeps the first one's price in the
// file. A licence file that does not read is moved aside, and the game starts without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/persist/Preferences.h"
#include "engine/ui/Slider.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "foundation/saves/FurnitureData.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/products/TagboardInteractable.h"
#include "progression/licenses/LicenseData.h"
#include "progression/licenses/LicenseFile.h"
#include "progression/licenses/LicenseManager.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

using Json = nlohmann::json;

class LicenceFiles : public testsupport::StockPlay {
protected:
    // A box of white tees (market 9.50, cost 6.00) carried to the starter rail and put on it; the
    // panel asks for a price, which is confirmed.
    void StockAndPriceTheRail(float price) {
        Rack* rack = StarterRack();
        const eng::Vec3 front = rack->furniture->transform()->forward();
        Box* box = MakeBox(ProductAt(0, 0), rack->furniture->transform()->position() + front * 2.5f +
                                                eng::Vec3{0.f, 0.5f, 0.f});
        ASSERT_NE(box, nullptr);
        Pick(box);
        ASSERT_TRUE(driver->Click("Open"));
        driver->Frames(2);
        AimAtRack(rack);
        ASSERT_TRUE(driver->Hold("Use", 2.0));
        driver->Wait(0.3);
        SetPriceCanvas* panel = refs->UICanvases->setPriceCanvas;
        ASSERT_TRUE(panel->IsOpen());
        panel->priceSlider->setValue(price);
        ASSERT_TRUE(driver->Click("OK"));
        driver->WaitReal(0.6);
        ASSERT_FALSE(panel->IsOpen());
    }
    void Restart() {
        game.Restart();
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(1.1);
    }
    // What the till charges for one item of the rail.
    float TillCharge() {
        CheckOutSystem* till = refs->CheckOutSystem;
        till->subTotal = 0;
        Rack* rack = StarterRack();
        till->AddProduct(rack->storedProducts.front().Get(), nullptr);
        return till->subTotal;
    }
    Json LicenceFile(int n) {
        e().data().Flush();
        return Json::parse(game.ReadFile(LicenseFileName(n)));
    }
};

TEST_F(LicenceFiles, APriceSurvivesARestartOnTheTagAtTheTillAndInTheEnergyPaid) {
    PrefsManager::setEnergy(20);
    StockAndPriceTheRail(12.00f);  // above x1.2 of 9.50 (11.40), up to x1.3 (12.35): 4 energy
    ASSERT_EQ(PrefsManager::energy(), 16);
    ASSERT_EQ(StarterRack()->setPriceInteractable->TagText(), "$12.00");

    Restart();
    Rack* rack = StarterRack();
    ASSERT_FALSE(rack->storedProducts.empty()) << "the rail was restored";
    EXPECT_EQ(rack->setPriceInteractable->TagText(), "$12.00");
    EXPECT_FLOAT_EQ(TillCharge(), 12.00f);
    const ProductLicense* entry = ProductAt(0, 0)->LicenseEntry();
    EXPECT_TRUE(entry->hasUserSetPrice);
    EXPECT_EQ(entry->spentEnergyForSetPrice, 4);
    EXPECT_TRUE(rack->storedProducts.front()->hasSetUserPrice);

    // The tier already paid is free; only a dearer one costs.
    rack->setPriceInteractable->OnSetPriceClicked();
    driver->WaitReal(0.5);
    SetPriceCanvas* panel = refs->UICanvases->setPriceCanvas;
    EXPECT_EQ(panel->priceSlider->value(), 12.00f) << "the panel opens at the saved price";
    panel->priceSlider->setValue(12.35f);
    EXPECT_EQ(panel->energyRequired, 0);
    panel->priceSlider->setValue(12.36f);
    EXPECT_EQ(panel->energyRequired, 6);
}

TEST_F(LicenceFiles, PricingAnotherProductAfterARestartKeepsTheFirstPriceInTheFile) {
    ProductAt(0, 0)->UpdateLicenseUserPrice(12.40f, 4);
    Restart();
    ProductAt(0, 1)->UpdateLicenseUserPrice(7.25f, 0);
    const Json file = LicenceFile(0);
    ASSERT_GE(file["products"].size(), 2u);
    EXPECT_FLOAT_EQ(file["products"][0]["userPrice"].get<float>(), 12.40f);
    EXPECT_EQ(file["products"][0]["hasUserSetPrice"], true);
    EXPECT_EQ(file["products"][0]["spentEnergyForSetPrice"], 4);
    EXPECT_FLOAT_EQ(file["products"][1]["userPrice"].get<float>(), 7.25f);
    EXPECT_EQ(file["products"][1]["hasUserSetPrice"], true);
    EXPECT_EQ(file["products"][1]["spentEnergyForSetPrice"], 0);
    EXPECT_EQ(file["isUnLocked"], true) << "licence 0 is owned";
    EXPECT_EQ(file["products"][2]["hasUserSetPrice"], false);
}

// Of a licence not owned only a gift product's price comes back; an owned licence takes every
// product's state and its own flag from the file.
TEST_F(LicenceFiles, OwnedLicencesTakeEveryPriceAndOthersOnlyTheirGifts) {
    LicenseManager* licences = refs->LicenseManager;
    ASSERT_GE(licences->allLicenses.size(), 3u);
    LicenseData one = *licences->GetLicenseAt(1);
    one.products[0].userPrice = 20.f;
    one.products[0].hasUserSetPrice = true;
    one.products[1].userPrice = 21.f;
    one.products[1].hasUserSetPrice = true;
    one.products[1].isClaimedAsGift = true;
    LicenseData two = *licences->GetLicenseAt(2);
    two.isUnLocked = false;
    two.products[0].userPrice = 30.f;
    two.products[0].hasUserSetPrice = true;
    two.products[0].spentEnergyForSetPrice = 2;
    ASSERT_TRUE(SaveLicenseFile(e().data(), one));
    ASSERT_TRUE(SaveLicenseFile(e().data(), two));
    eng::Prefs().SetInt("productLicenses2", 1);

    licences->InitLicenses();
    const LicenseData& l1 = *licences->GetLicenseAt(1);
    EXPECT_FALSE(l1.products[0].hasUserSetPrice) << "not owned, not a gift";
    EXPECT_EQ(l1.products[0].userPrice, 0.f);
    EXPECT_TRUE(l1.products[1].hasUserSetPrice) << "a gift keeps its price";
    EXPECT_EQ(l1.products[1].userPrice, 21.f);
    const LicenseData& l2 = *licences->GetLicenseAt(2);
    EXPECT_EQ(l2.products[0].userPrice, 30.f);
    EXPECT_EQ(l2.products[0].spentEnergyForSetPrice, 2);
    EXPECT_FALSE(l2.products[1].hasUserSetPrice);
    EXPECT_FALSE(l2.isUnLocked) << "the file's flag";
    EXPECT_EQ(licences->unlockedLicensesIndices, (std::vector<int>{0, 2}));
    ASSERT_EQ(licences->unlockedLicenses.size(), 2u);
    EXPECT_EQ(licences->unlockedLicenses[1], &l2);
    EXPECT_TRUE(licences->GetLicenseAt(0)->isUnLocked) << "no file: owned by its key";
}

// A licence file that cannot be read as this licence's record is moved aside with one line
// before anything saves the licence again; the game starts and the licence has no prices.
TEST(LicenceFileDamage, ADamagedFileIsMovedAsideAndTheGameStarts) {
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"truncated", R"({"myLicenseNum":0,"myNumOfProducts":6,"products":[{"productIdentity":{"Icon":"white-tee"},)",
         "Failed to parse LicensesData_0.json: "},
        {"not JSON", "\x01\x02garbage", "Failed to parse LicensesData_0.json: "},
        {"a list", "[1,2,3]", "Failed to parse LicensesData_0.json: not a JSON object"},
        {"products of the wrong type", R"({"myLicenseNum":0,"products":5})", "Failed to parse LicensesData_0.json: "},
        {"a price of the wrong type", R"({"myLicenseNum":0,"products":[{"userPrice":"nine"}]})",
         "Failed to parse LicensesData_0.json: "},
        {"another licence's record", R"({"myLicenseNum":4,"products":[]})",
         "Failed to parse LicensesData_0.json: it holds licence 4, not 0; moved aside as LicensesData_0.json.corrupt-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameplayGame game;
        game.Boot();
        game.Leave();
        game.WriteFile(LicenseFileName(0), c.text);
        eng::Log::ClearCaptured();
        game.Boot();
        ASSERT_NE(ReferenceManager::Instance(), nullptr) << "the game started";
        EXPECT_TRUE(testsupport::GameplayGame::Logged(c.why));
        EXPECT_TRUE(testsupport::GameplayGame::Logged("; moved aside as LicensesData_0.json.corrupt-"));
        EXPECT_FALSE(game.Exists(LicenseFileName(0)));
        int aside = 0;
        for (const auto& f : std::filesystem::directory_iterator(game.dir()))
            if (f.path().filename().string().rfind("LicensesData_0.json.corrupt-", 0) == 0) {
                ++aside;
                std::ifstream in(f.path(), std::ios::binary);
                EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.text) << "kept as it was";
            }
        EXPECT_EQ(aside, 1);
        const ProductLicense* entry = ReferenceManager::Instance()->LicenseManager->GetLicenseAt(0)->EntryAt(0);
        EXPECT_FALSE(entry->hasUserSetPrice);

        // A later price is saved under the name again; the damaged file stays aside.
        ReferenceManager::Instance()->ProductsManager->GetProduct(0, 0)->UpdateLicenseUserPrice(8.f, 0);
        game.engine().data().Flush();
        EXPECT_TRUE(game.Exists(LicenseFileName(0)));
        game.Leave();
    }
}

}  // namespace
}  // namespace garmora

// Products, product identifiers, the licence records they point to, and the product tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/Preferences.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductTypes.h"
#include "player_stock/products/ProductsManager.h"
#include "progression/boughtable/Boughtable.h"
#include "progression/licenses/LicenseFile.h"
#include "progression/licenses/LicenseManager.h"

namespace garmora {
namespace {

using Json = eng::json::Json;

// ---- identifiers

TEST(ProductID, ValuesAndNamesMatchTheTable) {
    // Pins a few numbers across the enumeration, so inserting or moving an identifier in the
    // middle is noticed. For example product_5_L9 is 60 and t_shirts_1 follows as 61.
    EXPECT_EQ(static_cast<int>(ProductID::product_0_L3), 19);
    EXPECT_EQ(static_cast<int>(ProductID::product_5_L9), 60);
    EXPECT_EQ(static_cast<int>(ProductID::t_shirts_1), 61);
    EXPECT_EQ(static_cast<int>(ProductID::hatsNcaps_5), 129);
    EXPECT_EQ(ProductIDName(ProductID::womensSports_7), "womensSports_7");
    // Every value's name reads back as that value, so the name table and the enumeration agree.
    for (int i = 0; i < kProductIDCount; ++i) {
        // Going from value to name and back also catches two values that share a name, because the
        // name can read back as only one of them.
        auto id = static_cast<ProductID>(i);
        auto back = ProductIDFromName(ProductIDName(id));
        ASSERT_TRUE(back.has_value()) << i;
        EXPECT_EQ(*back, id) << ProductIDName(id);
    }
    // Names are matched by exact case: t_shirts_1 exists, T_shirts_1 does not. An unknown name
    // gives an empty optional and not a default value.
    EXPECT_FALSE(ProductIDFromName("T_shirts_1").has_value());
    EXPECT_FALSE(ProductTypeFromName("shirts").has_value());
    EXPECT_EQ(ProductTypeFromName("capsAndGlasses"), ProductType::capsAndGlasses);
}

// ---- loader

// A valid document: one set "standard" with licence 0 (two clothes) and licence 1 (one cap).
Json TinyDocument() {
    auto product = [](int index, const char* id, const char* productID, const char* type) {
        // The three prices must agree with each other to pass the loader: 60.0 for a box of 10
        // makes a unit cost of 6.0, which lies below the market price of 9.0. A case that changes
        // one of them usually has to move the others along.
        return Json{{"indexInLicense", index}, {"id", id},           {"productName", id},
                    {"productID", productID},  {"productType", type}, {"productGender", "unisex"},
                    {"quantityPerBox", 10},    {"boxPosIndex", 0},    {"perBoxPrice", 60.0},
                    {"marketPrice", 9.0},      {"unitPrice", 6.0}};
    };
    // Products of type capsAndGlasses must also say which of the two they are, and clothes must
    // not, so the extra field is added here and not in the shared lambda.
    Json cap = product(0, "cap", "hatsNcaps_1", "capsAndGlasses");
    cap["productEnum"] = "cap";
    // Licence 0 may cost nothing, while the loader demands a price above 0 for licence 1. Both
    // licenseNum and indexInLicense must count up from 0 in the order of their arrays.
    Json l0 = {{"licenseNum", 0}, {"id", "basics"}, {"name", "Basics"}, {"licensePrice", 0}, {"reqShopLevel", 1},
               {"products", Json::array({product(0, "tee", "product_0_L0", "clothes"),
                                         product(1, "jeans", "product_1_L0", "clothes")})}};
    Json l1 = {{"licenseNum", 1}, {"id", "hats"},         {"name", "Hats"},
               {"licensePrice", 250}, {"reqShopLevel", 2}, {"products", Json::array({cap})}};
    return Json{{"licenseSets", Json::array({Json{{"set", "standard"}, {"licenses", Json::array({l0, l1})}}})}};
}

// Returns a reference into the document, so callers change it in place. The number is the position
// in the first set's array, which still finds a licence after a test has altered its licenseNum.
Json& Licence(Json& doc, int l) { return doc["licenseSets"][0]["licenses"][l]; }
Json& ProductAt(Json& doc, int l, int p) { return Licence(doc, l)["products"][p]; }

// Puts each error on a line of its own. No errors give an empty string, so a search in the result
// then finds nothing.
std::string Joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
}

// Proves that the base document is valid by itself. The cases below rely on this, since a fault
// already present in it could be mistaken for the one they introduce.
TEST(ProductTables, TinyDocumentReadsWithoutErrors) {
    // The second argument is only a label for the text being parsed: it appears at the front of
    // the error lines, and no such file is needed.
    CatalogueLoad load = ParseProductCatalogue(TinyDocument().dump(), "t.json");
    ASSERT_TRUE(load.ok()) << Joined(load.errors);
    const LicenseSet* set = load.catalogue.Standard();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->licenses.size(), 2u);
    const ProductRecord& cap = set->licenses[1].products[0];
    EXPECT_EQ(cap.productID, ProductID::hatsNcaps_1);
    EXPECT_EQ(cap.productType, ProductType::capsAndGlasses);
    EXPECT_EQ(cap.productEnum, ProductEnum::cap);
    EXPECT_EQ(set->licenses[1].licensePrice, 250);
}

struct BrokenCase {
    const char* name;
    // Changes a fresh copy of the tiny document in place, by one field or by as many as the fault
    // needs.
    std::function<void(Json&)> breakIt;
    const char* expected;  // part of one error line
};

// Each case looks for its text anywhere in the joined errors. A fault may therefore cause further
// errors without failing the case, but the line that names the field has to be among them.
TEST(ProductTables, EachBrokenDocumentIsRefusedWithItsFieldNamed) {
    const std::vector<BrokenCase> cases = {
        {"unknown type", [](Json& d) { ProductAt(d, 0, 0)["productType"] = "shirts"; },
         "t.json: licenseSets[0].licenses[0].products[0].productType: unknown ProductType \"shirts\""},
        {"unknown id", [](Json& d) { ProductAt(d, 0, 1)["productID"] = "t_shirt_1"; },
         "licenses[0].products[1].productID: unknown ProductID \"t_shirt_1\""},
        {"id none", [](Json& d) { ProductAt(d, 0, 0)["productID"] = "none"; },
         "products[0].productID: none is not a product's identifier"},
        {"unknown gender", [](Json& d) { ProductAt(d, 0, 0)["productGender"] = "kids"; },
         "productGender: unknown ProductGender \"kids\""},
        {"text for a number", [](Json& d) { ProductAt(d, 0, 0)["quantityPerBox"] = "10"; },
         "products[0].quantityPerBox: must be a whole number"},
        {"misspelt key",
         [](Json& d) {
             // Renaming the field leaves the proper one missing as well. The case looks only for
             // the complaint about the unknown name.
             ProductAt(d, 0, 0).erase("quantityPerBox");
             ProductAt(d, 0, 0)["quanityPerBox"] = 10;
         },
         "products[0]: unknown field \"quanityPerBox\""},
        {"missing key", [](Json& d) { ProductAt(d, 0, 0).erase("marketPrice"); },
         "products[0]: missing field \"marketPrice\""},
        {"licence numbers skip", [](Json& d) { Licence(d, 1)["licenseNum"] = 2; },
         "licenses[1].licenseNum: is 2, expected 1"},
        {"indices skip", [](Json& d) { ProductAt(d, 0, 1)["indexInLicense"] = 2; },
         "products[1].indexInLicense: is 2, expected 1"},
        {"free box", [](Json& d) { ProductAt(d, 0, 0)["perBoxPrice"] = 0; }, "products[0].perBoxPrice: must be above 0"},
        {"sold below cost",
         [](Json& d) {
             // Both prices change so that the box rule still holds, 100 / 10 = 10. What remains
             // wrong is the unit cost of 10 against the market price of 9.
             ProductAt(d, 0, 0)["perBoxPrice"] = 100.0;
             ProductAt(d, 0, 0)["unitPrice"] = 10.0;
         },
         "products[0].unitPrice: (10.00) must be below marketPrice (9.00)"},
        {"market price too low to price",
         [](Json& d) {
             // A cost of 0.05 is below the market price of 0.07, and the box price is set to 10 *
             // 0.05 = 0.5 to match. Only the lowest allowed market price of 0.08 is missed.
             ProductAt(d, 0, 0)["marketPrice"] = 0.07;
             ProductAt(d, 0, 0)["unitPrice"] = 0.05;
             ProductAt(d, 0, 0)["perBoxPrice"] = 0.05 * ProductAt(d, 0, 0)["quantityPerBox"].get<int>();
         },
         "products[0].marketPrice: (0.07) must be at least 0.08"},
        {"unit cost not the box's share", [](Json& d) { ProductAt(d, 0, 0)["unitPrice"] = 5.0; },
         "products[0].unitPrice: (5.00) must be perBoxPrice / quantityPerBox (6.00)"},
        {"empty box", [](Json& d) { ProductAt(d, 0, 0)["quantityPerBox"] = 0; }, "quantityPerBox: must be at least 1"},
        {"negative layout", [](Json& d) { ProductAt(d, 0, 0)["boxPosIndex"] = -1; }, "boxPosIndex: must not be negative"},
        {"cap without kind", [](Json& d) { ProductAt(d, 1, 0).erase("productEnum"); },
         "licenses[1].products[0]: missing field \"productEnum\" (glasses or cap), needed for capsAndGlasses"},
        {"kind on clothes", [](Json& d) { ProductAt(d, 0, 0)["productEnum"] = "cap"; },
         "products[0].productEnum: applies only to capsAndGlasses"},
        {"unknown kind", [](Json& d) { ProductAt(d, 1, 0)["productEnum"] = "visor"; },
         "productEnum: unknown ProductEnum \"visor\""},
        {"free licence", [](Json& d) { Licence(d, 1)["licensePrice"] = 0; }, "licenses[1].licensePrice: must be above 0"},
        {"level out of range", [](Json& d) { Licence(d, 1)["reqShopLevel"] = 0; },
         "licenses[1].reqShopLevel: must be between 1 and 100"},
        {"licence without products", [](Json& d) { Licence(d, 1)["products"] = Json::array(); },
         "licenses[1].products: a licence needs at least one product"},
        {"id used twice", [](Json& d) { ProductAt(d, 0, 1)["id"] = "tee"; },
         "products[1].id: \"tee\" is already used at licenseSets[0].licenses[0].products[0]"},
        {"empty name", [](Json& d) { ProductAt(d, 0, 0)["productName"] = ""; }, "productName: must not be empty"},
        {"set twice", [](Json& d) { d["licenseSets"].push_back(d["licenseSets"][0]); },
         "licenseSets[1].set: \"standard\" is already used at licenseSets[0]"},
        {"not an object", [](Json& d) { d = Json::array(); }, "t.json: must be an object with \"licenseSets\""},
    };
    for (const auto& c : cases) {
        // A new document for every case keeps one fault from leaking into the next.
        Json doc = TinyDocument();
        c.breakIt(doc);
        CatalogueLoad load = ParseProductCatalogue(doc.dump(), "t.json");
        // A miss does not stop the loop, and the message carries the case's name because the line
        // number is the same for all of them.
        EXPECT_NE(Joined(load.errors).find(c.expected), std::string::npos)
            << c.name << ": expected \"" << c.expected << "\" in\n"
            << Joined(load.errors);
    }
}

TEST(ProductTables, BadSyntaxAndSeveralFaultsAreAllReported) {
    // The text breaks off inside an array. With no document to look at, the loader reports the
    // syntax and nothing else.
    CatalogueLoad bad = ParseProductCatalogue("{\"licenseSets\": [", "t.json");
    ASSERT_EQ(bad.errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The parser's own explanation may follow it.
    EXPECT_EQ(bad.errors[0].rfind("t.json: not valid JSON", 0), 0u) << bad.errors[0];

    Json doc = TinyDocument();
    ProductAt(doc, 0, 0)["productType"] = "shirts";
    // One above the upper limit of 100. This fault and the unknown type sit in different licences,
    // so two errors show that reading goes on after the first.
    Licence(doc, 1)["reqShopLevel"] = 101;
    CatalogueLoad load = ParseProductCatalogue(doc.dump(), "t.json");
    EXPECT_EQ(load.errors.size(), 2u) << Joined(load.errors);
}

// Parsing checks the fields and rules of a document, while CheckProductCatalogue looks at how the
// whole table uses the identifiers. A reused ProductID therefore passes the first and is reported
// by the second.
TEST(ProductTables, CrossChecksFindReusedAndUnusedIdentifiers) {
    Json doc = TinyDocument();
    ProductAt(doc, 1, 0)["productID"] = "product_0_L0";
    // The cap becomes clothes and loses its kind along with its identifier, so that the document
    // still parses and the reuse is the only thing changed for the cross-check.
    ProductAt(doc, 1, 0)["productType"] = "clothes";
    ProductAt(doc, 1, 0).erase("productEnum");
    CatalogueLoad load = ParseProductCatalogue(doc.dump(), "t.json");
    ASSERT_TRUE(load.ok()) << Joined(load.errors);
    // Appends to the list it is given, so the loader's errors and its own end up in one place. The
    // list is empty here, as the line above made sure.
    CheckProductCatalogue(load.catalogue, "t.json", load.errors);
    const std::string all = Joined(load.errors);
    EXPECT_NE(all.find("t.json: licenseSets[0].licenses[1].products[0].productID: ProductID product_0_L0 is already "
                       "given at licenseSets[0].licenses[0].products[0]"),
              std::string::npos)
        << all;
    // The document uses only product_0_L0 and product_1_L0, so the unused identifiers start with
    // product_2_L0. Taking hatsNcaps_1 from the cap puts that one on the list too.
    EXPECT_NE(all.find("no product is given these ProductIDs: product_2_L0, product_3_L0"), std::string::npos) << all;
    EXPECT_NE(all.find("hatsNcaps_1"), std::string::npos) << "the identifier no longer used is listed";

    Json other = TinyDocument();
    // Any set name can be parsed. That a set named "standard" must exist is a rule of the
    // cross-check alone.
    other["licenseSets"][0]["set"] = "small";
    CatalogueLoad noStandard = ParseProductCatalogue(other.dump(), "t.json");
    CheckProductCatalogue(noStandard.catalogue, "t.json", noStandard.errors);
    EXPECT_NE(Joined(noStandard.errors).find("licenseSets: no set named \"standard\""), std::string::npos);
}

// A variant's licence may sell another set's licence's products: it takes them, and gives no
// ProductID of its own; a lender that is not there, or products given as well, is refused.
TEST(ProductTables, ALicenceMaySellAnotherSetsProducts) {
    // The second set's licence names the lender by its id, "hats", and has no products field of
    // its own.
    Json doc = TinyDocument();
    const Json borrower = {{"licenseNum", 0}, {"id", "small-hats"}, {"name", "Hats"}, {"licensePrice", 0},
                           {"reqShopLevel", 1}, {"productsOf", "hats"}};
    doc["licenseSets"].push_back(Json{{"set", "small"}, {"licenses", Json::array({borrower})}});
    CatalogueLoad load = ParseProductCatalogue(doc.dump(), "t.json");
    ASSERT_TRUE(load.ok()) << Joined(load.errors);
    const LicenseSet* small = load.catalogue.FindSet("small");
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->licenses[0].products.size(), 1u);
    EXPECT_EQ(small->licenses[0].products[0].productID, ProductID::hatsNcaps_1);
    CheckProductCatalogue(load.catalogue, "t.json", load.errors);
    // The check still complains about the many identifiers this small document leaves unused, so
    // the test looks for the one message that borrowing must not cause and does not expect an
    // empty list.
    EXPECT_EQ(Joined(load.errors).find("already given"), std::string::npos) << Joined(load.errors);

    doc["licenseSets"][1]["licenses"][0]["productsOf"] = "caps";
    EXPECT_NE(Joined(ParseProductCatalogue(doc.dump(), "t.json").errors)
                  .find("t.json: licenseSets[1].licenses[0].productsOf: no licence of another set has the id \"caps\""),
              std::string::npos);
    // The lender is made valid again first, so that giving both fields is the only fault left.
    doc["licenseSets"][1]["licenses"][0]["productsOf"] = "hats";
    doc["licenseSets"][1]["licenses"][0]["products"] = Licence(doc, 1)["products"];
    EXPECT_NE(Joined(ParseProductCatalogue(doc.dump(), "t.json").errors)
                  .find("licenseSets[1].licenses[0].products: give either \"products\" or \"productsOf\""),
              std::string::npos);
}

TEST(ProductTables, MissingFileIsNamed) {
    // The folder is only named and never created, so the read fails. The error gives the path of
    // the table inside the assets folder.
    const auto dir = std::filesystem::temp_directory_path() / "garmora-no-assets";
    CatalogueLoad load = LoadProductCatalogue(dir);
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_NE(load.errors[0].find("products/licenses.json: cannot be read"), std::string::npos) << load.errors[0];
}

// Reads the tables from the default location, so a mistake made while editing them fails here with
// the loader's own lines naming the field.
TEST(ProductTables, TheGamesTablesLoadWithoutErrors) {
    CatalogueLoad load = LoadProductCatalogue();
    EXPECT_TRUE(load.ok()) << Joined(load.errors);
}

// The tables' economy: a store that buys boxes and sells at market price pays for each next
// licence within a few days. Model: 24 items sold on a day with one licence, 4 more per further
// licence owned, each earning the average margin (market price - unit cost) of the products owned.
TEST(ProductTables, EachNextLicencePaysBackWithinAFewDays) {
    CatalogueLoad load = LoadProductCatalogue();
    ASSERT_TRUE(load.ok()) << Joined(load.errors);
    for (const LicenseSet& set : load.catalogue.licenseSets) {
        // Both totals start again for each set, because a store plays with the licences of one
        // set.
        double marginSum = 0;
        int owned = 0;
        for (const LicenseRecord& licence : set.licenses) {
            // Licence 0 is owned from the start and has nothing to pay back. Skipping it also
            // avoids dividing by zero, since no products have been added yet.
            if (licence.licenseNum > 0) {
                // For licence 3 this gives 24 + 4 * 2 = 32 items a day. At an average margin of 3
                // that earns 96, so its price would have to lie between 96 and 480 to take one to
                // five days.
                const double perDay = (24 + 4 * (licence.licenseNum - 1)) * (marginSum / owned);
                const double days = licence.licensePrice / perDay;
                EXPECT_GE(days, 1.0) << set.set << " licence " << licence.licenseNum << " is nearly free";
                EXPECT_LE(days, 5.0) << set.set << " licence " << licence.licenseNum << " takes too long to pay";
            }
            // Added only after the check, so a licence has to be paid for by the goods of the
            // earlier ones and not by its own.
            for (const ProductRecord& p : licence.products) {
                marginSum += p.marketPrice - p.unitPrice;
                ++owned;
            }
        }
    }
}

// ---- the products table in the scene

class ProductsScene : public ::testing::Test {
protected:
    // Builds an engine with a data folder of its own and puts the products and licences of the
    // loaded table into it. A fatal failure in here keeps the test body from running, so the tests
    // may use the pointers without checking them.
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("garmora-products-" + std::to_string(rd()));
        eng::EngineOptions opts;
        opts.dataDir = dir_;
        engine_ = std::make_unique<eng::Engine>(opts);
        load_ = LoadProductCatalogue();
        ASSERT_TRUE(load_.ok()) << Joined(load_.errors);
        products_ = CreateProductsAndLicenses(*engine_, load_.catalogue);
        // Fetched after CreateProductsAndLicenses, which sets up the manager that Instance
        // returns.
        licenses_ = LicenseManager::Instance();
        ASSERT_NE(licenses_, nullptr);
    }
    void TearDown() override {
        // The engine works with files in this folder, so it is destroyed before the folder is
        // removed. The two manager pointers must not be used after this.
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Returns a copy of the list, which a test can extend freely; the products themselves are
    // shared. The index is not checked, so it must be that of an existing licence.
    std::vector<Product*> LicenceProducts(int l) const {
        return products_->productsList[static_cast<std::size_t>(l)].LicenseProducts;
    }

    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    // Kept for the whole test, so that what was built in the scene can be compared with the
    // records it came from.
    CatalogueLoad load_;
    // Plain pointers to what the scene holds; the fixture does not delete them.
    ProductsManager* products_ = nullptr;
    LicenseManager* licenses_ = nullptr;
};

// Walks the table by licence and index and checks that product, licence entry and purchase data
// all point to one another and carry the same prices. The comparisons are by pointer where it
// matters that there is a single object and not an equal copy.
TEST_F(ProductsScene, EveryLicencesProductsAreInIndexOrderAndFoundByTheirPair) {
    const LicenseSet& set = *load_.catalogue.Standard();
    ASSERT_EQ(products_->productsList.size(), set.licenses.size());
    ASSERT_EQ(licenses_->allLicenses.size(), set.licenses.size());
    for (int l = 0; l < static_cast<int>(set.licenses.size()); ++l) {
        const auto& record = set.licenses[static_cast<std::size_t>(l)];
        LicenseData* licence = licenses_->GetLicenseAt(l);
        ASSERT_NE(licence, nullptr);
        EXPECT_EQ(licence->myLicenseNum, l);
        EXPECT_EQ(licence->licensePrice, record.licensePrice);
        EXPECT_EQ(licence->myNumOfProducts, static_cast<int>(record.products.size()));
        const auto products = LicenceProducts(l);
        ASSERT_EQ(products.size(), record.products.size());
        for (int i = 0; i < static_cast<int>(products.size()); ++i) {
            Product* p = products[static_cast<std::size_t>(i)];
            EXPECT_EQ(products_->GetProduct(l, i), p);
            EXPECT_EQ(p->indexInLicense, i);
            EXPECT_EQ(p->licenseNum, l);
            EXPECT_EQ(p->productName, record.products[static_cast<std::size_t>(i)].productName);
            EXPECT_EQ(p->myLicense, licence);
            const ProductLicense* entry = licence->EntryAt(i);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->product, p);
            EXPECT_EQ(entry->productsID, p->productID);
            EXPECT_EQ(entry->unitPrice, p->unitPrice);
            ASSERT_NE(p->boughtable, nullptr);
            EXPECT_EQ(p->boughtable->product, p);
            EXPECT_EQ(p->boughtable->perBoxPrice, p->perBoxPrice);
            EXPECT_FALSE(p->gameObject()->activeSelf()) << "templates stay inactive";
        }
    }
    // A fixed pair as a cross-check on the loop, which would also pass if the table itself had its
    // licences in the wrong order.
    EXPECT_EQ(products_->GetProduct(3, 0)->productID, ProductID::product_0_L3);
}

TEST_F(ProductsScene, AnAddressOutsideTheTableFindsNothing) {
    // The limits are taken from the table: one licence past the last, one before the first, and
    // one product past the end of the last licence. Each must give null and not a neighbouring
    // product.
    const int last = static_cast<int>(products_->productsList.size()) - 1;
    const int count = static_cast<int>(LicenceProducts(last).size());
    EXPECT_EQ(products_->GetProduct(last + 1, 0), nullptr);
    EXPECT_EQ(products_->GetProduct(-1, 0), nullptr);
    EXPECT_EQ(products_->GetProduct(last, count), nullptr);
    EXPECT_EQ(licenses_->GetLicenseAt(last + 1), nullptr);
}

TEST_F(ProductsScene, AvailableProductsComeFromTheOwnedLicencesInOrder) {
    // A first run owns licence 0 only.
    EXPECT_EQ(products_->GetAvailableProducts(), LicenceProducts(0));
    // The call above fills this list, so it is read after it.
    EXPECT_EQ(products_->unlockedLicenses, std::vector<int>{0});

    // Licence 0 is owned whatever its key says; keys beyond the licences are ignored.
    eng::Prefs().SetInt("productLicenses0", 0);
    // The keys are written out of order, yet the products must come in ascending order of licence.
    eng::Prefs().SetInt("productLicenses3", 1);
    eng::Prefs().SetInt("productLicenses1", 1);
    eng::Prefs().SetInt("productLicenses2", 0);
    // Indexes run to size - 1, so this key belongs to no licence and must add nothing.
    eng::Prefs().SetInt("productLicenses" + std::to_string(products_->productsList.size()), 1);
    std::vector<Product*> expected = LicenceProducts(0);
    for (int l : {1, 3}) {
        auto more = LicenceProducts(l);
        expected.insert(expected.end(), more.begin(), more.end());
    }
    EXPECT_EQ(products_->GetAvailableProducts(), expected);
    // Licence 2 is stored as 0 and left out. The list is built anew with the request, replacing
    // the single 0 it held before.
    EXPECT_EQ(products_->unlockedLicenses, (std::vector<int>{0, 1, 3}));
    // Asking again gives the same list, not the products twice.
    EXPECT_EQ(products_->GetAvailableProducts(), expected);
}

TEST_F(ProductsScene, PlayersPriceIsKeptInTheLicenceAndItsFile) {
    // Licence 1, product 2. The same pair of numbers returns below in the licence entry, the file
    // name and the position in the saved array.
    Product* tmpl = products_->GetProduct(1, 2);
    ProductLicense* entry = tmpl->myLicense->EntryAt(2);

    // A copy whose licence entry has no price starts without one.
    eng::GameObject* go = engine_->CreateObject("Copy");
    Product* copy = go->AddComponent<Product>();
    // The licence and index must be in place before the step, because the copy finds its entry
    // through them when it starts. The price of 3 is a marker: it stays as long as the entry has
    // no price to replace it.
    copy->myLicense = tmpl->myLicense;
    copy->indexInLicense = 2;
    copy->userPrice = 3.f;
    engine_->Step(1 / 60.f);
    EXPECT_FALSE(copy->hasSetUserPrice);
    EXPECT_EQ(copy->userPrice, 3.f);

    // One call updates the entry in memory and also writes the licence's file, which is why the
    // file can be read below without a separate save.
    tmpl->UpdateLicenseUserPrice(29.5f, 4);
    tmpl->UpdateLicenseUserPrice(31.f, 0);  // no energy: the energy already paid is kept
    EXPECT_EQ(entry->userPrice, 31.f);
    EXPECT_TRUE(entry->hasUserSetPrice);
    EXPECT_EQ(entry->spentEnergyForSetPrice, 4);

    // The file holds the whole licence and not just the changed product, so its list is as long as
    // the one in memory and the price sits at the same index.
    auto saved = LoadLicenseFile(engine_->data(), 1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->myLicenseNum, 1);
    ASSERT_EQ(saved->products.size(), tmpl->myLicense->products.size());
    EXPECT_EQ(saved->products[2].userPrice, 31.f);
    EXPECT_TRUE(saved->products[2].hasUserSetPrice);
    EXPECT_EQ(saved->products[2].spentEnergyForSetPrice, 4);
    EXPECT_EQ(saved->products[2].productsID, tmpl->productID);
    // Reads the raw text as well, because the record above would look the same whatever the
    // layout. A product is written by its content id, and the licence number comes first.
    const Json file = Json::parse(*engine_->data().Read("LicensesData_1.json"));
    EXPECT_EQ(file.begin().key(), "myLicenseNum");
    EXPECT_EQ(file["products"][2]["product"], tmpl->contentId);

    // Looks the entry up again. It has a price by now, so the marker of 3 gives way to 31 and the
    // flag is set.
    copy->Init();
    EXPECT_TRUE(copy->hasSetUserPrice);
    EXPECT_EQ(copy->userPrice, 31.f);
}

// Gives the first product a price, an unlock and a gift claim, so that each has something to lose,
// then resets. The price call also creates the file whose removal is checked at the end.
TEST_F(ProductsScene, ResettingLicencesClearsPricesAndDeletesFiles) {
    Product* tmpl = products_->GetProduct(0, 0);
    tmpl->UpdateLicenseUserPrice(12.f, 2);
    tmpl->myLicense->isUnLocked = true;
    tmpl->myLicense->products[0].isClaimedAsGift = true;
    ASSERT_TRUE(engine_->data().Exists("LicensesData_0.json"));

    licenses_->ResetLicenses();
    // Taken through the same template after the reset, which shows that the entries are cleared in
    // place and the product still leads to its licence.
    const ProductLicense& entry = tmpl->myLicense->products[0];
    EXPECT_FALSE(tmpl->myLicense->isUnLocked);
    EXPECT_EQ(entry.userPrice, 0.f);
    EXPECT_FALSE(entry.hasUserSetPrice);
    EXPECT_EQ(entry.spentEnergyForSetPrice, 0);
    EXPECT_TRUE(entry.isClaimedAsGift) << "gift claims stay in memory";
    EXPECT_FALSE(engine_->data().Exists("LicensesData_0.json"));
}

TEST_F(ProductsScene, ALicenceFileThatDoesNotReadGivesNoRecord) {
    // The text ends before the value. A damaged file and an absent one give the same empty result,
    // so a caller cannot tell them apart by it.
    engine_->data().Write("LicensesData_2.json", "{\"isUnLocked\": ");
    EXPECT_FALSE(LoadLicenseFile(engine_->data(), 2).has_value());
    EXPECT_FALSE(LoadLicenseFile(engine_->data(), 5).has_value()) << "no file";
}

// New objects start active, so the test sees a change only where ProductState switches something
// off or on again.
TEST_F(ProductsScene, TheLookFollowsRailedOnlyWhenBothLooksExist) {
    Product* p = engine_->CreateObject("Item")->AddComponent<Product>();
    eng::GameObject* folded = engine_->CreateObject("Folded");
    eng::GameObject* railed = engine_->CreateObject("Railed");
    eng::GameObject* still = engine_->CreateObject("RailedStill");
    p->foldedGO = folded;
    // With only the folded look set, hiding it would leave nothing of the product to see, so the
    // call has to leave it on.
    p->ProductState(true);  // no hanger look: nothing changes
    EXPECT_TRUE(folded->activeSelf());

    p->railedGO = railed;
    p->railedNoAnim = still;
    p->ProductState(true);
    EXPECT_FALSE(folded->activeSelf());
    EXPECT_TRUE(railed->activeSelf());
    EXPECT_TRUE(still->activeSelf()) << "railing leaves the still hanger look alone";
    // Folding switches off both hanger looks, whereas railing touches only the animated one. The
    // two directions are therefore not exact opposites.
    p->ProductState(false);
    EXPECT_TRUE(folded->activeSelf());
    EXPECT_FALSE(railed->activeSelf());
    EXPECT_FALSE(still->activeSelf());
}

}  // namespace
}  // namespace garmora

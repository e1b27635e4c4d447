// The catalogue pages and cards: card texts, the quantity selector, adding to the cart up to the
// per-line cap, the cart lines' own buttons, the storage racks on the furniture page, and the
// furniture and decor tables.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/state/GameConstants.h"
#include "engine/localization/Localization.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/storage/StorageManager.h"
#include "support/StorePlay.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

using testsupport::StorePlay;

// Drives the store screen through its buttons and then checks both the label texts and the order
// list behind them. Adding from a product, furniture or decor card makes a cart line, which the
// card reaches through instCartCard, and an entry in store->orderedBoughtables whose quantity has
// to match that line. Tests that press buttons call Open() first; those that call a UI method
// directly can do without it. The FurnitureTables tests need no store screen: they read the tables
// from text or from files, and the last one builds templates from a hand-made catalogue.
class Catalogue : public StorePlay {};

// Three formats are pinned here. Product cards print two decimals after "$ ", furniture and decor
// cards drop trailing zeros (150, 137.5), and cart lines print two decimals with no blank. The box
// price follows from the unit price: 12 x 7.50 = 90.00.
TEST_F(Catalogue, CardsPrintPricesInTheirOwnFormat) {
    Open();
    ProductCard* tee = Product("Striped Tee");
    ASSERT_NE(tee, nullptr);
    EXPECT_EQ(TextOf(tee->unitPriceText), "$ 7.50");    // one item
    EXPECT_EQ(TextOf(tee->totalPriceText), "$ 90.00");  // one box
    EXPECT_EQ(TextOf(tee->boxQuantityText), "x12");
    EXPECT_EQ(TextOf(tee->productNumberText), "3");
    EXPECT_EQ(tee->productImage->sprite, tee->product->productRender);
    EXPECT_EQ(tee->rackImage->sprite, tee->clothesRackSprite);
    ProductCard* shorts = Product("Cotton Shorts");
    // Expected icon for each gender value. There are three sprites for five values, so trans and
    // lgbtq are expected to show the male icon. The sprite names come from the tee's card while
    // the shorts' card is the one being changed.
    const std::pair<ProductGender, std::string> icons[] = {
        {ProductGender::unisex, tee->unisexIconSprite}, {ProductGender::male, tee->maleIconSprite},
        {ProductGender::female, tee->femaleIconSprite}, {ProductGender::trans, tee->maleIconSprite},
        {ProductGender::lgbtq, tee->maleIconSprite}};
    for (const auto& [gender, icon] : icons) {
        shorts->product->productGender = gender;
        // The icon is chosen inside InitUI, so it has to run again after the product's gender
        // changes; otherwise the card would still show the previous icon.
        shorts->InitUI();
        EXPECT_EQ(shorts->genderIconImage->sprite, icon) << static_cast<int>(gender);
    }

    Click("Furniture");
    FurnitureCard* rail = FurniturePiece("Clothes Rail");
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(TextOf(rail->unitPriceText), "$ 150");
    EXPECT_EQ(rail->displayProductImage->sprite, rail->railedClothesSprite);
    FurnitureCard* belts = FurniturePiece("Belts Stand");
    EXPECT_EQ(TextOf(belts->unitPriceText), "$ 137.5");
    // The selector starts at 1, so one press makes it 2 and the total 2 x 137.5 = 275, printed
    // without decimals.
    Press(belts->plusQuantityBttn);
    EXPECT_EQ(TextOf(belts->totalPriceText), "$ 275");
    EXPECT_EQ(FurniturePiece("Folding Table")->displayProductImage->sprite, rail->foldedClothesSprite);

    Click("Decor");
    DecorCard* rug = DecorPiece("Round Rug");
    ASSERT_NE(rug, nullptr);
    EXPECT_EQ(TextOf(rug->unitPriceText), "$ 62.5");
    Press(rug->addToCartBttn);
    EXPECT_EQ(TextOf(rug->instCartCard->priceText), "$62.50");  // cart lines: two decimals, no blank
    EXPECT_EQ(TextOf(store->totalPriceText), "$ 62.50");
}

// The hoodie's box costs 140, so the total shows whether the price follows the selector: 10 x 140
// = 1400, then 9 x 140 = 1260.
TEST_F(Catalogue, TheSelectorStaysBetweenOneAndTheCap) {
    Open();
    ProductCard* card = Product("Plain Hoodie");
    ASSERT_NE(card, nullptr);
    Press(card->minusQuantityBttn);  // at 1: ignored
    EXPECT_EQ(TextOf(card->quantityText), "1");
    // Twelve presses from 1 would reach 13, so the last three must be ignored for the count to
    // stop at 10.
    for (int i = 0; i < 12; ++i) Press(card->plusQuantityBttn);
    // Despite its name this field holds the selector's count: nothing has been added to the cart
    // in this test, yet it reads 10.
    EXPECT_EQ(card->quantityAddedInCart, 10);
    EXPECT_EQ(TextOf(card->quantityText), "10");
    EXPECT_EQ(TextOf(card->totalPriceText), "$ 1400.00");
    Press(card->minusQuantityBttn);
    EXPECT_EQ(TextOf(card->quantityText), "9");
    EXPECT_EQ(TextOf(card->totalPriceText), "$ 1260.00");
}

// The cap applies to the line's total and not to a single add. With the selector at 4 the first
// two adds give 4 and 8; the third would give 12 and changes nothing, neither the line, nor the
// order entry, nor the event count.
TEST_F(Catalogue, AddingAgainGrowsTheLineUntilTheCapRefusesIt) {
    Open();
    ProductCard* card = Product("Striped Tee");
    int raised = 0;
    // The event is static and outlives the test, while the handler holds a reference to the local
    // counter. It is registered under this, the key that Unsubscribe uses below to remove it.
    ProductCard::onBoughtableAddedInCart.Subscribe(this, [&] { ++raised; });
    AddToCart(card, 4);
    Press(card->addToCartBttn);
    ASSERT_TRUE(card->instCartCard);
    EXPECT_EQ(card->instCartCard->quantityInCart, 8);
    EXPECT_EQ(TextOf(card->instCartCard->numOfUnitsText), "8");
    // 8 boxes at 90.00 each.
    EXPECT_EQ(TextOf(card->instCartCard->priceText), "$720.00");
    EXPECT_EQ(raised, 2);

    Press(card->addToCartBttn);  // 12 would pass the cap of 10
    EXPECT_EQ(card->instCartCard->quantityInCart, 8);
    EXPECT_EQ(raised, 2);
    // A repeated add grows the existing entry, so there is still one entry after two successful
    // adds. The size is asserted first because the next line indexes the list.
    ASSERT_EQ(store->orderedBoughtables.size(), 1u);
    EXPECT_EQ(store->orderedBoughtables[0].quantity, 8);
    ProductCard::onBoughtableAddedInCart.Unsubscribe(this);

    // After the cart is emptied the selector keeps 4 and the next add makes a fresh line of 4.
    Click("Clear");
    EXPECT_EQ(TextOf(card->quantityText), "4");
    Press(card->addToCartBttn);
    EXPECT_EQ(card->instCartCard->quantityInCart, 4);
}

// Repeated adds may fill a line up to the cap exactly; only an add that would pass it is refused.
TEST_F(Catalogue, RepeatedAddsReachTheCapExactly) {
    Open();
    // each is the amount put in per add, adds is how many times that is done, and inCart is the
    // quantity the line must end with.
    struct Case {
        const char* product;
        int each, adds, inCart;
    };
    // Tee: 5 + 5 = 10 and the third add is refused. Hoodie: five adds of 2 make 10 and the sixth
    // is refused. Jeans: three adds of 3 make 9, and the fourth is refused whole because 12 is
    // past the cap; it is not trimmed to the one box that would still fit.
    for (const Case c : {Case{"Striped Tee", 5, 3, 10}, Case{"Plain Hoodie", 2, 6, 10}, Case{"Classic Jeans", 3, 4, 9}}) {
        ProductCard* card = Product(c.product);
        for (int i = 0; i < c.adds; ++i) AddToCart(card, c.each);
        ASSERT_TRUE(card->instCartCard) << c.product;
        EXPECT_EQ(card->instCartCard->quantityInCart, c.inCart) << c.product;
        EXPECT_EQ(TextOf(card->instCartCard->numOfUnitsText), std::to_string(c.inCart)) << c.product;
    }
}

// The line starts at 9 so that a single press reaches the cap and the next one tests it. A box of
// jeans costs 160 and a hoodie box 140, hence 1600 for the line and 1740 for the cart.
TEST_F(Catalogue, CartLineButtonsStepTheLineAndMinusAtOneRemovesIt) {
    Open();
    ProductCard* jeans = Product("Classic Jeans");
    AddToCart(jeans, 9);
    AddToCart(Product("Plain Hoodie"), 1);
    CartCard* line = jeans->instCartCard.Get();
    ASSERT_NE(line, nullptr);
    Press(line->plusQuantityBttn);
    Press(line->plusQuantityBttn);  // at the cap: ignored
    EXPECT_EQ(line->quantityInCart, 10);
    EXPECT_EQ(TextOf(line->priceText), "$1600.00");
    EXPECT_EQ(TextOf(store->totalPriceText), "$ 1740.00");
    // The label counts lines, not boxes: 11 boxes in two lines read "Items 02".
    EXPECT_EQ(TextOf(store->cartQuantityText), "Items 02");

    CartCard* hoodie = Product("Plain Hoodie")->instCartCard.Get();
    Press(hoodie->minusQuantityBttn);  // 1 -> 0: the line and its entry go
    // The checks wait for one frame after the removal. From here on the hoodie pointer must not be
    // used; the line is looked up again through its product card, whose reference has to test
    // false.
    game.engine().Step(1.f / 60.f);
    EXPECT_FALSE(Product("Plain Hoodie")->instCartCard);
    ASSERT_EQ(store->orderedBoughtables.size(), 1u);
    // Compares pointers, which proves that the jeans' entry is the one that stayed.
    EXPECT_EQ(store->orderedBoughtables[0].boughtable, jeans->boughtable);
    EXPECT_EQ(TextOf(store->cartQuantityText), "Items 01");
    EXPECT_EQ(TextOf(store->totalPriceText), "$ 1600.00");
}

// The lock is set up after the line exists, since the add itself is not under test. Moving the
// step from 14 to 15, with the other three settings unchanged, is enough to release the buttons.
TEST_F(Catalogue, InTheSmallStoreTutorialOrderStepCartLineButtonsDoNothing) {
    Open();
    ProductCard* card = Product("Striped Tee");
    AddToCart(card, 2);
    CartCard* line = card->instCartCard.Get();
    ASSERT_NE(line, nullptr);
    PrefsManager::setIsSmallStoreActive(1);
    PrefsManager::setTutorialCompleted(0);
    PrefsManager::setTutorialStep(14);
    GameConstants::isTutorial = true;
    Press(line->plusQuantityBttn);
    EXPECT_EQ(line->quantityInCart, 2);
    Press(line->minusQuantityBttn);
    EXPECT_EQ(line->quantityInCart, 2);
    PrefsManager::setTutorialStep(15);  // past the order step the buttons work again
    Press(line->plusQuantityBttn);
    EXPECT_EQ(line->quantityInCart, 3);
    // The order entry must follow the line's own buttons too, or the cart would show 3 while the
    // order held another number.
    EXPECT_EQ(store->orderedBoughtables.at(0).quantity, 3);
}

// Calls the label update directly with a number, so no cart has to be filled. The values 9 and 10
// sit on either side of the point where the padding zero disappears.
TEST_F(Catalogue, TheCountLabelPadsToTwoDigits) {
    struct Case {
        int lines;
        const char* text;
    };
    for (const Case& c : {Case{0, "Items 00"}, Case{9, "Items 09"}, Case{10, "Items 10"}, Case{11, "Items 11"}}) {
        store->UpdateLockedBttnText(c.lines);
        EXPECT_EQ(TextOf(store->cartQuantityText), c.text);
    }
    // In Arabic the number comes first, then three blanks and the word.
    eng::loc::Localization* loc = eng::loc::Loc();
    ASSERT_TRUE(loc->SetLanguage("Arabic"));
    store->UpdateLockedBttnText(3);
    // The word is looked up in the active language instead of being written out, so the test
    // checks order and spacing and does not depend on the translation.
    EXPECT_EQ(TextOf(store->cartQuantityText), "03   " + loc->Get("Items"));
}

// The expected counts are taken from the managers' lists, so adding pieces to the tables does not
// break the test. The preference is set before InstStorageFurnitureCards is called, and the page
// must then hold the shop's pieces plus the racks.
TEST_F(Catalogue, StorageRacksJoinTheFurniturePageOnceTheStorageRoomIsOwned) {
    FurnitureStoreUI* page = store->furnitureStoreUI;
    const std::size_t shop = ReferenceManager::Instance()->FurnitureManager->allFurniturePrefabsInShop.size();
    EXPECT_EQ(page->furnitureCards.size(), shop);  // storage room not owned
    PrefsManager::setStorage(1);
    page->InstStorageFurnitureCards();
    const auto& racks = ReferenceManager::Instance()->StorageManager->allStorageFurniturePrefabsInShop;
    ASSERT_EQ(page->furnitureCards.size(), shop + racks.size());
    Open();
    Click("Furniture");
    // By the usual scroll convention 0 is the bottom of the list; the page is moved there before a
    // rack's card is pressed.
    store->furnitureStoreUI->GetComponent<eng::ui::ScrollRect>()->setVerticalNormalizedPosition(0.f);
    FurnitureCard* small = FurniturePiece("Small Storage Rack");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->displayProductImage->sprite, small->storageBoxesSprite);
    Press(small->addToCartBttn);
    ASSERT_EQ(store->orderedBoughtables.size(), 1u);
    // Relies on the table order: "Small Storage Rack" must be the first storage piece on sale.
    EXPECT_EQ(store->orderedBoughtables[0].boughtable->furniture, racks[0]);
}

TEST_F(Catalogue, ABoughtLicenceAppendsItsProductsAfterTheOwnedOnes) {
    const std::size_t before = store->productsStoreUI->productsCards.size();
    store->productsStoreUI->InstProductCardsNewLicense(3);
    // A reference, not a copy, so the size check after the second call below sees any card that
    // call might add.
    const auto& cards = store->productsStoreUI->productsCards;
    ASSERT_EQ(cards.size(), before + 6);
    for (std::size_t i = before; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->product->licenseNum, 3);
        // The appended cards must keep the licence's own order: the first new one has index 0 and
        // the sixth has index 5.
        EXPECT_EQ(cards[i]->product->indexInLicense, static_cast<int>(i - before));
    }
    store->productsStoreUI->InstProductCardsNewLicense(99);  // no such licence: nothing added
    EXPECT_EQ(cards.size(), before + 6);
}

// ---- the tables

TEST(FurnitureTables, TheShippedTablesLoadWithEveryKindOfPiece) {
    FurnitureCatalogueLoad load = LoadFurnitureCatalogue(eng::AssetsDir());
    // The streamed text is evaluated only if the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(load.ok()) << load.errors.front();
    // One flag per product kind, indexed by the enum's number. A sixth kind would need a longer
    // array.
    bool kinds[5] = {};
    for (const auto& f : load.catalogue.furniture) kinds[static_cast<int>(f.rackProductType)] = true;
    for (bool k : kinds) EXPECT_TRUE(k);
    EXPECT_FALSE(load.catalogue.storageFurniture.empty());
    EXPECT_FALSE(load.catalogue.decor.empty());
}

// Each row is the text of a whole table with the exact first message expected for it. List
// positions in the messages count from 0.
TEST(FurnitureTables, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The last row is used again below by its index 5, so new rows belong after it or that index
    // must change.
    const Case furniture[] = {
        {"not json", "f.json: not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 2: syntax error "
         "while parsing value - invalid literal; last read: 'no'"},
        {R"({"furniture": {}, "storageFurniture": []})", "f.json: furniture: must be a list"},
        {R"({"furniture": [{"id": "a", "furnitureName": "A", "unitPrice": 0, "reqShopLevel": 1, "render": "r",
             "storingState": "railed", "rackProductType": "clothes", "inShop": true}], "storageFurniture": []})",
         "f.json: furniture[0].unitPrice: must be a price above 0"},
        {R"({"furniture": [{"id": "a", "furnitureName": "A", "unitPrice": 5, "reqShopLevel": 1, "render": "r",
             "storingState": "hung", "rackProductType": "clothes", "inShop": true}], "storageFurniture": []})",
         "f.json: furniture[0].storingState: unknown value \"hung\""},
        {R"({"furniture": [], "storageFurniture": [{"id": "a", "furnitureName": "A", "unitPrice": 5, "render": "r",
             "storingState": "packed", "rackProductType": "clothes", "inShop": true}]})",
         "f.json: storageFurniture[0]: missing field \"reqShopLevel\""},
        {R"({"furniture": [{"id": "a", "furnitureName": "A", "unitPrice": 5, "reqShopLevel": 1, "render": "r",
             "storingState": "packed", "rackProductType": "shoes", "inShop": true, "colour": "red"}],
             "storageFurniture": [{"id": "a", "furnitureName": "B", "unitPrice": 5, "reqShopLevel": 1, "render": "r",
             "storingState": "packed", "rackProductType": "clothes", "inShop": true}]})",
         "f.json: furniture[0]: unknown field \"colour\""},
    };
    for (const Case& c : furniture) {
        FurnitureCatalogueLoad load;
        ParseFurnitureTable(c.text, "f.json", load);
        ASSERT_FALSE(load.errors.empty()) << c.text;
        EXPECT_EQ(load.errors.front(), c.error);
    }
    // Parsing goes on after an error, so the same text gives a second message. The id "a" appears
    // once in each list, which shows that ids must be unique across furniture and storageFurniture
    // together, even when the names differ.
    FurnitureCatalogueLoad twice;
    ParseFurnitureTable(furniture[5].text, "f.json", twice);
    ASSERT_EQ(twice.errors.size(), 2u);
    EXPECT_EQ(twice.errors[1], "f.json: storageFurniture[0].id: id \"a\" is used twice");

    FurnitureCatalogueLoad decor;
    ParseDecorTable(R"({"decor": [{"id": "p", "size": [1, 1, 1], "color": "#FFFFFF", "decorName": "P", "unitPrice": 4,
                        "reqShopLevel": 1, "render": "r", "paymentMethod": "coupon", "inShop": true}]})",
                    "d.json", decor);
    // Exactly one error also shows that the size and color fields are accepted for decor.
    ASSERT_EQ(decor.errors.size(), 1u);
    EXPECT_EQ(decor.errors[0], "d.json: decor[0].paymentMethod: unknown value \"coupon\"");

    // A folder that does not exist is reported through the error list, with two entries.
    FurnitureCatalogueLoad missing = LoadFurnitureCatalogue("/nonexistent-folder");
    EXPECT_EQ(missing.errors.size(), 2u);
}

// Checks the links the cart depends on: a template points to its boughtable, which points back to
// the template and carries its type and price.
TEST(FurnitureTables, TemplatesCarryTheirCatalogueLine) {
    FurnitureCatalogue catalogue;
    catalogue.furniture.push_back({"rail", "Rail", 150.f, 1, "r", FurnitureStoringState::railed, ProductType::clothes, true});
    catalogue.furniture.push_back({"old", "Old", 90.f, 1, "o", FurnitureStoringState::packed, ProductType::shoes, false});
    catalogue.decor.push_back({"plant", "Plant", 45.f, 1, "p", PaymentMethod::cash, true});
    // Declared before the engine so that it is destroyed after it: the data folder has to outlast
    // the engine that uses it.
    testsupport::TempDir dir;
    eng::EngineOptions o;
    o.dataDir = dir.path();
    eng::Engine e(o);
    FurnitureManagers m = CreateFurnitureAndDecor(e, catalogue);
    ASSERT_EQ(m.furniture->allFurniturePrefabs.size(), 2u);
    ASSERT_EQ(m.furniture->allFurniturePrefabsInShop.size(), 1u);  // "old" is not on sale
    Furniture* rail = m.furniture->allFurniturePrefabsInShop[0];
    ASSERT_NE(rail->boughtable, nullptr);
    EXPECT_EQ(rail->boughtable->boughtableType, BoughtableType::furniture);
    EXPECT_EQ(rail->boughtable->furniture, rail);
    EXPECT_EQ(rail->boughtable->perBoxPrice, 150.f);
    // The index counts through all pieces, including those not on sale, so "old" gets 1 although
    // the shop list has a single entry.
    EXPECT_EQ(m.furniture->allFurniturePrefabs[1]->myIndexInFurnitureManager, 1);
    Decor* plant = m.decor->allDecorPrefabsInShop.at(0);
    EXPECT_EQ(plant->boughtable->boughtableType, BoughtableType::decor);
    EXPECT_EQ(plant->boughtable->decor, plant);
    // With no storage lines in the catalogue the storage manager still exists, with an empty list.
    EXPECT_TRUE(m.storage->allStorageFurniturePrefabs.empty());
}

}  // namespace
}  // namespace garmora

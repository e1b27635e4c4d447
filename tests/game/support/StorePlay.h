#pragma once
// The store computer's canvas on a booted gameplay scene: opening it as the HUD does, finding
// cards by the name they show, and pressing their buttons through the input queue.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CatalogueCards.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StoreUIManager.h"
#include "GameplayGame.h"

namespace testsupport {

class StorePlay : public ::testing::Test {
protected:
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});  // past the tutorial: the store plays freely
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        store = garmora::ReferenceManager::Instance()->StoreUIManager;
        ASSERT_NE(store, nullptr);
        canvases = garmora::UICanvases::Instance();
        ASSERT_NE(canvases, nullptr);
    }

    // Opens the canvas as the HUD's store button does and waits out its animation.
    void Open() {
        canvases->NewCanvasState(store->uiCanvas, true, true, true);
        driver->WaitReal(0.5);
    }
    bool IsOpen() const { return store->gameObject()->activeSelf(); }

    eng::ui::UiSystem& Ui() { return *game.engine().GetModule<eng::ui::UiSystem>(); }
    // Taps the middle of a button on screen; fails when it does not show.
    void Press(eng::ui::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(Ui().IsVisible(b->gameObject())) << b->gameObject()->name() << " does not show";
        driver->Tap(Ui().ScreenRectOf(b->gameObject()).center());
    }
    void Click(const std::string& text) { ASSERT_TRUE(driver->Click(text)) << text; }

    template <class Card, class List>
    static Card* ByName(const List& cards, const std::string& name) {
        for (Card* c : cards)
            if (c->ItemName() == name) return c;
        ADD_FAILURE() << "no card shows " << name;
        return nullptr;
    }
    garmora::ProductCard* Product(const std::string& name) {
        return ByName<garmora::ProductCard>(store->productsStoreUI->productsCards, name);
    }
    garmora::FurnitureCard* FurniturePiece(const std::string& name) {
        return ByName<garmora::FurnitureCard>(store->furnitureStoreUI->furnitureCards, name);
    }
    garmora::DecorCard* DecorPiece(const std::string& name) {
        return ByName<garmora::DecorCard>(store->decorStoreUI->decorCards, name);
    }
    // Sets the selector with taps on plus, then taps add.
    void AddToCart(garmora::CatalogueCard* card, int quantity) {
        ASSERT_NE(card, nullptr);
        while (card->quantityAddedInCart < quantity) Press(card->plusQuantityBttn);
        while (card->quantityAddedInCart > quantity) Press(card->minusQuantityBttn);
        Press(card->addToCartBttn);
    }
    static std::string TextOf(const eng::ui::Text* t) { return t ? t->text() : std::string("<none>"); }
    std::string Hint() const { return TextOf(canvases->hintCanvas->hintText.Get()); }
    static long long Cents(float dollars) { return eng::ToCents(dollars); }

    GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    garmora::StoreUIManager* store = nullptr;
    garmora::UICanvases* canvases = nullptr;
};

}  // namespace testsupport

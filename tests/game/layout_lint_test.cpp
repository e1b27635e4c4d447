// Every canvas, in each of its states, at the screen shapes players have: each element that takes
// a tap lies on the screen, and nothing that takes taps or shows a picture lies over it at rest (a
// panel drawn over the buttons it belongs with hides them). A failure names the elements by their
// name paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/delivery/DeliveryController.h"
#include "services/ads/AdsManager.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/day/DayController.h"
#include "support/StorePlay.h"

namespace garmora {
namespace {

std::string PathOf(const eng::GameObject* go) {
    std::string path = go->name();
    for (const eng::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

bool IsWithin(const eng::GameObject* go, const eng::GameObject* root) {
    for (const eng::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// What takes the taps of a draw item: its pointer handler when the item takes pointer events.
eng::GameObject* Handler(const eng::ui::UiDrawItem& item) {
    if (!item.raycastTarget) return nullptr;
    eng::GameObject* h = eng::ui::FindPointerHandler(item.object, eng::ui::PointerEventKind::Click);
    if (!h) h = eng::ui::FindPointerHandler(item.object, eng::ui::PointerEventKind::Down);
    if (!h) return nullptr;
    if (auto* s = h->GetComponent<eng::ui::Selectable>(); s && !s->IsInteractable()) return nullptr;
    return h;
}

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {{"1280x720", 1280, 720}, {"16:9", 1920, 1080}, {"4:3", 1024, 768},   {"21:9", 2520, 1080},
                             {"1280x800", 1280, 800},  {"800x600", 800, 600},   {"2560x1080", 2560, 1080}};

class LayoutLint : public testsupport::StorePlay {
protected:
    // The faults of what shows now, at the current screen size.
    std::vector<std::string> Faults(const std::string& state, const Shape& shape) {
        std::vector<std::string> faults;
        const eng::Vec2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
        const eng::ui::Rect screenRect{eng::Vec2{0.f}, screen};
        // Everything that takes taps or shows a picture, in drawing order.
        struct Item {
            const eng::ui::UiDrawItem* item;
            eng::ui::Rect rect;
            eng::GameObject* handler;
        };
        std::vector<Item> items;
        for (const auto& canvas : Ui().DrawList())
            for (const auto& item : canvas.items) {
                const bool shows = item.image && item.Visible() && item.color.a >= 0.1f;
                if (!item.raycastTarget && !shows) continue;
                // Only what a scroll view masks away is left out; the screen's own edge is checked.
                const bool masked = item.clipRect != screenRect;
                const eng::ui::Rect r = masked ? item.screenRect.Intersect(item.clipRect) : item.screenRect;
                if (r.empty()) continue;
                items.push_back({&item, r, item.raycastTarget ? Handler(item) : nullptr});
            }
        const std::string where = " (" + state + ", " + shape.name + ")";

        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& a = items[i];
            if (!a.handler) continue;
            const eng::ui::Rect on = a.rect.Intersect(screenRect);
            if (on != a.rect) faults.push_back(PathOf(a.item->object) + " leaves the screen" + where);
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const Item& b = items[j];
                if (IsWithin(b.item->object, a.handler) || b.handler == a.handler) continue;
                // One laid exactly over it that takes the taps stands in for it: its off look
                // (the design button's at the counter).
                if (b.item->raycastTarget && b.rect == a.rect) continue;
                // A picture that takes no taps hides only what shows: an invisible touch area
                // still gets the taps through it.
                if (!b.item->raycastTarget && !(a.item->Visible() && a.item->color.a >= 0.1f)) continue;
                if (a.rect.Overlaps(b.rect))
                    faults.push_back(PathOf(a.item->object) + " is covered by " + PathOf(b.item->object) + where);
            }
        }
        return faults;
    }

    // The faults of the state at every screen shape.
    void Check(const std::string& state, std::vector<std::string>& faults) {
        auto& input = *game.engine().GetModule<eng::InputSystem>();
        for (const Shape& shape : kShapes) {
            input.SetScreenSize(shape.width, shape.height);
            const auto more = Faults(state, shape);
            faults.insert(faults.end(), more.begin(), more.end());
        }
        input.SetScreenSize(1280, 720);
    }
};

TEST_F(LayoutLint, EveryTappableElementIsOnScreenAndUncoveredInEveryState) {
    std::vector<std::string> faults;
    driver->WaitReal(1.5);
    // The HUD with the delivery panel showing its instant-delivery buttons.
    ReferenceManager::Instance()->DeliveryController->DeliveryPanel->SetActive(true);
    driver->Frames(2);
    Check("HUD", faults);
    // With a box looked at as well: its panel beside the delivery panel's buttons.
    canvases->ShowBoxSpecsCanvas();
    driver->WaitReal(0.5);
    Check("HUD with the box panel", faults);
    canvases->HideBoxSpecsCanvas();
    driver->WaitReal(0.3);
    ReferenceManager::Instance()->DeliveryController->DeliveryPanel->SetActive(false);
    // The day over: the day-end button with its pointing hand, and a hint.
    DayController* day = ReferenceManager::Instance()->DayController;
    day->dayEndBtn->SetActive(true);
    day->dayEndBtnHand->SetActive(true);
    canvases->ShowHint("Interact to pick and stock items.");
    driver->WaitReal(0.5);
    Check("HUD at the day's end with a hint", faults);
    day->dayEndBtn->SetActive(false);
    day->dayEndBtnHand->SetActive(false);

    // At the counter: the change panel and the card keypad, each with the refusal's red hint.
    ReferenceManager::Instance()->CheckOutTable->GoToCashCounter();
    driver->Wait(1.2);
    CheckOutSystem* till = ReferenceManager::Instance()->CheckOutSystem;
    for (eng::GameObject* panel : {till->CashPanel, till->CardTerminalObj}) {
        panel->SetActive(true);
        canvases->ShowRedHint("Incorrect payment amount");
        driver->WaitReal(0.6);
        Check("counter, " + panel->name() + " with a red hint", faults);
        panel->SetActive(false);
    }
    ReferenceManager::Instance()->CheckOutTable->OnLeaveCashCounter();
    driver->Wait(1.2);
    GameConstants::playerAtCounter = false;

    Open();
    for (const char* tab : {"Products", "Furniture", "Decor", "Licenses", "Services", "Store"}) {
        Click(tab);
        driver->WaitReal(0.3);
        Check(std::string("store canvas, ") + tab, faults);
    }
    // With a full cart line in the cart.
    AddToCart(Product("White Basic Tee"), 2);
    Check("store canvas with a cart line", faults);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// The test banner sits at the top left over the world only: the HUD's panels stand below it, at
// every screen shape, and go back up when it hides. The till's screen, at the counter, stays
// below the day and clock panels the banner pushed down.
TEST_F(LayoutLint, TheBannerCoversNothingOfTheHud) {
    ReferenceManager::Instance()->DeliveryController->DeliveryPanel->SetActive(true);
    eng::GameObject* till = Ui().Find("CheckoutCanvas/TillScreen");
    ASSERT_NE(till, nullptr);
    Ui().Find("CheckoutCanvas")->SetActive(true);
    driver->WaitReal(3.0);
    eng::GameObject* banner = Ui().Find("AdCanvas/Banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->activeInHierarchy()) << "the banner shows once the ad network is up";
    auto& input = *game.engine().GetModule<eng::InputSystem>();
    std::vector<std::string> faults;
    for (const Shape& shape : kShapes) {
        input.SetScreenSize(shape.width, shape.height);
        driver->Frames(1);
        const eng::ui::Rect bannerRect = Ui().ScreenRectOf(banner);
        for (const auto& canvas : Ui().DrawList()) {
            if (canvas.object->name() == "AdCanvas") continue;
            for (const auto& item : canvas.items)
                if (item.Visible() && item.color.a >= 0.1f && item.screenRect.Overlaps(bannerRect))
                    faults.push_back(PathOf(item.object) + " is under the banner (" + shape.name + ")");
        }
        for (const char* panel : {"GameplayCanvas/DayHud/DayPanel", "GameplayCanvas/DayHud/ClockPanel"})
            if (Ui().ScreenRectOf(till).Overlaps(Ui().ScreenRectOf(Ui().Find(panel))))
                faults.push_back(std::string("the till's screen lies over ") + panel + " (" + shape.name + ")");
    }
    input.SetScreenSize(1280, 720);
    EXPECT_EQ(faults, std::vector<std::string>{});

    eng::GameObject* day = Ui().Find("GameplayCanvas/DayHud/DayPanel");
    ASSERT_NE(day, nullptr);
    const eng::Vec2 lowered = day->GetComponent<eng::ui::RectTransform>()->anchoredPosition();
    AdsManager::Instance()->HideBanner();
    driver->Frames(2);
    const eng::Vec2 home = day->GetComponent<eng::ui::RectTransform>()->anchoredPosition();
    EXPECT_FLOAT_EQ(home.y - lowered.y, 50.f) << "the banner's height at 1280x720";
    EXPECT_FLOAT_EQ(home.y, -36.f) << "back in its place once the banner hides";
}

}  // namespace
}  // namespace garmora

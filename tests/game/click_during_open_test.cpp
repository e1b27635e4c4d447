// A click on a panel's button while the panel opens: taken by the interface, waited for by the
// script driver while the button is held back, and never reported when it reached nothing.
#include <gtest/gtest.h>

#include "game/support/StorePlay.h"

namespace garmora {
namespace {

class ClickWhileOpening : public testsupport::StorePlay {
protected:
    // The catalogue three frames into its 0.45 s opening animation.
    void StartOpening() {
        canvases->NewCanvasState(store->uiCanvas, true, true, true);
        driver->Frames(3);
        ASSERT_LT(store->uiCanvas->scalingPanel->transform()->localScale().x, 1.f);
    }
    eng::ui::Button* Close() { return store->closeBttn; }
};

TEST_F(ClickWhileOpening, APressOnAGrowingButtonIsTaken) {
    StartOpening();
    ASSERT_TRUE(driver->Click("Close"));
    driver->WaitReal(0.6);
    EXPECT_FALSE(IsOpen());
}

TEST_F(ClickWhileOpening, AHeldBackButtonIsWaitedForUpToTwoSecondsOfGameTime) {
    StartOpening();
    Close()->interactable = false;
    eng::ui::Button* close = Close();
    driver->Wait(0.05);
    // Let go of it 1 s later.
    const double at = game.engine().time().timeAsDouble + 1.0;
    auto* waiter = game.engine().CreateObject("Releaser");
    bool released = false;
    struct Releaser : eng::Component {
        double at = 0;
        eng::ui::Button* button = nullptr;
        bool* released = nullptr;
        void Update() override {
            if (!*released && engine().time().timeAsDouble >= at) {
                button->interactable = true;
                *released = true;
            }
        }
    };
    auto* r = waiter->AddComponent<Releaser>();
    r->at = at;
    r->button = close;
    r->released = &released;
    const double start = game.engine().time().timeAsDouble;
    ASSERT_TRUE(driver->Click("Close"));
    EXPECT_GE(game.engine().time().timeAsDouble - start, 0.95);
    driver->WaitReal(0.6);
    EXPECT_FALSE(IsOpen());
}

TEST_F(ClickWhileOpening, AButtonNeverFreedFailsTheClickWithWhy) {
    StartOpening();
    Close()->interactable = false;
    const double start = game.engine().time().timeAsDouble;
    const auto r = driver->Click("Close");
    EXPECT_FALSE(r);
    EXPECT_NEAR(game.engine().time().timeAsDouble - start, 2.0, 0.05);
    EXPECT_EQ(r.error, "the element named \"Close\" cannot be pressed now (not interactable); waited 2 s of game time");
    EXPECT_TRUE(IsOpen());
}

}  // namespace
}  // namespace garmora

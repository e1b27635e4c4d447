// Order processing and the delivery queue, played in the gameplay scene: the saved record, the
// countdown and the boxes at the drop points, the instant deliveries and their guards.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/PathFollower.h"
#include "engine/persist/JsonRecord.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "foundation/saves/DeliveryData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/delivery/DeliveryManager.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/delivery/TruckController.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/boughtable/Boughtable.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/platform/Toast.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "support/GameplayGame.h"

using namespace garmora;

namespace {

// Boots a fresh gameplay scene for each test and keeps the first two products of the first licence
// as the order lines a and b. Tests place orders through Buy, move time with Run, then compare
// three views of the queue: the live controller, the boxes in the world and the record on disk.
class Delivery : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        dc = refs->DeliveryController;
        ASSERT_NE(dc, nullptr);
        ASSERT_GE(dc->deliveryPositions.size(), 3u);
        ASSERT_FALSE(refs->ProductsManager->productsList.empty());
        const auto& products = refs->ProductsManager->productsList[0].LicenseProducts;
        ASSERT_GE(products.size(), 2u);
        a = products[0]->boughtable;
        b = products[1]->boughtable;
        truckStarts = 0;
        // Subscribed after the boot, so the counter starts from zero for the test's own orders. It
        // counts starts of the truck's path, and both the drive to the store and the drive away
        // are starts.
        refs->DeliveryController->TruckController->truckSplineMove->onStart.Subscribe(this, [this] { ++truckStarts; });
    }

    eng::Engine& e() { return game.engine(); }
    // Steps whole seconds of game and real time.
    void Run(float seconds) { e().StepSeconds(seconds, 0.05f); }
    // Reads the record back from disk rather than from the controller, so a check on it also
    // proves that the save was written. Unreadable text gives nullopt; tests that use the arrow
    // without asserting first rely on the file being there.
    std::optional<DeliveryData> Saved() {
        DeliveryData d;
        std::string err;
        if (!eng::json::FromText(game.ReadFile("DeliveryData.json"), d, &err)) return std::nullopt;
        return d;
    }
    std::vector<WearableBox*> Boxes() { return e().FindObjectsOfType<WearableBox>(); }
    // Matches boxes to an order line through their product's boughtable. A box without a product
    // adds 0, because the null check comes first and the bool is added as 0 or 1.
    int BoxesOf(const Boughtable* line) {
        int n = 0;
        for (auto* box : Boxes()) n += box->product && box->product->boughtable == line;
        return n;
    }
    // Skips the cart's buy event and hands the lines straight to the purchase manager, in the
    // order in which they are to be delivered.
    void Buy(OrderedBoughtables orders) { refs->purchaseManager->ProcessPurchaseBoughtable(orders); }

    testsupport::GameplayGame game;
    ReferenceManager* refs = nullptr;
    DeliveryController* dc = nullptr;
    Boughtable* a = nullptr;
    Boughtable* b = nullptr;
    int truckStarts = 0;
};

}  // namespace

TEST_F(Delivery, ABuyQueuesOneDeliveryPerLineAndSavesThemAtOnce) {
    // Falls back to the first product when the licence has just two, so the queue still gets three
    // lines; two lines with the same product remain separate orders.
    auto* c = refs->ProductsManager->productsList[0].LicenseProducts.size() > 2
                  ? refs->ProductsManager->productsList[0].LicenseProducts[2]->boughtable
                  : a;
    // Through the store computer's buy event, as the cart raises it.
    StoreUIManager::onBuyClicked.Invoke(CartList{{2, a}, {1, b}, {3, c}});
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->boughtableBoxesQuantity, (std::vector<int>{2, 1, 3}));
    // The wait grows with the place in the queue: 55 s for the first order, then 55 + 20 = 75 and
    // 55 + 2 x 20 = 95. The counts 0, 1, 2 checked next are those places.
    EXPECT_EQ(saved->boughtableDeliveryTimes, (std::vector<float>{55, 75, 95}));
    EXPECT_EQ(saved->boughtableDeliveryCounts, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(saved->boughtableLicenseNos[0], a->product->licenseNum);
    EXPECT_EQ(saved->boughtableIndices[1], b->product->indexInLicense);
    EXPECT_EQ(saved->isFurniture, (std::vector<bool>{false, false, false}));
    // The saved moment differs from run to run, so only its length is compared: 33 characters,
    // with seven decimals of a second and a signed offset.
    EXPECT_EQ(saved->savedClockTimeString.size(), std::string("2024-05-01T14:03:27.1234567+02:00").size());
    EXPECT_TRUE(PrefsManager::HasKey("FirstDeliveryOrdered"));
    EXPECT_TRUE(dc->DeliveryPanel->activeSelf());
    EXPECT_EQ(dc->titleText->text(), "NEXT DELIVERY IN");
    EXPECT_EQ(dc->timerText->text(), "00:55");
    EXPECT_TRUE(dc->deliveryQueueCounterPanel->activeSelf());
    // The counter leaves out the order that is counting down: three lines bought, one running, so
    // "+2".
    EXPECT_EQ(dc->deliveryQueueCountTxt->text(), "+2");
}

TEST_F(Delivery, BoxesArriveAfterTheirWaitsOneByOneAtTheDropPointsInTurn) {
    Buy({{2, a}, {1, b}});
    Run(50.f);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(truckStarts, 1) << "the truck sets off with 5 s left";
    // The countdown ends after its 55th one-second tick; boxes show 1 s after their hand-over.
    ASSERT_TRUE(e().StepUntil([&] { return BoxesOf(a) == 2; }, 160, 0.05f));
    EXPECT_EQ(dc->titleText->text(), "DELIVERED!");
    auto between = Saved();  // between the two orders: the next one with its full wait
    ASSERT_TRUE(between);
    // Once the last box of the first order exists, that order leaves the record. The second is
    // stored with its whole 75 s because its countdown hasn't begun, and for the same reason the
    // running time is not above zero.
    EXPECT_EQ(between->boughtableBoxesQuantity, std::vector<int>{1});
    EXPECT_EQ(between->boughtableDeliveryTimes, std::vector<float>{75});
    EXPECT_LE(between->deliveryTime, 0.f);
    for (auto* box : Boxes()) {
        EXPECT_EQ(box->product, a->product);
        EXPECT_EQ(box->Count(), a->product->quantityPerBox);
        EXPECT_EQ(box->boxMeshObjects.front()->layer(), GameConstants::coProductLayerIndex) << "a box lying in the world";
        EXPECT_FALSE(box->isBoxEmpty);
    }
    // Compares x and z alone, since a box is set down below its drop point and its height
    // therefore differs from the point's.
    auto near = [&](WearableBox* box, int point) {
        const eng::Vec3 p = box->transform()->position(), q = dc->deliveryPositions[point]->position();
        return std::abs(p.x - q.x) < 0.05f && std::abs(p.z - q.z) < 0.05f;
    };
    auto boxes = Boxes();
    // The order in which the engine lists the boxes is not relied on: either box may be the one at
    // point 0, as long as points 0 and 1 both have one.
    EXPECT_TRUE(near(boxes[0], 0) || near(boxes[1], 0));
    EXPECT_TRUE(near(boxes[0], 1) || near(boxes[1], 1));
    EXPECT_LT(boxes[0]->transform()->position().y, dc->deliveryPositions[0]->position().y)
        << "set down on the ground below the drop point";

    // The second order counts from 75 s once the truck has left (2 + 0.2 x 2 s after the first).
    Run(3.f);
    // The countdown starts at 75 s, shown as 01:15, and has run for less than a second or so here.
    // Checking just the minutes keeps the test independent of the exact frame.
    EXPECT_EQ(dc->timerText->text().substr(0, 3), "01:");
    Run(80.f);
    ASSERT_EQ(BoxesOf(b), 1);
    for (auto* box : Boxes()) {
        if (!box->product || box->product->boughtable != b) continue;
        // The drop points go on in turn across orders: the first order's two boxes took points 0
        // and 1, so the next order's box lands at index 2.
        EXPECT_NEAR(box->transform()->position().x, dc->deliveryPositions[2]->position().x, 0.05f);
    }
    // For one box the truck stands 2 + 0.2 x 1 = 2.2 s; the panel closes after that, so 4 s is
    // enough to see the queue finish.
    Run(4.f);
    EXPECT_FALSE(dc->DeliveryPanel->activeSelf()) << "the queue is done";
    EXPECT_TRUE(Saved()->boughtableIndices.empty());
}

// Each later order in the queue waits 20 s more than the one before it, counted from the moment
// the truck has left with the previous one: its countdown starts at its own full wait.
TEST_F(Delivery, EachLaterOrderCountsDownFromItsOwnWait) {
    auto* c = refs->ProductsManager->productsList[0].LicenseProducts.size() > 2
                  ? refs->ProductsManager->productsList[0].LicenseProducts[2]->boughtable
                  : a;
    Buy({{1, a}, {1, b}, {1, c}});
    EXPECT_EQ(dc->timerText->text(), "00:55");
    std::vector<std::string> starts;
    std::string last = dc->timerText->text();
    bool delivered = false;
    // The limit is 5000 frames of 0.05 s, or 250 s. The second and third countdowns begin after
    // waits of 55 and 75 s plus two short truck stops, so the loop normally ends well before it.
    for (int frame = 0; frame < 20 * 250 && starts.size() < 2; ++frame) {
        e().Step(0.05f);
        const std::string title = dc->titleText->text(), timer = dc->timerText->text();
        if (title == "DELIVERED!") delivered = true;
        // Three conditions pick out the start of a countdown: a delivery came before it, the title
        // has changed back, and the timer text has changed too. Without the last one, a leftover
        // "00:00" could be recorded as a start.
        if (delivered && title == "NEXT DELIVERY IN" && timer != last) {
            starts.push_back(timer);  // the first text of the next countdown
            delivered = false;
        }
        last = timer;
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"01:15", "01:35"}));
}

TEST_F(Delivery, TheTruckSetsOffWithItsTravelTimeLeftArrivesAtZeroAndStaysForTheBoxes) {
    dc->initialDeliveryTime = 12;
    eng::PathFollower* follower = dc->TruckController->truckSplineMove;
    int arrivals = 0;
    // The address of the local counter serves as the subscription key, and the same key removes
    // the handler at the end of the test.
    follower->onEnd.Subscribe(&arrivals, [&] { ++arrivals; });
    Buy({{3, a}});
    // The count falls in whole seconds, so after 6.5 s six ticks have passed and 12 - 6 = 6 s are
    // left. The seventh tick, within the next second, brings it to 5 and starts the truck.
    Run(6.5f);
    EXPECT_EQ(truckStarts, 0) << "not before 5 s are left";
    Run(1.f);
    EXPECT_EQ(truckStarts, 1);
    EXPECT_EQ(dc->timerText->text(), "00:05");
    ASSERT_TRUE(e().StepUntil([&] { return dc->titleText->text() == "DELIVERED!"; }, 200, 0.05f));
    EXPECT_EQ(dc->timerText->text(), "00:00");
    EXPECT_FLOAT_EQ(dc->BottomBtnsCanvasGroup->alpha, 0.75f) << "the instant buttons are dimmed while boxes drop";
    EXPECT_FALSE(dc->BottomBtnsCanvasGroup->interactable);
    Run(0.1f);
    EXPECT_EQ(arrivals, 1) << "the truck is at the store as the count ends";
    // It stands 2 + 0.2 x 3 s, then leaves.
    Run(2.4f);
    // 2.5 s have passed since the count ended, just short of the 2.6 s stop for three boxes. The
    // next 0.2 s crosses that limit, so the two checks bracket the departure.
    EXPECT_EQ(truckStarts, 1);
    Run(0.2f);
    // Driving away starts the same path follower again, which takes the counter from 1 to 2.
    EXPECT_EQ(truckStarts, 2);
    EXPECT_EQ(BoxesOf(a), 3);
    EXPECT_FLOAT_EQ(dc->BottomBtnsCanvasGroup->alpha, 1.f);
    EXPECT_TRUE(dc->BottomBtnsCanvasGroup->interactable);
    // The handler holds a reference to a local variable, so it must go before the test returns;
    // the follower lives longer than the counter.
    follower->onEnd.Unsubscribe(&arrivals);
}

TEST_F(Delivery, EveryDroppedBoxTellsTheTutorial) {
    GameConstants::isTutorial = true;
    int told = 0;
    // This event is static and outlives the scene, so the handler is removed before its local
    // counter goes out of scope. The expected 2 is one call per box, not one per order.
    DeliveryController::OnUseEnergyTutorialDone.Subscribe(&told, [&] { ++told; });
    dc->initialDeliveryTime = 1;
    Buy({{2, a}});
    Run(2.f);
    DeliveryController::OnUseEnergyTutorialDone.Unsubscribe(&told);
    EXPECT_EQ(told, 2);
}

// Fractions are cut off, not rounded: 59.9 s stays "00:59" and 75.5 s gives "01:15". Minutes are
// not folded into hours, so 6000 s reads "100:00" and the text grows by a digit.
TEST(DeliveryTimerText, WholeMinutesAndSecondsOfTwoDigitsAtLeast) {
    const std::pair<float, const char*> table[] = {{0, "00:00"},     {5, "00:05"},    {59.9f, "00:59"}, {60, "01:00"},
                                                   {75.5f, "01:15"}, {600, "10:00"}, {6000, "100:00"}};
    for (auto [t, text] : table) EXPECT_EQ(DeliveryController::FormatTime(t), text) << t;
}

TEST(DeliveryEnergyCost, FirstMinuteThenEachFurtherStartedMinute) {
    testsupport::GameplayGame game;
    game.Boot();
    DeliveryController* dc = ReferenceManager::Instance()->DeliveryController;
    // The price is 2 for each started minute, so the table sits on both sides of the minute
    // borders: 60 s costs 2 but 61 s costs 4. With no time left the price is 0.
    const std::pair<float, float> table[] = {{0, 0}, {1, 2}, {60, 2}, {61, 4}, {120, 4}, {121, 6}, {180, 6}, {181, 8}};
    for (auto [left, cost] : table) {
        dc->SetEnergyCost(left);
        EXPECT_EQ(dc->currentEnergyCost, cost) << left << " s left";
        EXPECT_EQ(dc->currentEnergyCostTxt->text(), std::to_string(static_cast<int>(cost)));
    }
}

TEST_F(Delivery, EnergyBuysTheDeliveryNowWithExactlyThePrice) {
    dc->initialDeliveryTime = 62;
    Buy({{1, a}});
    EXPECT_EQ(dc->currentEnergyCostTxt->text(), "4");
    Run(3.f);  // 59 s left: the price has fallen to 2
    EXPECT_EQ(dc->currentEnergyCostTxt->text(), "2");
    // Energy equal to the price is the border case: the purchase must go through and leave exactly
    // 0. The price follows the time left, so it is the 2 of 59 s that is charged, not the 4 shown
    // at the start.
    PrefsManager::setEnergy(2);
    dc->DeliverInstantly_OnEnergy();
    EXPECT_EQ(PrefsManager::energy(), 0);
    EXPECT_TRUE(dc->isDeliveryInstant);
    EXPECT_TRUE(dc->InstantDeliveryInd->activeSelf());
    EXPECT_FALSE(dc->BottomBtns->activeSelf());
    Run(2.5f);  // the next tick ends the countdown; the box shows 1 s later
    EXPECT_EQ(BoxesOf(a), 1);
}

TEST_F(Delivery, NotEnoughEnergyShowsTheRedHintAndChangesNothing) {
    Buy({{1, a}});
    Run(3.f);
    PrefsManager::setEnergy(1);
    // 52 s are left here, so the price is 2 against an energy of 1. Time left and truck starts are
    // noted first to show that the refused purchase touches neither.
    const float left = dc->remainingTime;
    const int starts = truckStarts;
    dc->DeliverInstantly_OnEnergy();
    HintCanvas* hint = UICanvases::Instance()->hintCanvas;
    ASSERT_NE(hint->hintText.Get(), nullptr);
    EXPECT_EQ(hint->hintText->text(), "Not enough energy!");
    const eng::ui::Color shown = hint->hintText->color;
    EXPECT_EQ(shown.r, hint->redTextColor.r);
    EXPECT_EQ(shown.g, hint->redTextColor.g);
    EXPECT_EQ(shown.b, hint->redTextColor.b);
    EXPECT_EQ(PrefsManager::energy(), 1);
    EXPECT_EQ(dc->remainingTime, left);
    EXPECT_FALSE(dc->isDeliveryInstant);
    EXPECT_EQ(truckStarts, starts);
    // Lets more time pass, because a delivery started by mistake would show its box only after the
    // next tick and a further second.
    Run(3.f);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Delivery, TheRecordKeepsAnOrderWithWhatRemainsUntilItsLastBoxExists) {
    dc->initialDeliveryTime = 2;
    Buy({{3, a}});
    Run(2.05f);  // the countdown has just ended: the boxes are handed over, none is made yet
    ASSERT_TRUE(Boxes().empty());
    // The pause is what makes the controller write its record. Resuming at once without a step
    // between leaves the hand-over exactly where it was.
    e().SetApplicationPause(true);
    e().SetApplicationPause(false);
    auto saved = Saved();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->boughtableBoxesQuantity, (std::vector<int>{3}));
    // The countdown is over but no box exists yet, so the order stays in the record with all three
    // boxes and a wait of 0. Dropping it already would lose the boxes if the app closed now.
    EXPECT_EQ(saved->boughtableDeliveryTimes, (std::vector<float>{0}));

    // Game time stopped (a pop-up): the handed-over boxes wait, and stay in the record.
    eng::Time::setTimeScale(0.f);
    Run(1.f);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Saved()->boughtableBoxesQuantity, (std::vector<int>{3}));
    eng::Time::setTimeScale(1.f);

    e().StepUntil([&] { return Boxes().size() == 1; }, 200);
    // The saved quantity falls as boxes are made: 3, then 2 once the first exists, and the order
    // disappears with the third. A box is therefore either in the world or in the record.
    EXPECT_EQ(Saved()->boughtableBoxesQuantity, (std::vector<int>{2}));
    e().StepUntil([&] { return Boxes().size() == 3; }, 200);
    EXPECT_TRUE(Saved()->boughtableBoxesQuantity.empty());
    EXPECT_EQ(BoxesOf(a), 3);
}

// A watched ad ends the countdown the frame after it closes; while it covers the app the pause
// it brings writes no delivery record and its return starts no catch-up.
TEST_F(Delivery, ARewardedAdEndsTheRunningCountdown) {
    auto* network = e().GetModule<eng::ads::LocalAdNetwork>();
    Buy({{1, a}});
    // A rewarded ad has to be loaded before it can show, so the test waits up to 200 steps for the
    // local network to be ready.
    ASSERT_TRUE(e().StepUntil([&] { return network->IsReady(eng::ads::Format::Rewarded); }, 200, 0.05f));
    // Keeps the file's text as it was, so that the comparison after the ad's pause would notice
    // any change, including a new clock time.
    const std::string before = game.ReadFile("DeliveryData.json");
    network->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    dc->ShowInstantDeliveryAd();
    ASSERT_TRUE(network->showing());
    EXPECT_TRUE(GameConstants::deliveryRewardedInProgress);
    EXPECT_TRUE(e().applicationPaused());
    EXPECT_EQ(game.ReadFile("DeliveryData.json"), before) << "no save at the ad's pause";
    e().StepUntil([&] { return !network->showing(); }, 200, 0.05f);
    EXPECT_FALSE(GameConstants::processingSavedDeliveries) << "no catch-up at the ad's return";
    e().Step(0.05f);  // the reward: the frame after the close
    EXPECT_TRUE(dc->isDeliveryInstant);
    EXPECT_FALSE(GameConstants::deliveryRewardedInProgress);
    Run(2.5f);
    EXPECT_EQ(BoxesOf(a), 1);
}

// A reward reported after its countdown ended (or for an earlier one) sends no truck and leaves
// the next order's countdown running.
TEST_F(Delivery, ARewardForAnEndedCountdownIsRefused) {
    dc->initialDeliveryTime = 2;
    dc->timeIncreaseFactor = 30;
    Buy({{1, a}, {1, b}});
    dc->ShowInstantDeliveryAd();  // nothing is loaded yet: no ad shows
    // 2 s of countdown and a stop of 2.2 s for one box pass before the second order starts, so it
    // has been running for a few seconds by now. Its wait is 2 + 30 = 32 s.
    Run(8.f);  // the first countdown ends, its box comes; the second counts down from 32 s
    ASSERT_TRUE(dc->IsCountingDown());
    // No ad was on screen, so the late reward is made by hand: the shown request is marked as a
    // delivery and the dispatcher is told that the ad was watched.
    AdRewardDispatcher::shownRequest.kind = RewardedAdType::Delivery;
    AdRewardDispatcher::RewardedAdWatched();
    Run(1.f);
    EXPECT_FALSE(dc->isDeliveryInstant);
    EXPECT_EQ(BoxesOf(a), 1);
    EXPECT_EQ(BoxesOf(b), 0);
    EXPECT_TRUE(game.Logged("came after its countdown ended"));
}

TEST_F(Delivery, AnAdThatCannotShowTellsThePlayerAndKeepsTheCountdown) {
    // Must be set before the ad is asked for, since the local network uses it for the coming
    // request.
    e().GetModule<eng::ads::LocalAdNetwork>()->SetNext(eng::ads::LocalAdNetwork::Next::NoFill);
    Buy({{1, a}});
    dc->ShowInstantDeliveryAd();
    EXPECT_EQ(e().GetModule<eng::Toast>()->Current(), AdsManager::kNoAdText);
    EXPECT_FALSE(GameConstants::instantDeliveryRewarded);
    Run(2.f);
    EXPECT_FALSE(dc->isDeliveryInstant);
    EXPECT_TRUE(dc->IsCountingDown());
}

TEST(DeliveryRecord, ADecorOrderIsSavedAsFurnitureAndDecorWithoutLicence) {
    testsupport::GameplayGame game;
    game.Boot();
    DeliveryController* dc = ReferenceManager::Instance()->DeliveryController;
    auto* go = game.engine().CreateObject("DecorTemplate");
    auto* decor = go->AddComponent<Decor>();
    decor->myIndexInDecorManager = 4;
    auto* line = go->AddComponent<Boughtable>();
    line->boughtableType = BoughtableType::decor;
    line->decor = decor;
    // Goes directly to the controller with a hand-made line, because this decor object is not part
    // of the store's catalogue. The 1 is the number of boxes.
    dc->StartDelivery({1, line});
    game.engine().StepSeconds(3.f, 0.05f);
    DeliveryData d;
    // Fills a record in memory without going through the file. Decor sets both flags, has -1 in
    // place of a licence number, and is found again by its index in the decor manager, here 4.
    dc->SetDeliverySaveData(d);
    EXPECT_EQ(d.isFurniture, (std::vector<bool>{true}));
    EXPECT_EQ(d.isDecor, (std::vector<bool>{true}));
    EXPECT_EQ(d.boughtableLicenseNos, (std::vector<int>{-1}));
    EXPECT_EQ(d.boughtableIndices, (std::vector<int>{4}));
    // One order with the default wait of 55 s, less the 3 s just run, leaves 52.
    EXPECT_NEAR(d.deliveryTime, 52.f, 0.01f);
    EXPECT_NEAR(d.boughtableDeliveryTimes[0], 52.f, 0.01f) << "the running countdown's time left";
}

TEST(DeliveryClockText, RoundTripsLosslesslyAndRejectsBadText) {
    const eng::LocalTime now = eng::LocalClock::SystemNow();
    const std::string text = eng::FormatLocalTime(now);
    const auto back = ParseDeliveryClockTime(text);
    // Seven decimals of a second are steps of 0.1 microseconds, so the text may lose less than the
    // allowed 1e-6 s.
    EXPECT_LT(std::abs(std::chrono::duration<double>(back - now.utc).count()), 1e-6);
    // The offset counts: 14:03 at +02:00 and 12:03 at +00:00 are the same moment, so a record
    // stays valid when the device changes its time zone.
    EXPECT_EQ(ParseDeliveryClockTime("2024-05-01T14:03:27.1234567+02:00"),
              ParseDeliveryClockTime("2024-05-01T12:03:27.1234567+00:00"));
    // Bad text gives the smallest time point instead of an exception. The cases are empty text,
    // plain words, a thirteenth month, and a time without its fraction and offset.
    for (const char* bad : {"", "yesterday", "2024-13-01T00:00:00.0000000+00:00", "2024-05-01T14:03:27"})
        EXPECT_EQ(ParseDeliveryClockTime(bad), DeliveryClock::time_point::min()) << bad;
}

TEST_F(Delivery, LeavingTheAppAndComingBackMidCountdownKeepsTheDelivery) {
    Buy({{1, a}});
    Run(20.f);
    const float left = dc->remainingTime;
    game.engine().SetApplicationFocus(false);
    game.engine().SetApplicationPause(true);
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->boughtableBoxesQuantity, std::vector<int>{1}) << "the order is on disk while the app is away";
    game.engine().SetApplicationPause(false);
    game.engine().SetApplicationFocus(true);
    // No frame is stepped while the app is away, so the countdown must come back with exactly the
    // same time left.
    EXPECT_EQ(dc->remainingTime, left);
    // 1200 steps of 0.05 s are 60 s, ample for the 35 s that remain and the second before the box
    // shows.
    ASSERT_TRUE(e().StepUntil([&] { return BoxesOf(a) == 1; }, 60 * 20, 0.05f));
    EXPECT_TRUE(Saved()->boughtableIndices.empty()) << "delivered, so no longer saved";
}

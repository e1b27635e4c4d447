// Saved deliveries and the catch-up after an absence: the orders whose waits passed arrive at
// once, the first pending one counts down from what it has left, a queue due as a whole comes
// in one instant truck run; the pause rule's guards; restores that overlap or cut a drop short.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/nav/PathFollower.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/Preferences.h"
#include "foundation/saves/DeliveryData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/delivery/DeliveryManager.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/delivery/TruckController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "progression/boughtable/Boughtable.h"
#include "scene/GameScenes.h"
#include "services/notifications/NotificationsManager.h"
#include "engine/services/LocalNotificationService.h"
#include "support/GameplayGame.h"

using namespace garmora;

namespace {

class DeliveryAway : public ::testing::Test {
protected:
    // Boots the gameplay scene; `restoring` lets the saved deliveries be restored (tutorial done,
    // a first order made).
    void Boot(bool restoring) {
        game.Open();
        if (restoring) {
            e().prefs().SetInt(GameConstants::isTutorialCompletedPref, 1);
            e().prefs().SetInt("FirstDeliveryOrdered", 1);
        }
        e().LoadScene(kGameplayScene);
        e().Step(1.f / 60.f);
        refs = ReferenceManager::Instance();
        dc = refs->DeliveryController;
        dm = refs->DeliveryManager;
        const auto& products = refs->ProductsManager->productsList.at(0).LicenseProducts;
        ASSERT_GE(products.size(), 3u);
        for (int i = 0; i < 3; ++i) lines[i] = products[i]->boughtable;
        dc->TruckController->truckSplineMove->onStart.Subscribe(this, [this] { ++truckStarts; });
    }
    eng::Engine& e() { return game.engine(); }
    eng::svc::LocalNotificationService& Platform() { return *e().GetModule<eng::svc::LocalNotificationService>(); }
    // Seconds until the scheduled delivery notification fires, or none.
    std::optional<long long> DeliveryDelay(const NotificationsManager& notes) {
        for (const auto& n : Platform().scheduled())
            if (n.id == notes.notifyDelivery.id)
                return std::chrono::duration_cast<std::chrono::seconds>(n.at.utc - e().localClock().Now().utc).count();
        return std::nullopt;
    }
    void Run(float seconds) { e().StepSeconds(seconds, 0.05f); }

    // Three orders of one box each, with the given waits, saved `absence` seconds ago.
    DeliveryData Record(std::vector<float> waits, double absence) {
        DeliveryData d;
        eng::LocalTime at = e().localClock().Now();
        at.utc -= std::chrono::duration_cast<eng::WallClock::duration>(std::chrono::duration<double>(absence));
        d.savedClockTimeString = eng::FormatLocalTime(at);
        for (std::size_t i = 0; i < waits.size(); ++i) {
            const Product* p = lines[i % 3]->product;
            d.boughtableIndices.push_back(p->indexInLicense);
            d.boughtableLicenseNos.push_back(p->licenseNum);
            d.boughtableBoxesQuantity.push_back(1);
            d.boughtableDeliveryCounts.push_back(static_cast<int>(i));
            d.isFurniture.push_back(false);
            d.isStorageFurniture.push_back(false);
            d.isDecor.push_back(false);
        }
        d.boughtableDeliveryTimes = std::move(waits);
        d.deliveryCount = 0;
        return d;
    }
    void CatchUp(const DeliveryData& d) {
        dm->deliveryDataForSaving = d;
        dc->StartSavedDeliveries(d.deliveryCount, d.boughtableIndices, d.boughtableLicenseNos, d.boughtableBoxesQuantity,
                                 d.boughtableDeliveryTimes, d.boughtableDeliveryCounts, d.isFurniture,
                                 d.isStorageFurniture, d.isDecor);
    }
    DeliveryData SavedNow() {
        DeliveryData d;
        dc->SetDeliverySaveData(d);
        return d;
    }
    std::optional<DeliveryData> OnDisk() {
        DeliveryData d;
        if (!eng::json::FromText(game.ReadFile("DeliveryData.json"), d)) return std::nullopt;
        return d;
    }
    int BoxesOf(const Boughtable* line) {
        int n = 0;
        for (auto* box : e().FindObjectsOfType<WearableBox>()) n += box->product && box->product->boughtable == line;
        return n;
    }
    int Boxes() { return static_cast<int>(e().FindObjectsOfType<WearableBox>().size()); }

    testsupport::GameplayGame game;
    ReferenceManager* refs = nullptr;
    DeliveryController* dc = nullptr;
    DeliveryManager* dm = nullptr;
    Boughtable* lines[3] = {};
    int truckStarts = 0;
};

}  // namespace

// Waits 30 (the countdown's time left), 75 and 95.
TEST_F(DeliveryAway, OrdersWhoseWaitsPassedArriveAndTheNextCountsDownWhatItHasLeft) {
    const struct {
        double absence;
        int delivered;            // orders dropped at once
        int counting;             // the order counting down
        float left;               // its time left
        std::vector<float> next;  // the waits the next save holds (a dropping order first, at 0)
    } cases[] = {
        {0, 0, 0, 30, {30, 75, 95}}, {29.9, 0, 0, 0.1f, {0.1f, 75, 95}}, {-3600, 0, 0, 30, {30, 75, 95}},
        {30, 1, 1, 75, {0, 75, 95}}, {40, 1, 1, 65, {0, 65, 95}},         {120, 2, 2, 80, {0, 0, 80}},
    };
    Boot(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.absence);
        dc->StopDeliveryRoutines();
        dc->ResetDeliveries(true);
        CatchUp(Record({30, 75, 95}, c.absence));
        EXPECT_EQ(dc->droppingOrders().size(), static_cast<std::size_t>(c.delivered));
        ASSERT_EQ(dc->queuedOrderedBoughtables.size(), static_cast<std::size_t>(3 - c.delivered));
        EXPECT_EQ(dc->queuedOrderedBoughtables.front().second, lines[c.counting]);
        EXPECT_EQ(dc->deliveryCount, c.counting) << "the position it was queued at";
        EXPECT_NEAR(dc->remainingTime, c.left, 1e-3);
        EXPECT_TRUE(dc->IsCountingDown());
        EXPECT_FALSE(GameConstants::processingSavedDeliveries);
        const DeliveryData next = SavedNow();
        ASSERT_EQ(next.boughtableDeliveryTimes.size(), c.next.size());
        for (std::size_t i = 0; i < c.next.size(); ++i) EXPECT_NEAR(next.boughtableDeliveryTimes[i], c.next[i], 1e-3);
        EXPECT_EQ(next.boughtableDeliveryCounts, (std::vector<int>{0, 1, 2}));
        // A later order is saved with the wait its countdown will have.
        EXPECT_EQ(dc->deliveryQueueCount, 3);
    }
    // The last case's boxes show up 1 s later (each case's restore withdrew the drops before it).
    Run(1.1f);
    EXPECT_EQ(BoxesOf(lines[0]), 1);
    EXPECT_EQ(BoxesOf(lines[1]), 1);
    EXPECT_EQ(BoxesOf(lines[2]), 0);
}

TEST_F(DeliveryAway, AWholeQueueDueComesInOneInstantTruckRunWithoutPanel) {
    Boot(false);
    for (double absence : {200.0, 1e9}) {
        SCOPED_TRACE(absence);
        truckStarts = 0;
        dc->ResetDeliveries(true);
        CatchUp(Record({30, 75, 95}, absence));
        EXPECT_TRUE(dc->IsDeliveringAll());
        EXPECT_EQ(truckStarts, 1) << "the truck drives in at once";
        EXPECT_TRUE(GameConstants::processingSavedDeliveries) << "a pause now keeps the file as it is";
        e().StepSeconds(0.95f, 0.05f);
        EXPECT_TRUE(dc->droppingOrders().empty());
        e().StepSeconds(0.1f, 0.05f);
        EXPECT_EQ(dc->droppingOrders().size(), 3u) << "all handed over together after 1 s";
        EXPECT_EQ(truckStarts, 2) << "and the truck leaves";
        EXPECT_TRUE(dc->queuedOrderedBoughtables.empty());
        EXPECT_FALSE(GameConstants::processingSavedDeliveries);
        EXPECT_FALSE(dc->DeliveryPanel->activeSelf());
        Run(1.05f);
        EXPECT_TRUE(dc->droppingOrders().empty());
    }
    EXPECT_EQ(BoxesOf(lines[0]) + BoxesOf(lines[1]) + BoxesOf(lines[2]), 6);
    EXPECT_TRUE(OnDisk()->boughtableIndices.empty()) << "the made boxes left the record";
}

TEST_F(DeliveryAway, AnUnreadableSaveTimeDeliversEverythingAndGoneTemplatesAreLeftOut) {
    Boot(false);
    DeliveryData d = Record({30, 75, 95}, 0);
    d.boughtableLicenseNos[1] = 99;  // a licence the catalogue no longer has
    CatchUp(d);
    EXPECT_EQ(dc->queuedOrderedBoughtables.size(), 2u);
    EXPECT_EQ(dc->queuedOrderedBoughtables[1].second, lines[2]);
    EXPECT_EQ(dc->boughtableDeliveryCounts, (std::vector<int>{0, 2})) << "the lists stay parallel";
    EXPECT_TRUE(game.Logged("names no known item (licence 99"));

    dc->StopDeliveryRoutines();
    dc->ResetDeliveries(true);
    d.savedClockTimeString = "yesterday";
    CatchUp(d);
    EXPECT_TRUE(dc->IsDeliveringAll());
}

TEST_F(DeliveryAway, ASaveWithUnequalListsIsMovedAsideAndNothingIsRestored) {
    Boot(true);
    game.Leave();
    DeliveryData d;
    d.boughtableIndices = {0, 1};
    d.boughtableLicenseNos = {0};
    game.WriteFile("DeliveryData.json", eng::json::ToText(d));
    game.Boot();
    game.engine().StepSeconds(1.1f, 0.05f);
    EXPECT_FALSE(GameConstants::processingSavedDeliveries);
    EXPECT_TRUE(ReferenceManager::Instance()->DeliveryController->queuedOrderedBoughtables.empty());
    EXPECT_FALSE(game.Exists("DeliveryData.json"));
    bool aside = false;
    for (const auto& f : std::filesystem::directory_iterator(game.dir()))
        aside |= f.path().filename().string().rfind("DeliveryData.json.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
    EXPECT_TRUE(game.Logged("its order lists have unequal lengths"));
}

// The pause rule does nothing while the tutorial runs, while a rewarded delivery ad shows or
// while a restore is under way; without a first order a resume does nothing either.
TEST_F(DeliveryAway, PauseAndResumeAreIgnoredUnderEachGuard) {
    const struct {
        const char* name;
        std::function<void(eng::Engine&)> set;
        const char* line;  // the diagnostic, when the pause rule gives one
    } cases[] = {
        {"no first order", [](eng::Engine& e) { e.prefs().DeleteKey("FirstDeliveryOrdered"); }, nullptr},
        {"tutorial", [](eng::Engine& e) { e.prefs().SetInt(GameConstants::isTutorialCompletedPref, 0); },
         "DeliveryManager : Save : RETURN : Tutorial"},
        {"rewarded ad", [](eng::Engine&) { GameConstants::deliveryRewardedInProgress = true; },
         "DeliveryManager : Save : RETURN : deliveryRewardedInProgress : True"},
        {"restoring", [](eng::Engine&) { GameConstants::processingSavedDeliveries = true; },
         "DeliveryManager : Save : RETURN : processingSavedDeliveries : True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        truckStarts = 0;
        std::filesystem::remove(game.File("DeliveryData.json"));
        Boot(true);
        NotificationsManager* notes = NotificationsManager::Instance();
        ASSERT_TRUE(notes);
        Run(1.1f);  // the start's restore found nothing
        refs->purchaseManager->ProcessPurchaseBoughtable({{1, lines[0]}});
        Run(5.f);
        const std::string before = game.ReadFile("DeliveryData.json");
        const float left = dc->remainingTime;
        c.set(e());
        const int cancels = Platform().cancelAllCount();
        e().SetApplicationPause(true);
        if (c.line) EXPECT_EQ(game.ReadFile("DeliveryData.json"), before) << "the pause saved nothing";
        if (c.line) EXPECT_FALSE(DeliveryDelay(*notes));
        e().SetApplicationPause(false);
        e().Step(0.05f);
        EXPECT_EQ(Platform().cancelAllCount(), cancels) << "the resume restored nothing";
        EXPECT_EQ(dc->remainingTime, left);
        EXPECT_EQ(dc->queuedOrderedBoughtables.size(), 1u);
        if (c.line) EXPECT_TRUE(game.Logged(c.line));
        GameConstants::deliveryRewardedInProgress = GameConstants::processingSavedDeliveries = false;
        game.Leave();
    }
}

TEST_F(DeliveryAway, APauseSavesAndSchedulesTheNotificationForTheWholeQueue) {
    Boot(true);
    NotificationsManager* notes = NotificationsManager::Instance();
    ASSERT_TRUE(notes);
    Run(1.1f);
    refs->purchaseManager->ProcessPurchaseBoughtable({{1, lines[0]}, {2, lines[1]}});
    Run(10.f);  // 45 s left of the first; the second waits 75
    e().SetApplicationPause(true);
    EXPECT_EQ(DeliveryDelay(*notes), 120);
    EXPECT_EQ(dm->totalOfflineDeliveriesTime, 120.f);
    const auto saved = OnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->boughtableDeliveryTimes, (std::vector<float>{45, 75}));
    EXPECT_EQ(saved->savedClockTimeString, eng::FormatLocalTime(e().localClock().Now()));

    // Away 60 s: the first order has arrived, the second has 75 - 15 s left (less the frame the
    // restore waited); the notification is withdrawn.
    e().localClock().Shift(60);
    e().SetApplicationPause(false);
    EXPECT_TRUE(GameConstants::processingSavedDeliveries);
    EXPECT_FALSE(DeliveryDelay(*notes));
    Run(0.05f);
    EXPECT_FALSE(GameConstants::processingSavedDeliveries);
    EXPECT_NEAR(dc->remainingTime, 59.95f, 1e-3);
    ASSERT_EQ(dc->queuedOrderedBoughtables.size(), 1u);
    EXPECT_EQ(dc->queuedOrderedBoughtables.front().second, lines[1]);
    Run(1.1f);
    EXPECT_EQ(BoxesOf(lines[0]), 1);
}

TEST(DeliveryNotificationDelay, WholeHoursMinutesAndSecondsOfTheWaits) {
    testsupport::GameplayGame game;
    game.Boot();
    DeliveryManager* dm = ReferenceManager::Instance()->DeliveryManager;
    const std::pair<float, eng::TimeSpan> table[] = {
        {3725.9f, {1, 2, 5}}, {59.99f, {0, 0, 59}}, {0, {0, 0, 0}}, {-5, {0, 0, 0}}, {NAN, {0, 0, 0}}, {90061, {25, 1, 1}},
    };
    for (const auto& [total, span] : table) EXPECT_EQ(dm->ConvertSecondsToTimeSpan(total), span) << total;
}

// A restore while an order's boxes drop: the boxes not yet made come from the saved record, once.
TEST_F(DeliveryAway, ARestoreMidDropDeliversTheBoxesNotYetMade) {
    Boot(true);
    Run(1.1f);
    dc->initialDeliveryTime = 2;
    refs->purchaseManager->ProcessPurchaseBoughtable({{3, lines[0]}});
    ASSERT_TRUE(e().StepUntil([&] { return Boxes() == 1; }, 200, 0.05f));  // the first box is made
    e().SetApplicationPause(true);
    EXPECT_EQ(OnDisk()->boughtableBoxesQuantity, std::vector<int>{2});
    e().SetApplicationPause(false);
    Run(4.f);
    EXPECT_EQ(BoxesOf(lines[0]), 3);
    EXPECT_TRUE(OnDisk()->boughtableIndices.empty());
}

// A resume while the start's restore still waits: one catch-up, one countdown.
TEST_F(DeliveryAway, TwoRestoresCatchUpOnce) {
    Boot(false);
    game.WriteFile("DeliveryData.json", eng::json::ToText(Record({30, 75, 95}, 40)));
    e().prefs().SetInt(GameConstants::isTutorialCompletedPref, 1);
    e().prefs().SetInt("FirstDeliveryOrdered", 1);
    dm->StartSavedDeliveries(1000);
    Run(0.5f);
    dm->StartSavedDeliveriesOnResume();
    EXPECT_TRUE(dm->restorePending());
    Run(2.f);
    EXPECT_EQ(BoxesOf(lines[0]), 1);
    EXPECT_EQ(BoxesOf(lines[1]), 0);
    EXPECT_EQ(dc->queuedOrderedBoughtables.size(), 2u);
    EXPECT_NEAR(dc->remainingTime, 75.f - 10.5f - 2.f, 1.01f);
}

// An order bought while the start's restore still waits joins the saved queue: the file holds
// both at once, the saved waits less the time already away, and the new order's wait counts
// from the purchase, behind orders still on their way or as a new queue when all were due.
TEST_F(DeliveryAway, AnOrderBoughtWhileTheRestoreWaitsJoinsTheSavedQueue) {
    const struct {
        double absence;
        std::vector<float> waitsOnDisk;  // right after the purchase
        std::vector<int> positionsOnDisk;
        std::size_t savedBoxesAtOnce;    // at the catch-up
        float newOrderLeft;              // its countdown, or 0 when it waits behind the queue
    } cases[] = {
        {40, {0, 65, 95, 115}, {0, 1, 2, 3}, 1, 0},
        {300, {0, 0, 0, 55}, {0, 1, 2, 0}, 3, 55 - 1},
    };
    Boot(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.absence);
        for (auto* box : e().FindObjectsOfType<WearableBox>()) e().Destroy(box->gameObject());
        e().Step(1.f / 60.f);
        game.WriteFile("DeliveryData.json", eng::json::ToText(Record({30, 75, 95}, c.absence)));
        dm->StartSavedDeliveries(1000);  // as the start does
        ASSERT_TRUE(dm->restorePending());
        refs->purchaseManager->ProcessPurchaseBoughtable({{1, lines[2]}});
        EXPECT_TRUE(dc->queuedOrderedBoughtables.empty()) << "it waits for the restore";
        EXPECT_TRUE(GameConstants::processingSavedDeliveries);
        const std::optional<DeliveryData> disk = OnDisk();
        ASSERT_TRUE(disk);
        ASSERT_EQ(disk->boughtableDeliveryTimes.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(disk->boughtableDeliveryTimes[i], c.waitsOnDisk[i], 0.1f) << i;
        EXPECT_EQ(disk->boughtableDeliveryCounts, c.positionsOnDisk);
        EXPECT_EQ(disk->boughtableIndices.back(), lines[2]->product->indexInLicense);

        Run(1.f);
        EXPECT_FALSE(dm->restorePending());
        EXPECT_EQ(dc->queuedOrderedBoughtables.size(), 4 - c.savedBoxesAtOnce);
        EXPECT_EQ(dc->queuedOrderedBoughtables.back().second, lines[2]);
        if (c.newOrderLeft > 0) EXPECT_NEAR(dc->remainingTime, c.newOrderLeft, 1.01f);
        Run(1.1f);
        EXPECT_EQ(Boxes(), static_cast<int>(c.savedBoxesAtOnce)) << "the saved orders due, each once";
    }
}

// An order bought while the truck brings a wholly due queue in one run is not part of the run:
// it counts down as a new queue once the run is over, and a save meanwhile holds both.
TEST_F(DeliveryAway, AnOrderBoughtDuringTheInstantRunCountsDownAfterIt) {
    Boot(false);
    dc->ResetDeliveries(true);
    CatchUp(Record({30, 75, 95}, 300));
    ASSERT_TRUE(dc->IsDeliveringAll());
    refs->purchaseManager->ProcessPurchaseBoughtable({{2, lines[1]}});
    const std::optional<DeliveryData> disk = OnDisk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->boughtableDeliveryTimes, (std::vector<float>{0, 0, 0, 55}));
    EXPECT_EQ(disk->boughtableBoxesQuantity, (std::vector<int>{1, 1, 1, 2}));
    EXPECT_FALSE(dc->DeliveryPanel->activeSelf()) << "no countdown during the run";

    Run(1.1f);
    EXPECT_FALSE(dc->IsDeliveringAll());
    ASSERT_EQ(dc->queuedOrderedBoughtables.size(), 1u);
    EXPECT_EQ(dc->queuedOrderedBoughtables[0].second, lines[1]);
    EXPECT_TRUE(dc->DeliveryPanel->activeSelf());
    EXPECT_NEAR(dc->remainingTime, 55.f, 1.01f);
    EXPECT_FALSE(GameConstants::processingSavedDeliveries);
    Run(1.1f);
    EXPECT_EQ(BoxesOf(lines[0]) + BoxesOf(lines[2]), 2);
    EXPECT_EQ(BoxesOf(lines[1]), 1) << "the saved order only; the new one is on its way";
}

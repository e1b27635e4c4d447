// Box stacking: whether the upgrade or its offer is there (tutorial, type and claim), the stack's
// capacity and refusal, its order, throwing with boxes stacked, the rewarded award (its keys,
// title and the time scale it gives back), a new day, and the countdown's text.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/boxes/BoxesStackRewInteractable.h"
#include "player_stock/boxes/BoxesStackRewardedManager.h"
#include "player_stock/boxes/BoxesStackTimer.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/platform/Toast.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// Fractions are dropped and not rounded: 59.99 reads 00:59, where rounding would give 01:00. Time
// below zero reads as 00:00.
TEST(StackTimer, TheCountdownReadsMinutesAndSecondsWithTwoDigitsEach) {
    EXPECT_EQ(StackTimerText(65.f), "01:05");
    EXPECT_EQ(StackTimerText(59.99f), "00:59");
    EXPECT_EQ(StackTimerText(600.f), "10:00");
    EXPECT_EQ(StackTimerText(-3.f), "00:00");
}

TEST(StackingTable, TheTableRefusesTooFewPositionsAndTheRealOneLoads) {
    // One position against a rewardedAdCapacity of 5: each stacked box needs a place of its own,
    // so the loader must refuse the table.
    const StackingLoad few = LoadStackingSettingsFromText(
        R"({"stackPositions": [{"position": [0, 0, 1]}], "capacities": {"rewardedAdCapacity": 5, "maxStackCapacity": 10,
        "capacityIncreaseStep": 2, "debugCapacity": 9}, "times": {"instPopTime": 0.25, "instStayTime": 1.5,
        "timerPopTime": 0.25, "initialActivationDelay": 1}})");
    ASSERT_FALSE(few.ok());
    EXPECT_NE(few.errors.front().find("fewer than rewardedAdCapacity 5"), std::string::npos) << few.errors.front();
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(StackingErrors().empty()) << StackingErrors().front();
}

// Reads the carry indicator and the hint from the text objects on the canvas, so the tests check
// what the player is shown and not just the counters behind it.
class BoxStack : public testsupport::StockPlay {
protected:
    BoxesStackManager* stack() { return refs->boxesStackManager; }
    BoxesStackRewardedManager* offer() { return refs->boxesStackRewManager; }
    std::string Indicator() { return stack()->totalPickedBoxesTxt->text(); }
    std::string Hint() { return UICanvases::Instance()->hintCanvas->hintText->text(); }
    // n boxes in a row across the shop floor, one metre apart.
    std::vector<Box*> Row(int n) {
        std::vector<Box*> out;
        for (int i = 0; i < n; ++i) out.push_back(MakeBox(ProductAt(0, i % 3), {-2.f + i * 1.f, 0.3f, 6.5f}));
        driver->Wait(1.0);
        return out;
    }
};

TEST_F(BoxStack, TheUpgradeOrItsOfferFollowsTheTutorialTheTypeAndItsClaim) {
    // In offerShown, 0 means no offer, 1 the daily one and 2 the lifetime one.
    struct Case {
        int tutorial, type, claimed;
        bool active;
        int offerShown;
    };
    const Case cases[] = {
        {0, 2, 1, false, 0},                                          // before the tutorial's end: nothing
        {1, 0, 0, false, 0}, {1, 0, 1, false, 0},                     // no stacking, no offer
        {1, 1, 0, false, 1}, {1, 1, 1, true, 0},                      // daily
        {1, 2, 0, false, 2}, {1, 2, 1, true, 0},                      // lifetime
        {1, 3, 0, false, 0}, {1, 3, 1, false, 0},                     // any other type: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tutorial " << c.tutorial << " type " << c.type << " claimed " << c.claimed);
        // The flag is static, so a case that turned stacking on would otherwise carry over into
        // the next.
        BoxesStackManager::isStackingActive = false;
        PrefsManager::setTutorialCompleted(c.tutorial);
        PrefsManager::setBoxesStackType(c.type);
        // The same value goes into both claims, so the type alone decides which of them counts.
        PrefsManager::setBoxesStackClaimedForDay(c.claimed);
        PrefsManager::setBoxesStackClaimedForLifeTime(c.claimed);
        // Works out the state again from the saved values just set: a claimed type 1 or 2 turns
        // stacking on, an unclaimed one shows its offer.
        offer()->Activate3DInteractable();
        EXPECT_EQ(BoxesStackManager::isStackingActive, c.active);
        EXPECT_EQ(offer()->OfferShown(), c.offerShown);
        // Five is the number on the stack. With the box in the hands that makes the six of the
        // indicator.
        if (c.active) EXPECT_EQ(stack()->stackCapacity, 5);
    }
}

TEST_F(BoxStack, SixBoxesRideAlongAndASeventhIsRefused) {
    std::vector<Box*> boxes = Row(7);
    stack()->AwardBoxesStackingReward(false);
    // The indicator counts the box in the hands as well, so it reads 1/6 while the stack is still
    // empty.
    Pick(boxes[0]);
    EXPECT_EQ(Indicator(), "1/6");
    // Each further pick sends the box in the hands to the stack and takes its place. After six
    // picks five are stacked and boxes[5] is carried.
    for (int i = 1; i < 6; ++i) Pick(boxes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Indicator(), "6/6");
    EXPECT_EQ(stack()->currentlyStacked, 5);
    EXPECT_FALSE(boxes[1]->boxInteractable->isBoxPicked) << "on the stack, not in the hands";
    EXPECT_TRUE(boxes[5]->boxInteractable->isBoxPicked);

    const eng::Vec3 at = boxes[6]->transform()->position();
    // Taking at.y away again puts the standing point at height 0, 1.6 back along z, while the aim
    // stays on the box itself.
    AimFrom(at + eng::Vec3{0.f, 0.f, -1.6f} - eng::Vec3{0.f, at.y, 0.f}, at);
    EXPECT_EQ(Hint(), "Boxes carrying limit reached.");
    EXPECT_TRUE(stack()->warnInstGO->activeSelf()) << "the banner shows it too";
    EXPECT_EQ(stack()->warnInstTxt->text(), "Boxes carrying limit reached.");
    // Called directly, so the refusal must hold in the pick itself and not just in the aiming that
    // showed the hint.
    boxes[6]->boxInteractable->OnPicked();
    EXPECT_FALSE(boxes[6]->boxInteractable->isBoxPicked);
    EXPECT_EQ(Indicator(), "6/6");
}

TEST_F(BoxStack, TheNewestStackedBoxComesForwardFirstAndTheOthersMoveUp) {
    std::vector<Box*> b = Row(4);
    stack()->AwardBoxesStackingReward(false);
    for (Box* box : b) Pick(box);  // A, B and C go onto the stack in turn; D is in the hands
    // Index 0 is the newest. Picking B stacks [A], picking C gives [B, A] and picking D gives [C,
    // B, A].
    ASSERT_EQ(stack()->stackedBoxInteractables.size(), 3u);
    EXPECT_EQ(stack()->stackedBoxInteractables[0].Get(), b[2]->boxInteractable);
    EXPECT_EQ(stack()->stackedBoxInteractables[2].Get(), b[0]->boxInteractable);
    // A box sits at the stack position with its own index, so each new arrival shifts the others
    // back by one.
    for (std::size_t i = 0; i < 3; ++i) {
        const eng::Transform* t = stack()->stackedBoxInteractables[i]->transform();
        EXPECT_LT(glm::distance(t->localPosition(), stack()->stackPositions[i]->localPosition()), 1e-4f) << i;
    }
    ASSERT_TRUE(driver->Click("Throw"));  // D leaves the hands; C comes forward
    EXPECT_TRUE(b[2]->boxInteractable->isBoxPicked);
    ASSERT_EQ(stack()->stackedBoxInteractables.size(), 2u);
    EXPECT_EQ(stack()->stackedBoxInteractables[0].Get(), b[1]->boxInteractable);
    EXPECT_EQ(stack()->stackedBoxInteractables[1].Get(), b[0]->boxInteractable);
    // The 0.05 is a margin past the end of the move, so B is compared at rest and not on its way
    // from position 1 to position 0.
    driver->Wait(BoxesStackManager::kStackMoveSeconds + 0.05);
    EXPECT_LT(glm::distance(b[1]->transform()->localPosition(), stack()->stackPositions[0]->localPosition()), 1e-4f)
        << "moved up one place in 0.25 s";
}

TEST_F(BoxStack, ThrowingWithThreeStackedBringsTheNewestIntoTheHands) {
    std::vector<Box*> b = Row(4);
    stack()->AwardBoxesStackingReward(false);
    for (Box* box : b) Pick(box);
    ASSERT_EQ(Indicator(), "4/6");
    ASSERT_TRUE(driver->Click("Throw"));
    // The hand-over happens within the click, so the carried box is already C here. The count is
    // read a little later and drops by the one box thrown.
    EXPECT_EQ(player()->carriedBox, b[2]->boxInteractable);
    driver->Wait(0.6);
    EXPECT_EQ(Indicator(), "3/6");
}

TEST_F(BoxStack, TheLifetimeAdUnlocksForGoodAndItsPanelGivesBackTheTimeScaleItFound) {
    auto* network = e().GetModule<eng::ads::LocalAdNetwork>();
    // A rewarded ad takes a while to load. Without this wait the offer could find none ready and
    // grant nothing.
    ASSERT_TRUE(e().StepUntil([&] { return network->IsReady(eng::ads::Format::Rewarded); }, 600));
    PrefsManager::setBoxesStackType(2);
    // A value other than 1, so that giving back the scale found can be told from a plain reset to
    // 1.
    eng::Time::setTimeScale(0.5f);
    network->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    offer()->boxesStackInteractable->GetComponent<BoxesStackRewInteractable>()->OnInteracted();
    // Starting the ad notes which reward it is for, so that the dispatcher can tell this award
    // from other rewarded ads.
    EXPECT_EQ(AdRewardDispatcher::RewardAdType, RewardedAdType::BoxesStack);
    // Waits in real time, since game time runs at half speed here and stands still once the panel
    // is up.
    driver->WaitReal(network->settings.adSeconds + 0.1);
    EXPECT_TRUE(BoxesStackManager::isStackingActive);
    // Type 2 sets the lifetime claim and must leave the daily one at 0, or a new day would matter
    // to an upgrade kept for good.
    EXPECT_EQ(PrefsManager::boxesStackClaimedForLifeTime(), 1);
    EXPECT_EQ(PrefsManager::boxesStackClaimedForDay(), 0);
    EXPECT_EQ(eng::Time::timeScale(), 0.f) << "time stops under the panel";
    EXPECT_EQ(stack()->stackAwardTitleTxt->text(), "LifeTime!");
    EXPECT_EQ(stack()->stackAwardInstTxt->text(), "Carry More Boxes for LifeTime!");
    ASSERT_TRUE(driver->Click("OK"));
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    driver->WaitReal(0.5);
    EXPECT_FALSE(stack()->IsAwardShowing());
    // The time scale is global, so it goes back to 1 for later tests.
    eng::Time::setTimeScale(1.f);
}

TEST_F(BoxStack, WithNoAdReadyTheOfferSaysSoAndNothingChanges) {
    PrefsManager::setBoxesStackType(1);
    e().GetModule<eng::ads::LocalAdNetwork>()->SetNext(eng::ads::LocalAdNetwork::Next::NoFill);
    offer()->boxesStackInteractable->GetComponent<BoxesStackRewInteractable>()->OnInteracted();
    EXPECT_EQ(e().GetModule<eng::Toast>()->Current(), AdsManager::kNoAdText);
    // Two more frames, so that a reward granted late would still be noticed.
    driver->Frames(2);
    EXPECT_FALSE(BoxesStackManager::isStackingActive);
}

TEST_F(BoxStack, ANewDayLocksTheDailyUpgradeAndTheStackedBoxesStillComeForward) {
    std::vector<Box*> b = Row(2);
    PrefsManager::setTutorialCompleted(1);
    PrefsManager::setBoxesStackType(1);
    PrefsManager::setBoxesStackClaimedForDay(1);
    // Turns stacking on through the saved daily claim and not through an award, which is the state
    // the reset has to undo.
    offer()->Activate3DInteractable();
    ASSERT_TRUE(BoxesStackManager::isStackingActive);
    Pick(b[0]);
    Pick(b[1]);
    // The reset clears the claim and the active flag while b[0] is still on the stack. Bringing a
    // stacked box forward must therefore not depend on the flag, or b[0] could not be reached any
    // more.
    stack()->ResetDailyStackingStatus();
    EXPECT_FALSE(BoxesStackManager::isStackingActive);
    EXPECT_EQ(PrefsManager::boxesStackClaimedForDay(), 0);
    EXPECT_EQ(offer()->OfferShown(), 1) << "the daily offer stands again";
    ASSERT_TRUE(driver->Click("Throw"));
    EXPECT_EQ(player()->carriedBox, b[0]->boxInteractable);
    EXPECT_TRUE(stack()->stackedBoxInteractables.empty());
}

}  // namespace
}  // namespace garmora

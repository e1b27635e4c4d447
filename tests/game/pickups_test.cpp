// The free cash and energy pickups: when they stand in the store (tutorial, remote switch,
// debug), using one asks for one rewarded ad from the 3D pickup and the watched ad pays 50 cash
// or 10 energy, and with a box in the hands a pickup offers nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "progression/gifts/GiftsScene.h"
#include "progression/pickups/EconomyRewardsManager.h"
#include "progression/pickups/PickupsScene.h"
#include "progression/pickups/RewardedCashInteractable.h"
#include "progression/pickups/RewardedEnergyInteractable.h"
#include "progression/tutorial/TutorialController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// Follows a pickup along the player's own route: stored preferences decide whether
// Activate3DEconomyRewards stands it up, aiming brings its hint, the Use button asks the local ad
// network for a showing, and the watched ad is paid into the stored cash and energy. The engine,
// driver and references come from the StockPlay base. Preferences, ad counts and balances live on
// through a case, so amounts and showings are compared with values read just before the press. A
// changed preference takes effect in these cases through a new activation call.
class Pickups : public testsupport::StockPlay {
protected:
    EconomyRewardsManager& m() { return *refs->economyRewardsManager; }
    bool Shown() { return PickupsState()["shown"]; }
    std::string Hint() { return UICanvases::Instance()->hintCanvas->hintText->text(); }
    // Turns on only the remote switch. The tutorial must already count as completed, because
    // without that the activation shows nothing.
    void Show() {
        PrefsManager::setIs3DCashEnergyON(1);
        m().Activate3DEconomyRewards();
        driver->Frames(2);
    }
    // Stands in front of the pickup, looking at its top.
    void AimAt(const char* name) {
        eng::Transform* t = e().Find(name)->transform();
        const eng::Vec3 at = t->position();
        // Stands 1.4 units out on the side the pickup faces and looks at a point 0.9 above its
        // origin.
        AimFrom(at + t->forward() * 1.4f, at + eng::Vec3{0.f, 0.9f, 0.f});
    }
    // Counts the recorded design events with exactly this name, so a doubled report shows as 2.
    int Designs(const std::string& name) {
        const auto& r = eng::svc::LocalAnalytics::Instance()->records();
        return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const eng::svc::AnalyticsRecord& a) {
            return a.kind == "design" && a.name == name;
        }));
    }
};

TEST_F(Pickups, TheyStandOnlyAfterTheTutorialWithTheSwitchOnOrInDebug) {
    struct Case {
        int tutorial, remote;
        bool debug, shown;
    };
    // The rows run on one game without a reset, so the activation must also take pickups down: the
    // fifth row shows them and the sixth, with a remote value of 2, has to hide them again.
    const Case cases[] = {
        {0, 1, false, false}, {0, 1, true, false},  // the tutorial first, whatever the switches
        {1, 0, false, false}, {1, 0, true, true},   // switch off: only in debug
        {1, 1, false, true},  {1, 2, false, false},  // on is 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tutorial " << c.tutorial << " remote " << c.remote << " debug " << c.debug);
        PrefsManager::setTutorialCompleted(c.tutorial);
        PrefsManager::setIs3DCashEnergyON(c.remote);
        m().isDebug = c.debug;
        m().Activate3DEconomyRewards();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Pickups, TheTutorialsEndBringsThePickupsAndTheGiftBoxes) {
    // Boots again with the tutorial unfinished. The references and the driver belonged to the
    // earlier boot, so both are fetched anew before anything uses them.
    game.BootWithPrefs({{"TutorialCompleted", 0}, {"is3DCashEnergy", 1}});
    refs = ReferenceManager::Instance();
    driver = std::make_unique<eng::PlayDriver>(game.engine());
    driver->Frames(2);
    ASSERT_FALSE(Shown());
    ASSERT_EQ(GiftsState()["active"], false);
    refs->TutorialController->OnTutorialComplete(false);
    driver->Frames(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(GiftsState()["state"], "waiting");
}

TEST_F(Pickups, UsingOneAsksOneAdFromThePickupAndTheAdPaysItsAmount) {
    struct Case {
        const char* pickup;
        const char* hint;
        RewardedAdType kind;
        const char* event;
    };
    const Case cases[] = {
        {"RewardedCash", "Interact to earn FREE CASH.", RewardedAdType::Cash, "Rewarded_Cash_3D"},
        {"RewardedEnergy", "Interact to earn FREE ENERGY.", RewardedAdType::Energy, "Rewarded_Energy_3D"},
    };
    Show();
    auto* network = e().GetModule<eng::ads::LocalAdNetwork>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickup);
        // Each round needs an ad that is ready before Use is pressed, including the second one,
        // which follows a showing.
        ASSERT_TRUE(e().StepUntil([&] { return network->IsReady(eng::ads::Format::Rewarded); }, 600));
        network->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
        AimAt(c.pickup);
        EXPECT_EQ(Hint(), c.hint);
        // Balances are read before the press and cash is compared in whole cents, so 50 is exactly
        // 5000 with no rounding of fractions.
        const long long cash = eng::ToCents(PrefsManager::playerCash());
        const int energy = PrefsManager::energy();
        const int shows = network->shows;
        ASSERT_TRUE(driver->Click("Use"));
        EXPECT_EQ(network->shows, shows + 1);
        EXPECT_EQ(AdRewardDispatcher::RewardAdType, c.kind);
        EXPECT_TRUE(c.kind == RewardedAdType::Cash ? AdRewardDispatcher::cash3D : AdRewardDispatcher::energy3D);
        // The ad runs on real time, so the wait is its length plus a small margin; the frames
        // after it let the reward arrive.
        driver->WaitReal(network->settings.adSeconds + 0.1);
        driver->Frames(3);
        const bool isCash = c.kind == RewardedAdType::Cash;
        // Both balances are checked in each round, so an ad that paid the wrong currency, or both,
        // would fail.
        EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()) - cash, isCash ? 5000 : 0);
        EXPECT_EQ(PrefsManager::energy() - energy, isCash ? 0 : 10);
        EXPECT_EQ(Designs(c.event), 1);
        AimFrom({0.f, 0.f, 5.f}, {0.f, 1.f, 8.f});  // look away, so the next aim is a new target
    }
}

TEST_F(Pickups, WithABoxInTheHandsAPickupOffersNothing) {
    Show();
    Box* box = MakeBox(ProductAt(0, 0), {-1.f, 0.3f, 6.5f});
    Pick(box);
    ASSERT_TRUE(player()->isCarryingBox);
    // Puts away whatever hint picking up the box left behind, before the pickup is aimed at.
    UICanvases::Instance()->HideHint();
    driver->Frames(2);
    auto* network = e().GetModule<eng::ads::LocalAdNetwork>();
    const int shows = network->shows;
    AimAt("RewardedCash");
    EXPECT_NE(Hint(), "Interact to earn FREE CASH.");
    // The click's result is left unchecked: a missing button and a press without effect are
    // equally fine, as long as no ad is shown and the box stays in the hands.
    driver->Click("Use");
    driver->Frames(2);
    EXPECT_EQ(network->shows, shows);
    EXPECT_TRUE(player()->isCarryingBox);
}

}  // namespace
}  // namespace garmora

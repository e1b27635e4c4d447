/*
 * Drives the level-up pop-up from opening to close. ShowPanelOnLevelUp swaps the HUD for the
 * pop-up, and BuildPanelContent then fills either the reward panel or, with the remote switch off,
 * the unlock panel. Taking the reward, plain or doubled by an ad, fills the unlock panel through
 * InitLevelUpPanel and then plays the switch between the two panels. The flag rewardTaken guards
 * the routes out of the reward panel, and pendingCash_ and pendingEnergy_ hold a doubled reward
 * until it is paid. The shop level must be stored before opening, since rewards, rows and reports
 * are computed from it.
 */
#include "progression/level/LevelUpCanvas.h"

#include "progression/store/TakeToShopController.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/expansions/ExpansionPopUpCanvas.h"
#include "progression/expansions/StorageExpansionCard.h"
#include "progression/expansions/StorageExpansionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "progression/level/LevelUpCards.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "services/analytics/JsonEventsAnalytics.h"
#include "services/notifications/NotificationsManager.h"

namespace garmora {

namespace tw = eng::tween;

namespace {

// Seconds, except kGrowTo, which is a scale. From the start of the switch the unlock panel is at
// rest after 0.1 + 0.35 + 0.3 + 0.35 + 0.1 = 1.2 s, just before kScrollDelay (1.25 s) starts the
// list scrolling. Lengthen one of these and the scroll begins while the panel is still moving.
constexpr float kGrowTo = 1.2f, kPopOut = 0.1f, kShrink = 0.35f, kShowPanelDelay = 0.3f, kSettle = 0.1f;
constexpr float kScrollDelay = 1.25f, kScrollTime = 1.f, kCashGrantWait = 0.5f;

UICanvases* Canvases() { return UICanvases::Current(); }

void SetShown(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Where a level occurs first in a level list; -1 when it does not.
int FirstIndex(const std::vector<int>& levels, int level) {
    // The first match wins, so a level entered twice yields one item: in {3, 5, 5} level 5 gives
    // index 1 and the entry at index 2 is not reached.
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it == levels.end() ? -1 : static_cast<int>(it - levels.begin());
}

// Reads the list that runs parallel to a level list. An index past its end gives 0, so a shorter
// item list does not read out of bounds.
int ItemAt(const std::vector<int>& items, int index) {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : 0;
}

// Each part of a doubled reward is reported as its own source, named by the ad's kind.
void ReportDoubledReward() {
    GameEventsAnalytics::Report_CurrencySource("RewardedVideo", RewardedAdTypeName(AdRewardDispatcher::RewardAdType),
                                               "DoubleLevelUpReward", "Bundle");
}

void SetText(eng::ui::Text* text, const std::string& s) {
    if (text) text->setText(s);
}

}  // namespace

// ---- reward values

namespace {
// The reward rule of a remote reward set: first value, step per level and cap, for cash and energy.
struct RewardRule {
    int cashFirst, cashStep, cashCap, energyFirst, energyStep, energyCap;
};
RewardRule RuleOf(int rewardSet) {
    if (rewardSet == 1) return {50, 5, 75, 1, 1, 5};
    return {50, 50, 250, 2, 2, 10};  // any other value, 0 on a first run
}
// Level 2 earns the first value, as it is the first level reached by levelling up from 1. With
// {50, 50, 250}, level 4 gives 50 + 50 * 2 = 150, level 6 reaches 250 and level 7 is cut from 300
// to 250. Levels below 2 can go negative and are raised to 0.
int Reward(int first, int step, int cap, int level) { return std::clamp(first + step * (level - 2), 0, cap); }
}  // namespace

// Works from its arguments alone, without the panel's fields. InitRewardPanel gets the same
// numbers through the fields SetRewardValues fills from the same rule, so a change to RuleOf
// reaches both.
int LevelUpCanvas::CashReward(int level, int rewardSet) {
    const RewardRule r = RuleOf(rewardSet);
    return Reward(r.cashFirst, r.cashStep, r.cashCap, level);
}

int LevelUpCanvas::EnergyReward(int level, int rewardSet) {
    const RewardRule r = RuleOf(rewardSet);
    return Reward(r.energyFirst, r.energyStep, r.energyCap, level);
}

std::string LevelUpCanvas::TwoDigits(int level) { return (level < 10 ? "0" : "") + std::to_string(level); }

// Also false while a parent object is inactive, even if this object's own flag is on.
bool LevelUpCanvas::IsOpen() const { return gameObject()->activeInHierarchy(); }

// ---- opening

// The picture of store or storage expansion n's card, for the level-up card that offers it.
std::string LevelUpCanvas::ExpansionPicture(const MainCard* card, int n) const {
    ReferenceManager* refs = ReferenceManager::Instance();
    // Expansion numbers start at 1 and the card lists at 0. For n = 0 this wraps to a huge index,
    // but the n < 1 test below returns before it is used.
    const auto i = static_cast<std::size_t>(n - 1);
    if (!refs || n < 1) return {};
    // The card pointer tells which of the two managers to ask. A number past the end of that
    // manager's list falls through to an empty string, which ShowCard takes as "keep the present
    // picture".
    if (card == mainCard_Expansion && refs->expansionManager && i < refs->expansionManager->expansionCards.size())
        return refs->expansionManager->expansionCards[i]->picture;
    if (card == mainCard_StorageExpansion && refs->storageExpansionManager &&
        i < refs->storageExpansionManager->expansionCards.size())
        return refs->storageExpansionManager->expansionCards[i]->picture;
    return {};
}

void LevelUpCanvas::ShowPanelOnLevelUp() {
    ++panelOpenings;
    UICanvases* canvases = Canvases();
    // An expansion pop-up open at the level-up closes unbought.
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->expansionManager)
        if (ExpansionPopUpCanvas* popUp = refs->expansionManager->expansionPopUpCanvas; popUp && popUp->IsOpen())
            popUp->SetPanels();
    if (canvases) {
        // OnKeepPlayingClicked undoes these two calls with the same popUpCanvases list, so a
        // change to one side needs the matching change on the other.
        canvases->SetCanvases(false, popUpCanvases);
        canvases->SetEconomyCanvases(false);
    }
    // Read before NewCanvasState below opens the canvas. On a first opening OnEnable builds the
    // content; when the pop-up is already open OnEnable does not run again, so the block below
    // must build it.
    const bool reopened = IsOpen();
    const bool rewardOn = BackendCall::isShowLvlUpRewardPanel;
    // The canvas has to scale the panel that is about to be visible, so this follows the same
    // switch as the two SetShown calls.
    if (uiCanvas) uiCanvas->scalingPanel = rewardOn ? rewardPanel : levelUpPanel;
    SetShown(levelUpPanel, !rewardOn);
    SetShown(rewardPanel, rewardOn);
    if (reopened) {
        // Already open (a level-up during the last one's wait): the content is built afresh for
        // the new level; a doubled reward still counting is paid first, in full.
        PayPendingCountUps();
        // Drops a delayed ShowPanel or ScrollDownAndBack left from the previous level, which would
        // otherwise act on the new content, for instance by showing the unlock panel over the new
        // reward panel.
        CancelInvoke();
        DestroyRows();
        BuildPanelContent();
    }
    if (canvases && uiCanvas) canvases->NewCanvasState(uiCanvas, true, true, false);
    if (rewardOn)
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->Send_DesignEvent("RewardPanelShown_ShopLevel_" + std::to_string(PrefsManager::shopLevel()));
    if (canvases && canvases->topBarCanvas) canvases->topBarCanvas->SetActive(true);
    if (onLevelUpShow.Count() > 0) onLevelUpShow.Invoke();
}

void LevelUpCanvas::OnEnable() { BuildPanelContent(); }

void LevelUpCanvas::OnDisable() {
    PayPendingCountUps();
    DestroyRows();
}

void LevelUpCanvas::BuildPanelContent() {
    // Comes first because InitRewardPanel computes from the fields set here.
    SetRewardValues();
    rewardTaken = false;
    doubled = false;
    if (BackendCall::isShowLvlUpRewardPanel) {
        InitRewardPanel();
    } else {
        // Also makes a late OnDoubleRewardClaimed grant nothing.
        rewardTaken = true;  // nothing to grant without the reward panel
        InitLevelUpPanel();
    }
}

void LevelUpCanvas::SetRewardValues() {
    // Reread at each build, so a newly fetched reward set counts from the next opening, and the
    // defaults in the class are overwritten before they are used.
    const RewardRule r = RuleOf(PrefsManager::levelUpRewardFetchedValue());
    firstCashRewardValue = r.cashFirst;
    cashIncrementValue = r.cashStep;
    maxCashRew = r.cashCap;
    firstEnergyRewardValue = r.energyFirst;
    energyIncrementValue = r.energyStep;
    maxEnergyRew = r.energyCap;
}

void LevelUpCanvas::InitRewardPanel() {
    // The previous opening may have left both buttons disabled and No Thanks hidden, so they are
    // restored each time.
    if (reward2xBttn) reward2xBttn->interactable = true;
    if (missRewardBttn) {
        missRewardBttn->gameObject()->SetActive(true);
        missRewardBttn->interactable = true;
    }
    const int level = PrefsManager::shopLevel();
    // With the default rule, level 4 shows "+150" cash and "+6" energy (2 + 2 * 2). These single
    // amounts are kept as the base for doubling.
    currentCashRewValue = Reward(firstCashRewardValue, cashIncrementValue, maxCashRew, level);
    currentEnergyRewValue = Reward(firstEnergyRewardValue, energyIncrementValue, maxEnergyRew, level);
    SetText(cashRewText, "+" + std::to_string(currentCashRewValue));
    SetText(energyRewText, "+" + std::to_string(currentEnergyRewValue));
    SetText(levelNumText, TwoDigits(level));
}

// ---- the reward

void LevelUpCanvas::OnMissRewardClicked() {
    if (rewardTaken) return;  // one reward per opening: a second tap during the switch grants nothing
    // Set before anything is granted, so a second tap or an ad reward arriving later finds the
    // reward gone.
    rewardTaken = true;
    if (reward2xBttn) reward2xBttn->interactable = false;
    if (missRewardBttn) missRewardBttn->interactable = false;
    GrantCash(currentCashRewValue, false);
    GrantEnergy(currentEnergyRewValue, false);
    // Fills the unlock panel while it is still hidden; the animation that reveals it comes after.
    InitLevelUpPanel();
    SwitchToUnlockPanel();
}

void LevelUpCanvas::OnDoubleRewardClicked() {
    if (rewardTaken) return;
    if (!AdsManager::Instance()) return;  // no ad service: the panel stays, No Thanks still takes the reward
    // The grant comes back through the dispatcher's OnDoubleRewardClaimed; with no ad, nothing.
    AdRewardDispatcher::AskFor(RewardedAdType::LevelUpDoubleReward);
}

void LevelUpCanvas::OnDoubleRewardClaimed() {
    // An ad can end after No Thanks was tapped or the pop-up was closed, so the state is checked
    // again here and not just at the click.
    if (rewardTaken || !IsOpen()) {
        GM_WARN("level-up: a doubled reward came after this level-up's reward was taken; nothing granted");
        return;
    }
    rewardTaken = true;
    doubled = true;
    if (missRewardBttn) missRewardBttn->gameObject()->SetActive(false);
    if (reward2xBttn) reward2xBttn->interactable = false;
    // The full doubled amounts are held in members, not just in the coroutines, so
    // PayPendingCountUps can still pay them when a count is cut short. At level 4 with the default
    // rule that is 300 cash and 12 energy.
    pendingCash_ = 2 * currentCashRewValue;
    pendingEnergy_ = 2 * currentEnergyRewValue;
    // Both counts run side by side, but the cash one alone moves on to the unlock panel.
    StartCoroutine(CountUp(true, currentCashRewValue, pendingCash_));
    StartCoroutine(CountUp(false, currentEnergyRewValue, pendingEnergy_));
}

// Counts the number up on screen and pays when it arrives; the money is not added step by step. An
// interrupted count has therefore paid nothing yet, and PayPendingCountUps can pay the whole sum.
eng::Routine LevelUpCanvas::CountUp(bool cash, int start, int target) {
    eng::ui::Text* text = cash ? cashRewText : energyRewText;
    // Ten times the distance per second, so a count takes about a tenth of a second whatever its
    // size. From 50 to 100 the rate is 500 per second.
    const float rate = 10.f * static_cast<float>(target - start);  // per second, fixed at the start
    int shown = start;
    while (true) {
        co_await eng::NextFrame{};
        if (shown >= target) break;
        // Rounded up so that small amounts move too. At 60 frames a second, 50 to 100 steps by
        // ceil(8.3) = 9: 59, 68, 77, 86, 95, then 104 clamped to 100. Energy from 2 to 4 would
        // step by 0.33 and, rounded down, would never arrive.
        const int step = static_cast<int>(std::ceil(rate * eng::Time::deltaTime()));
        shown = std::clamp(shown + step, 0, target);
        SetText(text, std::to_string(shown));
    }
    if (!cash) {
        // Taken and cleared before granting, so that PayPendingCountUps cannot pay the same amount
        // again. The cash branch below does the same.
        const int energy = pendingEnergy_;
        pendingEnergy_ = 0;
        GrantEnergy(energy, true);
        co_return;
    }
    const int dollars = pendingCash_;
    pendingCash_ = 0;
    GrantCash(dollars, true);
    // Leaves the final number on screen for half a second. If the pop-up closes or is rebuilt
    // during this wait, the cash is already paid and stopping the coroutine just skips the switch.
    co_await eng::WaitSeconds{kCashGrantWait};
    InitLevelUpPanel();
    SwitchToUnlockPanel();
}

// Ends a running count early and pays what it still owed. Called when the pop-up closes and when a
// new level arrives while it is open; with nothing pending it merely stops the coroutines.
void LevelUpCanvas::PayPendingCountUps() {
    const int cash = pendingCash_, energy = pendingEnergy_;
    pendingCash_ = pendingEnergy_ = 0;
    // Must come before the grants and before a rebuild: a surviving cash count would later fill
    // the unlock panel and switch to it in the middle of the next level's reward.
    StopAllCoroutines();
    // An amount already paid by its own count is 0 here and is skipped, so cash and energy can be
    // in different states, and no empty report is sent.
    if (cash > 0) GrantCash(cash, true);
    if (energy > 0) GrantEnergy(energy, true);
}

// Pays and reports in one place. A plain reward sends one report for cash and energy together,
// from here; a doubled one sends two, one from here and one from GrantEnergy.
void LevelUpCanvas::GrantCash(int dollars, bool doubledReward) {
    PrefsManager::AddPlayerCash(static_cast<float>(dollars));
    if (doubledReward)
        ReportDoubledReward();
    else
        GameEventsAnalytics::Report_CurrencySource("InGameAward", "LevelUpAward", "LevelUpReward", "Bundle");
}

void LevelUpCanvas::GrantEnergy(int energy, bool doubledReward) {
    PrefsManager::setEnergy(PrefsManager::energy() + energy);
    // The single reward's report went with the cash: one report for the bundle.
    if (doubledReward) ReportDoubledReward();
}

void LevelUpCanvas::CloseRewardPanel() {
    // Marks the reward as taken although nothing is granted, so an ad finishing later cannot pay
    // it. After a reward was taken the switch is already under way, and a second one must not
    // start.
    if (rewardTaken) return;
    rewardTaken = true;
    InitLevelUpPanel();
    SwitchToUnlockPanel();
}

// ---- reward panel -> unlock panel

void LevelUpCanvas::SwitchToUnlockPanel() {
    // Hands the canvas the panel that will be on screen next, as ShowPanelOnLevelUp did for the
    // first one.
    if (uiCanvas) uiCanvas->scalingPanel = levelUpPanel;
    if (!rewardPanel) {
        ShowPanel();
        return;
    }
    eng::Transform* panel = rewardPanel->transform();
    // Stops a scale tween still running on this panel, which would fight with the one started
    // below.
    tw::Kill(panel);
    // The callbacks run later, when the canvas or the panel may be destroyed. They hold Ref
    // handles and test them on each use instead of keeping plain pointers.
    eng::Ref<LevelUpCanvas> self(this);
    eng::Ref<eng::GameObject> reward(rewardPanel);
    // The reward panel swells to 1.2, shrinks to 0 and is switched off; 0.3 s later ShowPanel
    // brings in the other one. The delay goes through Invoke so that CancelInvoke can drop it when
    // a new level arrives.
    tw::Scale(panel, kGrowTo, kPopOut).OnComplete([self, reward] {
        eng::GameObject* r = reward.Get();
        if (!r) return;
        tw::Scale(r->transform(), 0.f, kShrink).OnComplete([self, reward] {
            if (eng::GameObject* rr = reward.Get()) rr->SetActive(false);
            if (LevelUpCanvas* c = self.Get()) c->Invoke("ShowPanel", kShowPanelDelay, [self] {
                if (LevelUpCanvas* cc = self.Get()) cc->ShowPanel();
            });
        });
    });
}

void LevelUpCanvas::ShowPanel() {
    if (!levelUpPanel) return;
    eng::Transform* panel = levelUpPanel->transform();
    tw::Kill(panel);
    // Scaled to nothing before it is activated, so it does not appear at full size for a frame. It
    // then grows past its size to 1.2 and settles at 1.
    panel->setLocalScale(eng::Vec3(0.f));
    levelUpPanel->SetActive(true);
    eng::Ref<eng::GameObject> ref(levelUpPanel);
    tw::Scale(panel, kGrowTo, kShrink).OnComplete([ref] {
        if (eng::GameObject* p = ref.Get()) tw::Scale(p->transform(), 1.f, kSettle);
    });
}

// ---- unlock panel

void LevelUpCanvas::InitLevelUpPanel() {
    // Cleared here and set by AddRow; ShowLevelUpRewardCards reads it at the end to decide whether
    // the "keep going" row is needed.
    isOneUnlockAvailable = false;
    DestroyRows();
    const int level = PrefsManager::shopLevel();
    SetText(levelNumTextCurrent, TwoDigits(level - 1));
    SetText(levelNumTextNew, TwoDigits(level));
    ShowLevelUpRewardCards(level);
    eng::Ref<LevelUpCanvas> self(this);
    // Counted from the filling of the panel, not from its appearance, so the delay has to cover
    // the switch animation.
    Invoke("ScrollDownAndBack", kScrollDelay, [self] {
        if (LevelUpCanvas* c = self.Get()) c->ScrollDownAndBack();
    });

    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_DesignEvent("Level_Up_" + std::to_string(level) + "_" +
                                    std::to_string(PrefsManager::customersServed()));
    // Reaching level 5 reports level 5 as completed and level 6 as started. With the reward panel
    // on, these reports go out once the reward is settled and not when the pop-up opens.
    const std::string done = std::to_string(level), next = std::to_string(level + 1);
    JsonEventsAnalytics::ReportProgressionCustomEvent(LevelStatus::LevelCompleted, {done, done});
    JsonEventsAnalytics::ReportProgressionCustomEvent(LevelStatus::LevelStarted, {next, next});
    GameEventsAnalytics::Report_Progression(ProgressionStatus::Completed, level);
    GameEventsAnalytics::Report_Level(ProgressionStatus::Completed);
    GameEventsAnalytics::Report_Progression(ProgressionStatus::Started, level + 1);
    GameEventsAnalytics::Report_Level(ProgressionStatus::Started);
}

void LevelUpCanvas::ShowLevelUpRewardCards(int level) {
    for (MainCard* card : {mainCard_License, mainCard_Expansion, mainCard_StorageExpansion, mainCard_CounterUpdate,
                           mainCard_CounterLicense, mainCard_CashierLicense, mainCard_StorageLicense,
                           mainCard_keepPlaying})
        if (card && card->cardObj) card->cardObj->SetActive(false);

    // Levels and licences are parallel lists: the position of the level in the first gives the
    // licence number in the second. A licence already owned gets no row and no card.
    if (const int i = FirstIndex(licAvailableLevels, level); i >= 0) {
        const int n = ItemAt(availableLicensesList, i);
        currentLicenseIndex = n;
        if (PrefsManager::GetLicenseAt(n) == 0) {
            AddRow(newLicesnseRewText, GoToShop(&TakeToShopController::OpenShop_Licenses));
            if (onLicAvailable.Count() > 0) onLicAvailable.Invoke();
            // Licence titles and pictures are indexed by the number itself, unlike expansions and
            // counter updates, which use number - 1.
            const auto at = static_cast<std::size_t>(n);
            ShowCard(mainCard_License, at < licenseCardTitles.size() ? licenseCardTitles[at] : std::string(),
                     at < licenseCardPictures.size() ? licenseCardPictures[at] : std::string());
        }
    }
    // Rows 2 and 3: an expansion not bought yet; its card shows the expansion's number + 1.
    const auto expansion = [&](const std::vector<int>& levels, const std::vector<int>& items, int& index, int owned,
                               const std::string& text, eng::StaticEvent<>& event, MainCard* card, int& shownNo,
                               void (TakeToShopController::*open)()) {
        // For n = 3 with 2 owned, the title ends in "4" and the picture is that of
        // expansionCards[2]. With 3 or more owned nothing is shown.
        const int i = FirstIndex(levels, level);
        if (i < 0) return;
        const int n = ItemAt(items, i);
        index = n;
        // Also covers an item list that is too short: n is then 0, which the owned count already
        // reaches, so no row appears.
        if (owned >= n) return;
        AddRow(text, GoToShop(open));
        if (event.Count() > 0) event.Invoke();
        shownNo = n + 1;
        ShowCard(card, (card ? card->cardTitleStr : "") + " " + std::to_string(n + 1), ExpansionPicture(card, n));
    };
    expansion(storeExpansionAvailableLevels, availableStoreExpansionsList, currentExpansionIndex,
              PrefsManager::currentExpansionNum(), newExpansionRewText, onStoreExpanAvailable, mainCard_Expansion,
              currentExpNo, &TakeToShopController::OpenShop_Expansions);
    expansion(storageExpansionAvailableLvls, availableStorageExpansionsList, currentStorageExpIndex,
              PrefsManager::currentStorageExpansionNum(), storageExpansionUpdateText, onStorageExpanAvailable,
              mainCard_StorageExpansion, currentStorageExpNo, &TakeToShopController::OpenShop_StorageExpansions);
    const auto single = [&](int unlockLevel, const std::string& text, eng::StaticEvent<>& event, MainCard* card,
                            void (TakeToShopController::*open)(bool)) {
        // Shown on the exact level, with no test of whether the item is already owned.
        if (level != unlockLevel) return;
        AddRow(text, [this, open] {
            if (takeToShopController) (takeToShopController->*open)(true);
        });
        if (event.Count() > 0) event.Invoke();
        ShowCard(card, card ? card->cardTitleStr : std::string());
    };
    single(checkOutCounterUnlockLevel, checkoutCounterUnlockText, onCounterAvailable, mainCard_CounterLicense,
           &TakeToShopController::OpenShop_Services_CashCounter);
    single(cashierUnlockLevel, cashierLicenseText, onCashierAvailable, mainCard_CashierLicense,
           &TakeToShopController::OpenShop_Services_CashierLicense);
    single(storageUnlockLevel, storageLicenseText, onStorageAvailable, mainCard_StorageLicense,
           &TakeToShopController::OpenShop_Services_StorageLicense);
    if (const int i = FirstIndex(cocUpdateAvailableLvls, level); i >= 0) {
        const int n = ItemAt(availableCocUpdateList, i);
        currentCounterUpdateIndex = n;
        currentCounterUpdateNo = n;
        AddRow(checkoutCounterUpdateText, GoToShop(&TakeToShopController::OpenShop_CounterUpdates));
        if (onCounterUpdateAvailable.Count() > 0) onCounterUpdateAvailable.Invoke();
        // For n = 0 this wraps to the largest index, and the size checks below then leave both
        // pictures as they are.
        const auto at = static_cast<std::size_t>(n - 1);
        if (counterUpdate_MainImg && at < allCountersMainSprites.size()) counterUpdate_MainImg->sprite = allCountersMainSprites[at];
        if (counterUpdate_FeetSignImg && at < allCountersFeetSignSprites.size())
            counterUpdate_FeetSignImg->sprite = allCountersFeetSignSprites[at];
        // No picture is passed: this card's cardImg is bound to the same image as
        // counterUpdate_MainImg, which was set just above.
        ShowCard(mainCard_CounterUpdate,
                 (mainCard_CounterUpdate ? mainCard_CounterUpdate->cardTitleStr : "") + " " + std::to_string(n));
    }
    // Nothing was unlocked, so the list gets a single row without a shop button. The keep-playing
    // card lies outside allCardsParent and stays visible when that group is hidden.
    if (!isOneUnlockAvailable) {
        AddRow(noRewText);
        SetShown(allCardsParent, false);
        if (mainCard_keepPlaying && mainCard_keepPlaying->cardObj) {
            SetText(mainCard_keepPlaying->cardTitleTxt, mainCard_keepPlaying->cardTitleStr);
            mainCard_keepPlaying->cardObj->SetActive(true);
        }
        // AddRow has just set the flag for the "keep going" row, which is not an unlock, so it is
        // taken back.
        isOneUnlockAvailable = false;
    }
}

std::function<void()> LevelUpCanvas::GoToShop(void (TakeToShopController::*open)()) {
    // takeToShopController is read at the click, not here, so it may be assigned after the rows
    // are made.
    return [this, open] {
        if (takeToShopController) (takeToShopController->*open)();
    };
}

void LevelUpCanvas::AddRow(const std::string& text, std::function<void()> goToShop) {
    // Set before the template is checked: an unlock counts even when its row cannot be built, and
    // the "keep going" text then stays away.
    isOneUnlockAvailable = true;
    if (!rowTemplate.build || !contentT) return;
    eng::GameObject* row = eng::Instantiate(rowTemplate, contentT);
    if (!row) return;
    if (auto* card = row->GetComponent<LevelUpCard>()) {
        SetText(card->text, text);
        // The button is switched on just for rows given an action; the "keep going" row passes
        // none.
        if (card->takeToShopBttn && goToShop) {
            card->takeToShopBttn->gameObject()->SetActive(true);
            card->takeToShopBttn->onClick.AddListener(std::move(goToShop));
        }
    }
    instCards.push_back(row);
}

void LevelUpCanvas::ShowCard(MainCard* card, const std::string& title, const std::string& picture) {
    SetShown(allCardsParent, true);
    if (!card || !card->cardObj) return;
    SetText(card->cardTitleTxt, title);
    // An empty picture keeps the one set when the scene was built, which is how the cards with a
    // fixed picture work.
    if (card->cardImg && !picture.empty()) card->cardImg->sprite = picture;
    card->cardObj->SetActive(true);
}

void LevelUpCanvas::DestroyRows() {
    for (eng::GameObject* row : instCards) {
        if (!row) continue;
        row->SetActive(false);  // out of the list's layout at once; gone at the frame's end
        eng::Destroy(row);
    }
    // The pointers must not outlive the rows: Snapshot and the next DestroyRows go through this
    // list.
    instCards.clear();
}

void LevelUpCanvas::ScrollDownAndBack() {
    eng::ui::ScrollRect* view = selectionScrollRect;
    if (!view) return;
    // The tweens below are registered on the view, so this stops an earlier scroll before a new
    // one starts from the top (1).
    tw::Kill(view);
    view->setVerticalNormalizedPosition(1.f);
    eng::Ref<eng::ui::ScrollRect> ref(view);
    // One second down to 0, then one second back to 1, 2 s in total. The way back starts from the
    // completion callback, so the two never run at once.
    tw::Value(1.f, 0.f, kScrollTime, [ref](float v) {
        if (eng::ui::ScrollRect* s = ref.Get()) s->setVerticalNormalizedPosition(v);
    }, view).OnComplete([ref] {
        if (eng::ui::ScrollRect* s = ref.Get())
            tw::Value(0.f, 1.f, kScrollTime, [ref](float v) {
                if (eng::ui::ScrollRect* ss = ref.Get()) ss->setVerticalNormalizedPosition(v);
            }, s);
    });
}

// ---- keep playing

void LevelUpCanvas::OnKeepPlayingClicked() {
    // Reverses the opening: the pop-up is closed first, then the HUD canvases and furniture
    // placing are switched back on. Each helper is optional, and a missing one skips its own step
    // without stopping the rest.
    UICanvases* canvases = Canvases();
    ReferenceManager* refs = ReferenceManager::Instance();
    if (canvases) canvases->VibrateAndSoundBttn(true);
    if (refs && refs->ObjectiveController && refs->ObjectiveController->ObjectivePanelCanvas)
        refs->ObjectiveController->ObjectivePanelCanvas->setEnabled(true);
    if (canvases && uiCanvas) canvases->NewCanvasState(uiCanvas, false, true, false);
    if (refs && refs->TutorialController) refs->TutorialController->TriggerLicensePurchaseTutorial();
    // No app-open ad after the system's permission dialog.
    if (NotificationsManager* notifications = NotificationsManager::Instance()) {
        // Set before the permission request, so the flag is already up when the dialog appears.
        AdsManager::isInterstitialAdPresent = true;
        notifications->ShowSchNotificationPerReq();
    }
    if (ExpansionManager* expansions = refs ? refs->expansionManager : nullptr) {
        expansions->UpdateExpansionsUIStatus();
        expansions->UpdateExpansionInteractablesStatus();
    }
    if (canvases) {
        canvases->SetCanvases(true, popUpCanvases);
        canvases->SetEconomyCanvases(true);
    }
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetPlacingFurnitureState(true);
}

// ---- snapshot

nlohmann::json LevelUpCanvas::Snapshot() const {
    nlohmann::json out;
    const bool open = IsOpen();
    out["open"] = open;
    const bool unlock = open && levelUpPanel && levelUpPanel->activeSelf();
    const bool reward = open && !unlock && rewardPanel && rewardPanel->activeSelf();
    // Null when the pop-up is closed, and also in the 0.3 s between the reward panel's end and the
    // unlock panel's start. "unlock" wins if both panels are active.
    out["panel"] = unlock ? nlohmann::json("unlock") : reward ? nlohmann::json("reward") : nlohmann::json();
    out["level"] = PrefsManager::shopLevel();
    out["cash"] = currentCashRewValue;
    out["energy"] = currentEnergyRewValue;
    out["doubled"] = doubled;
    nlohmann::json rows = nlohmann::json::array();
    for (eng::GameObject* row : instCards)
        if (auto* card = row ? row->GetComponent<LevelUpCard>() : nullptr) rows.push_back(card->text ? card->text->text() : "");
    out["rows"] = rows;
    // Cards are listed by what is active on screen, so a card under a hidden parent is left out.
    // The rows above come from instCards and are listed even while their panel is still hidden.
    nlohmann::json cards = nlohmann::json::array();
    for (const MainCard* card : {mainCard_License, mainCard_Expansion, mainCard_StorageExpansion,
                                 mainCard_CounterUpdate, mainCard_CounterLicense, mainCard_CashierLicense,
                                 mainCard_StorageLicense, mainCard_keepPlaying})
        if (card && card->cardObj && card->cardObj->activeInHierarchy())
            cards.push_back({{"card", card->cardName}, {"title", card->cardTitleTxt ? card->cardTitleTxt->text() : ""}});
    out["cards"] = cards;
    return out;
}

}  // namespace garmora

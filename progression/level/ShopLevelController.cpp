/*
 * Counts served customers as XP and raises the shop level when the XP reaches the current level
 * times customersPerLevelMultiplier. Start restores the stored progress and must run first,
 * because it settles the limits the other methods calculate with. ServeCustomer then drives the
 * rest: an ordinary checkout redraws the bar and saves, while one that reaches the threshold
 * resets the per-level counters and starts LevelUpSequence, which saves the new level, shows the
 * panel and redraws the bar after a wait. The preferences hold the same level, XP and threshold as
 * the fields.
 */
#include "progression/level/ShopLevelController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

namespace {
// Checkouts count for the tutorial only while the stored tutorial step equals this.
constexpr int kCheckoutTutorialStep = 12;
}

// Pads to two digits, so 7 gives "Level 07" and 100 gives "Level 100". Sixteen characters hold any
// 32-bit int with its sign.
std::string ShopLevelController::LevelText(int level) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", level);
    return std::string("Level ") + digits;
}

void ShopLevelController::Start() {
    if (eng::ui::Image* bar = xpImageFill.Get()) bar->setFillAmount(0.f);
    tutorialCustomersServed = 0;
    updateAdTimersOnce = false;
    // A multiplier of 0 or less would make the threshold 0 or less, and then every checkout would
    // level up.
    if (customersPerLevelMultiplier <= 0) {
        GM_ERROR("ShopLevelController: customersPerLevelMultiplier ", customersPerLevelMultiplier,
                 " refused; 5 customers a level");
        customersPerLevelMultiplier = 5;
    }
    // Must come before LoadPlayerProgress, whose std::clamp needs an upper bound of at least 1.
    maxLevel = std::max(maxLevel, 1);
    LoadPlayerProgress();
    // Replaces the stored threshold, so a changed multiplier takes effect at once: level 3 with 5
    // a level needs 15.
    customersToLevelUp = currentLevel * customersPerLevelMultiplier;
    UpdateUI();
}

void ShopLevelController::LoadPlayerProgress() {
    const int stored = PrefsManager::shopLevel();
    currentLevel = std::clamp(stored, 1, maxLevel);
    if (currentLevel != stored) GM_WARN("ShopLevelController: stored shop level ", stored, " read as ", currentLevel);
    currentXP = std::max(PrefsManager::playerXP(), 0);
    customersServed = std::max(PrefsManager::customersServed(), 0);
    customersToLevelUp = PrefsManager::customersToLevelUp();
}

// Writes the fields as they stand, so level, XP and threshold must already agree when this is
// called.
void ShopLevelController::SavePlayerProgress() const {
    eng::Preferences::Transaction batch(eng::Prefs());  // one commit for the four keys
    PrefsManager::setShopLevel(currentLevel);
    PrefsManager::setPlayerXP(currentXP);
    PrefsManager::setCustomersServed(customersServed);
    PrefsManager::setCustomersToLevelUp(customersToLevelUp);
}

void ShopLevelController::UpdateUI() {
    if (eng::ui::Text* label = levelText.Get()) label->setText(LevelText(currentLevel));
    // 3 XP of 10 gives 0.3; a threshold of 0 gives an empty bar instead of a division by zero.
    targetFillAmount = customersToLevelUp > 0 ? static_cast<float>(currentXP) / static_cast<float>(customersToLevelUp) : 0.f;
    eng::ui::Image* bar = xpImageFill.Get();
    if (!bar) return;
    // The previous animation has to end first, or two tweens would write the same fill amount.
    eng::tween::Kill(bar);
    if (xpImageFillTime > 0) {
        eng::tween::Float(eng::tween::PropertyOf(
                              bar, [bar] { return bar->fillAmount(); }, [bar](float f) { bar->setFillAmount(f); }),
                          targetFillAmount, xpImageFillTime);
    } else {
        bar->setFillAmount(targetFillAmount);
    }
}

void ShopLevelController::ServeCustomer() {
    ++currentXP;
    ++customersServed;
    // At level 2 with 5 a level the threshold is 10: the ninth checkout fills the bar to 0.9 and
    // the tenth levels up.
    if (currentXP < customersToLevelUp) {
        UpdateUI();
        SavePlayerProgress();
    } else {
        ReportLevel();
        StopAllCoroutines();  // an earlier level-up's wait ends here; this one shows its own
        // A stopped sequence never reaches its own line that clears this flag.
        showingLevelUp_ = false;
        StartCoroutine(LevelUpSequence());
    }
    CountTutorialCheckout();
    OnCustomerServed.Invoke();
}

eng::Routine ShopLevelController::LevelUpSequence() {
    // At maxLevel the level stays, but the XP still starts again and the panel still shows.
    if (currentLevel < maxLevel) ++currentLevel;
    UpdateUI();  // the bar fills: the XP equals the old threshold
    // The new level starts now, in memory and in the keys: a close during the wait keeps
    // nothing of the full bar, and a checkout during it counts towards the new level.
    currentXP = 0;
    // Uses the raised level: going from 2 to 3 with 5 a level moves the threshold from 10 to 15.
    customersToLevelUp = currentLevel * customersPerLevelMultiplier;
    SavePlayerProgress();
    // Has to follow the save, because it reads the shop level from the preferences and not from
    // currentLevel.
    if (!updateAdTimersOnce) ApplyAdBreakInterval();

    ReferenceManager* refs = ReferenceManager::Instance();
    UICanvases* canvases = refs ? refs->UICanvases : nullptr;
    // Null when any link is missing. A panel also proves that refs is set, so the next test uses
    // refs unchecked.
    LevelUpCanvas* panel = canvases ? canvases->levelUpCanvas : nullptr;
    // The panel switches the objective line back on when it closes; without it the line stays.
    if (panel && refs->ObjectiveController && refs->ObjectiveController->ObjectivePanelCanvas)
        refs->ObjectiveController->ObjectivePanelCanvas->setEnabled(false);
    if (refs && refs->SoundManager) refs->SoundManager->PlayLvlUpSound();
    ShowPanelOnLevelUp();

    showingLevelUp_ = true;
    co_await eng::WaitSeconds{OnLvlUpResetDelay};
    showingLevelUp_ = false;
    UpdateUI();  // the bar empties to the new level's share
}

void ShopLevelController::ShowPanelOnLevelUp() {
    ReferenceManager* refs = ReferenceManager::Instance();
    UICanvases* canvases = refs ? refs->UICanvases : nullptr;
    if (LevelUpCanvas* panel = canvases ? canvases->levelUpCanvas : nullptr)
        panel->ShowPanelOnLevelUp();
    else if (LevelUpCanvas::onLevelUpShow.Count() > 0)
        LevelUpCanvas::onLevelUpShow.Invoke();  // no panel yet: its listeners still hear of the level-up
}

// Takes effect at the first level-up that reaches the stored ad-timer level, then not again until
// Start clears the flag.
void ShopLevelController::ApplyAdBreakInterval() {
    if (PrefsManager::shopLevel() < PrefsManager::shopLvlForAdTimer()) return;  // checked again next level-up
    // Set before the manager is told to update. It is static, so it is stored even when there is
    // no AdsManager instance.
    AdsManager::adShowTimerThreshold = PrefsManager::adShowTimerThresholdSL();
    if (AdsManager* ads = AdsManager::Instance()) ads->UpdateAdBreakTimers();
    updateAdTimersOnce = true;
}

// ServeCustomer calls this before the new level starts, so one batch clears the finished level's
// counters.
void ShopLevelController::ReportLevel() {
    // The attribution reporter's level report sends nothing; the level's counters start again.
    eng::Preferences::Transaction batch(eng::Prefs());
    PrefsManager::setLevelCashSpent(0);
    PrefsManager::setLevelCashEarned(0);
    PrefsManager::setLevelEnergySpent(0);
    PrefsManager::setLevelEnergyEarned(0);
    GameEventsAnalytics::ClearLevelPlayTime();
    PrefsManager::setLevelRewardedCount(0);
    PrefsManager::setLevelInterCount(0);
}

void ShopLevelController::CountTutorialCheckout() {
    if (!GameConstants::isTutorial || PrefsManager::tutorialStep() != kCheckoutTutorialStep) return;
    // Counted before the controller is looked up, so a checkout without one still counts.
    ++tutorialCustomersServed;
    ReferenceManager* refs = ReferenceManager::Instance();
    TutorialController* tutorial = refs ? refs->TutorialController : nullptr;
    if (!tutorial) return;
    tutorial->UpdatePerformedCOsObjText();
    // With tutorialCheckOuts at 3, the first two checkouts just update the text and the third goes
    // on; once keeps the steps below from running twice.
    if (tutorialCustomersServed != tutorial->tutorialCheckOuts || once) return;
    once = true;
    if (CustomersPoolManager* pool = tutorial->CustomerPoolManagerTut) {
        pool->gameObject()->SetActive(false);
        pool->maxActiveCustomers = 0;
    }
    tutorial->ActivateLeaveCounterTut();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_Tutorial_Complete("PerformCheckouts", PrefsManager::tutorialStep());
}

// The threshold is that of level 1, which is the multiplier itself.
void ShopLevelController::ResetProgress() {
    customersServed = 0;
    currentLevel = 1;
    currentXP = 0;
    tutorialCustomersServed = 0;
    customersToLevelUp = customersPerLevelMultiplier;
    UpdateUI();
    SavePlayerProgress();
}

// Jumps n levels without the panel, the sound or ReportLevel: level 4 with n = 3 and 5 a level
// gives level 7 and threshold 35. A negative n goes down, at lowest to 1. At maxLevel the values
// stay as they are, whatever n is.
void ShopLevelController::LevelUp_Testing(int n) {
    if (currentLevel < maxLevel) {
        currentLevel = std::clamp(currentLevel + n, 1, maxLevel);
        currentXP = 0;
        customersToLevelUp = currentLevel * customersPerLevelMultiplier;
    }
    UpdateUI();
    SavePlayerProgress();
}

}  // namespace garmora

#pragma once
// The shop's experience counter: every finished checkout is one XP; a full bar raises the shop
// level (up to maxLevel), opens the level-up panel and starts the bar again, empty, against the
// next level's threshold (level x customersPerLevelMultiplier). Owns the top bar's level label
// and XP bar, and raises OnCustomerServed after every checkout.
//
//   Start  the bar empty at once; the progress read from its four keys, the threshold computed
//          afresh from the level (the stored one is ignored), the label and bar shown.
//          Relies on: PrefsManager awake (first-run values written).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace garmora {

class ShopLevelController : public eng::Component {
public:
    // Scene values (assets/progression/shop_level.json).
    int customersPerLevelMultiplier = 5;  // threshold step per level
    int maxLevel = 100;
    float xpImageFillTime = 0.5f;    // seconds of the bar's fill tween
    float OnLvlUpResetDelay = 1.f;   // game seconds the full bar shows after a level-up
    eng::Ref<eng::ui::Text> levelText;     // may be absent
    eng::Ref<eng::ui::Image> xpImageFill;  // filled image

    int currentLevel = 1;
    int currentXP = 0;           // customers served in the current level
    int customersServed = 0;     // since the last progress reset; a level-up keeps it
    int customersToLevelUp = 5;  // XP needed for the next level
    bool updateAdTimersOnce = false;  // the level ad-break interval was applied in this run
    bool once = false;                // the tutorial's checkout target was handled
    float targetFillAmount = 0.f;     // the last fill sent to the bar

    // Checkouts made during the tutorial's checkout step.
    static inline int tutorialCustomersServed = 0;
    // After every ServeCustomer, once its level logic and tutorial count are done.
    static inline eng::StaticEvent<> OnCustomerServed;

    // One finished checkout: by the player, by a cashier or a customer's test leave.
    void ServeCustomer();
    // Back to level 1 with nothing served (the tutorial's scripted customers start).
    void ResetProgress();
    // Debug: n levels up at once (not past maxLevel), XP 0, no panel.
    void LevelUp_Testing(int n);
    // "Level 07" on the label; the bar tweens to currentXP / customersToLevelUp.
    void UpdateUI();
    // The level-up panel opens (or, until it exists, its opening is announced).
    void ShowPanelOnLevelUp();
    void SavePlayerProgress() const;
    void LoadPlayerProgress();

    // Whether a level-up's full bar is showing (the wait before the bar empties).
    bool IsShowingLevelUp() const { return showingLevelUp_; }
    // "Level " and the level in at least two digits.
    static std::string LevelText(int level);

protected:
    void Start() override;

private:
    eng::Routine LevelUpSequence();
    // The level's figures go to the attribution reporter; the per-level counters start again.
    static void ReportLevel();
    void ApplyAdBreakInterval();
    void CountTutorialCheckout();
    bool showingLevelUp_ = false;
};

}  // namespace garmora

#pragma once
// One checkout-queue upgrade card of the licences tab's checkout-queue page: one more queue place
// for cash. Upgrades are bought strictly in order: only the card owning "coQueue" + 1 places shows
// its buy button. Buying while the queue moves rebuilds the queue places only once it has stopped.
//
//   Start     binds the buy button, then UpdateAvailableStatus.
//   OnEnable  (the page is shown) UpdateAvailableStatus.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"
#include "progression/objectives/ProgressionObjectiveType.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace garmora {

class CounterUpdateCard : public eng::Component {
public:
    static inline const std::string kNotEnoughCash = "Not enough cash!";

    int counterQueuePrice = 0;  // whole dollars
    int requiredShopLevel = 1;
    int coQueueCount = 6;       // the places owning this upgrade means
    eng::ui::Text* queuePriceText = nullptr;
    eng::ui::Text* requiredLvlTxt = nullptr;
    eng::ui::Button* purchaseBttn = nullptr;
    eng::GameObject* lockedInstGO = nullptr;
    eng::GameObject* unLockedInstGO = nullptr;
    eng::GameObject* lockedCounterIcon = nullptr;
    eng::GameObject* unLockedCounterIcon = nullptr;
    std::string shopLevelLocalizedStr = "Store/ShopLevel";
    std::string unlockPreviousLevelLocalizedStr = "Store/UnlockPreviousLevel";
    eng::GameObject* cardOutline = nullptr;
    int cardAnimPlays = 0;  // times the card's highlight animation played

    // (places owned - 5, counterUpdateAvailable) after a purchase.
    static inline eng::StaticEvent<int, ProgressionObjectiveType> onCOCUpdatePurchased;

    void UpdateAvailableStatus();
    void OnQueueUpdateBuy();
    // UpdateAvailableStatus of every queue card of the licences tab.
    void UpdateAllCOQueueAvailableStatus();
    void HighlightCard();
    void SetCardHighlighter(bool on);
    int GetUpdateIndex() const;
    // The queue places were bought but wait for the queue to stop moving.
    bool rebuildPending() const { return rebuildPending_; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void RebuildQueuePositions();
    eng::Routine RebuildWhenQueueStops();
    bool rebuildPending_ = false;
};

}  // namespace garmora

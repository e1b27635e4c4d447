#pragma once
// One store expansion's card on the licences tab's expansions page: its title, picture and price,
// and one of three buttons (owned; buy, the next expansion at its level; locked with the level it
// needs or the ask to buy the previous one first). Its buy button, and the pop-up's Yes for the
// sign's card, buy the expansion: the cash and the count in one commit, then the store follows.
//
//   Start     binds the buy button.
//   OnEnable  (the page is shown) UpdateUI.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "progression/objectives/ProgressionObjectiveType.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace garmora {

class ExpansionInteractable;

class ExpansionCard : public eng::Component {
public:
    int expansionPrice = 0;  // whole dollars
    int myIndex = 0;         // expansion number, 1-based
    int reqShopLevel = 1;
    eng::ui::Text* expansionPriceText = nullptr;
    eng::ui::Text* lockedBttnText = nullptr;
    eng::ui::Text* titleText = nullptr;
    eng::ui::Button* purchaseBttn = nullptr;
    eng::ui::Button* lockedBttn = nullptr;
    eng::ui::Button* ownedBttn = nullptr;
    eng::ui::Image* expansionImg = nullptr;
    std::string picture;  // the sprite of expansionImg (the pop-up and the level-up card show it too)
    std::string expTitleLocalizedStr;
    std::string shopLevelLocalizedStr = "Store/ShopLevel";
    std::string unlockPreviousLevelLocalizedStr = "Expansion/UnlockPrevious";
    eng::GameObject* cardOutline = nullptr;
    int cardAnimPlays = 0;
    ExpansionInteractable* interactable = nullptr;  // the card's sign, when the layout has one

    // (the expansion's number, storeExpansionAvailable) after a purchase.
    static inline eng::StaticEvent<int, ProgressionObjectiveType> onStoreExpansionPurchased;

    void OnExpansionBuyClicked();
    void UpdateUI();
    void UpdateInteractableUI();
    void HighlightCard();
    void SetCardHighlighter(bool on);
    std::string Title() const;  // the title in the current language

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace garmora

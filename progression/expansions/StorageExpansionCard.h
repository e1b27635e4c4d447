#pragma once
// One storage expansion's card on the licences tab's storage page: the rules of the store
// expansion cards, without sign or pop-up. Buying takes the cash and counts the expansion in one
// commit; the storage room then loses its wall and its racks may stand on the new floor.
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

class StorageExpansionCard : public eng::Component {
public:
    int expansionPrice = 0;
    int myIndex = 0;
    int reqShopLevel = 1;
    eng::ui::Text* expansionPriceText = nullptr;
    eng::ui::Text* lockedBttnText = nullptr;
    eng::ui::Text* titleText = nullptr;
    eng::ui::Button* purchaseBttn = nullptr;
    eng::ui::Button* lockedBttn = nullptr;
    eng::ui::Button* ownedBttn = nullptr;
    eng::ui::Image* expansionImg = nullptr;
    std::string picture;
    std::string expTitleLocalizedStr;  // the title term
    std::string shopLevelLocalizedStr = "Store/ShopLevel";
    std::string unlockPreviousLevelLocalizedStr = "Expansion/UnlockPrevious";
    eng::GameObject* cardOutline = nullptr;
    int cardAnimPlays = 0;

    // (the storage expansion's number, storageExpansionAvailable) after a purchase.
    static inline eng::StaticEvent<int, ProgressionObjectiveType> onStorageExpansionPurchased;

    void OnExpansionBuyClicked();
    void UpdateUI();
    void HighlightCard();
    void SetCardHighlighter(bool on);

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace garmora

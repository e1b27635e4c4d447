#pragma once
// One product licence's card on the licences tab's products page: its name and price, and one of
// three buttons: buy (the shop level allows), locked with the level it needs, or owned. Buying
// takes the cash and marks the licence owned in one commit, writes the licence file, rebuilds the
// owned lists and puts the licence's products into the catalogue.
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
class Text;
}  // namespace ui
}  // namespace eng

namespace garmora {

struct LicenseData;

class LicenseCard : public eng::Component {
public:
    LicenseData* licenseData = nullptr;
    eng::ui::Text* licensePriceText = nullptr;
    eng::ui::Text* lockedBttnText = nullptr;
    eng::ui::Text* licenseTitleTxt = nullptr;
    eng::ui::Button* purchaseBttn = nullptr;
    eng::ui::Button* lockedBttn = nullptr;
    eng::ui::Button* ownedBttn = nullptr;
    std::string shopLevelLocalizedStr = "Store/ShopLevel";
    eng::GameObject* cardOutline = nullptr;
    int cardAnimPlays = 0;  // times the card's highlight animation played
    int licenseIndex = 0;

    // (the licence's number, licenseAvailable) after a purchase.
    static inline eng::StaticEvent<int, ProgressionObjectiveType> onLicensePurchased;

    void OnLicenseBuyClicked();
    void UpdateUI();
    void HighlightCard();
    void SetCardHighlighter(bool on);
    // The licence's key says it is owned (whatever its file says).
    bool Owned() const;

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace garmora

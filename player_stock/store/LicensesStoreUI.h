#pragma once
// The licences tab of the store computer: four pages (product licences, store expansions, storage
// expansions, checkout-queue upgrades) behind four page buttons. The storage page's button shows
// only once the storage room is owned, the checkout-queue page's only once its licence is.
//
//   Start     binds the four page buttons.
//   OnEnable  (the tab is shown) the product licences page, the owned pages' buttons.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace eng

namespace garmora {

class CounterUpdateCard;
class LicenseCard;

class LicensesStoreUI : public eng::Component {
public:
    eng::GameObject* licensePage = nullptr;
    eng::ui::Button* licenseBttn = nullptr;
    eng::ui::Image* licenseBttnImage = nullptr;
    std::string licenseBttnSelectedSprite, licenseBttnUnSelectedSprite;
    eng::GameObject* expansionPage = nullptr;
    eng::ui::Button* expansionBttn = nullptr;
    eng::ui::Image* expansionBttnImage = nullptr;
    std::string expansionBttnSelectedSprite, expansionBttnUnSelectedSprite;
    eng::GameObject* storagePage = nullptr;
    eng::ui::Button* storageBttn = nullptr;
    eng::ui::Image* storageBttnImage = nullptr;
    std::string storageBttnSelectedSprite, storageBttnUnSelectedSprite;
    eng::GameObject* coQueuePage = nullptr;
    eng::ui::Button* coQueueBttn = nullptr;
    eng::ui::Image* coQueueBttnImage = nullptr;
    std::string coQueueBttnSelectedSprite, coQueueBttnUnSelectedSprite;

    std::vector<LicenseCard*> allLicenseCards;  // by licence number (none for licence 0)
    std::vector<CounterUpdateCard*> AllCounterUpdateCards;

    void OnLicensesBttnClicked();
    void OnExpansionBttnClicked();
    void OnStorageBttnClicked();
    void OnCOQueueBttnClicked();
    // The page shown: 0 licences, 1 expansions, 2 storage, 3 checkout queue; -1 none.
    int ShownPage() const;

protected:
    void Start() override;
    void OnEnable() override;

private:
    void ResetPages();
    void ShowPage(int page);
};

}  // namespace garmora

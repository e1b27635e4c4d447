#pragma once
// The level-up pop-up. It opens when the shop reaches a new level, on the reward panel while the
// remote switch BackendCall::isShowLvlUpRewardPanel is on (a cash and energy reward that grows
// with the level: taken once with "No Thanks", or doubled by a rewarded ad with "2x" and a
// count-up of the numbers), else straight on the unlock panel, which lists what the new level
// makes available (one row and one large card each, or "Keep going to gain rewards!") and whose
// "Keep Playing" closes the pop-up and gives the game back.
//
//   OnEnable   (the canvas opens) the reward values of this level, then the reward panel (switch
//              on) or the unlock panel. Relies on: the shop level already stored.
//   OnDisable  the unlock panel's rows are destroyed.
//
// One reward is granted per opening, whichever button or ad comes first; a level-up while the
// pop-up is open builds it afresh for the new level (a doubled reward still counting is paid in
// full first).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"

#include <nlohmann/json.hpp>

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Canvas;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace garmora {

class UICanvas;
class MainCard;
class TakeToShopController;

class LevelUpCanvas : public eng::Component {
public:
    // The pop-up opened: the shop level has just gone up.
    static inline eng::StaticEvent<> onLevelUpShow;
    // One per unlock row (no listener in the game yet).
    static inline eng::StaticEvent<> onLicAvailable, onStoreExpanAvailable, onCounterAvailable,
        onCounterUpdateAvailable, onCashierAvailable, onStorageAvailable, onStorageExpanAvailable;

    int panelOpenings = 0;  // ShowPanelOnLevelUp calls in this run
    TakeToShopController* takeToShopController = nullptr;  // the unlock rows' "Go to Shop"

    UICanvas* uiCanvas = nullptr;
    std::vector<eng::ui::Canvas*> popUpCanvases;  // kept on while the HUD group is off (cash, energy)

    // Content (assets/progression/level_up.json).
    int checkOutCounterUnlockLevel = 0, cashierUnlockLevel = 0, storageUnlockLevel = 0;
    std::vector<int> licAvailableLevels, availableLicensesList;
    std::vector<int> storeExpansionAvailableLevels, availableStoreExpansionsList;
    std::vector<int> storageExpansionAvailableLvls, availableStorageExpansionsList;
    std::vector<int> cocUpdateAvailableLvls, availableCocUpdateList;
    std::string newLicesnseRewText = "New License Available!";
    std::string newExpansionRewText = "New Expansion Available!";
    std::string storageExpansionUpdateText = "Storage Expansion Available!";
    std::string checkoutCounterUnlockText = "Checkout Unlock Available!";
    std::string cashierLicenseText = "Cashier License Available!";
    std::string storageLicenseText = "Storage License Available!";
    std::string checkoutCounterUpdateText = "Checkout Update Available!";
    std::string noRewText = "Keep going to gain rewards!";
    // The licence cards' titles and pictures, by licence number.
    std::vector<std::string> licenseCardTitles, licenseCardPictures;

    // Reward panel.
    eng::GameObject* rewardPanel = nullptr;
    eng::ui::Button* reward2xBttn = nullptr;
    eng::ui::Button* missRewardBttn = nullptr;
    eng::ui::Text* cashRewText = nullptr;
    eng::ui::Text* energyRewText = nullptr;
    eng::ui::Text* levelNumText = nullptr;
    int firstCashRewardValue = 50, cashIncrementValue = 50, maxCashRew = 250;
    int firstEnergyRewardValue = 2, energyIncrementValue = 2, maxEnergyRew = 10;

    // Unlock panel.
    eng::GameObject* levelUpPanel = nullptr;
    eng::ui::Text* levelNumTextCurrent = nullptr;
    eng::ui::Text* levelNumTextNew = nullptr;
    eng::ui::Button* keepPlayingBttn = nullptr;
    eng::Prefab rowTemplate;  // a LevelUpCard
    eng::Transform* contentT = nullptr;
    eng::ui::ScrollRect* selectionScrollRect = nullptr;
    eng::GameObject* allCardsParent = nullptr;
    MainCard* mainCard_License = nullptr;
    MainCard* mainCard_Expansion = nullptr;
    MainCard* mainCard_StorageExpansion = nullptr;
    MainCard* mainCard_CounterUpdate = nullptr;
    MainCard* mainCard_CounterLicense = nullptr;
    MainCard* mainCard_CashierLicense = nullptr;
    MainCard* mainCard_StorageLicense = nullptr;
    MainCard* mainCard_keepPlaying = nullptr;
    eng::ui::Image* counterUpdate_MainImg = nullptr;
    eng::ui::Image* counterUpdate_FeetSignImg = nullptr;
    std::vector<std::string> allCountersMainSprites, allCountersFeetSignSprites;  // by update number - 1

    std::vector<eng::GameObject*> instCards;  // rows made since the canvas was enabled
    int currentCashRewValue = 0, currentEnergyRewValue = 0;  // this level-up's reward (1x)
    bool isOneUnlockAvailable = false;
    int currentExpNo = 0, currentStorageExpNo = 0, currentCounterUpdateNo = 0;
    // The item numbers of the last unlock panel's rows, for the navigation to the store's cards
    // (kept even when the item is already owned).
    int currentLicenseIndex = 0, currentExpansionIndex = 0, currentStorageExpIndex = 0, currentCounterUpdateIndex = 0;

    // The remaining reward of this opening was granted (by No Thanks or the ad) / doubled.
    bool rewardTaken = false;
    bool doubled = false;

    // Opens the pop-up for the level just stored (the shop level's level-up sequence).
    void ShowPanelOnLevelUp();
    // The rewarded ad of kind LevelUpDoubleReward was watched: the reward doubles, counted up.
    void OnDoubleRewardClaimed();
    // The buttons.
    void OnMissRewardClicked();
    void OnDoubleRewardClicked();
    void OnKeepPlayingClicked();
    // Switches to the unlock panel granting nothing (for a scene button).
    void CloseRewardPanel();

    bool IsOpen() const;
    // Reward values of a level by the remote reward set ("levelUpRewardFetched").
    static int CashReward(int level, int rewardSet);
    static int EnergyReward(int level, int rewardSet);
    // "02" below 10, else the plain number.
    static std::string TwoDigits(int level);
    // The snapshot's "levelUp" section.
    nlohmann::json Snapshot() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetRewardValues();
    void BuildPanelContent();
    void InitRewardPanel();
    void InitLevelUpPanel();
    void ShowLevelUpRewardCards(int level);
    // A row of the unlock panel; with goToShop, its "Go to Shop" button runs it.
    void AddRow(const std::string& text, std::function<void()> goToShop = {});
    std::function<void()> GoToShop(void (TakeToShopController::*open)());
    void ShowCard(MainCard* card, const std::string& title, const std::string& picture = {});
    std::string ExpansionPicture(const MainCard* card, int n) const;
    void SwitchToUnlockPanel();
    void ShowPanel();
    void ScrollDownAndBack();
    void DestroyRows();
    void PayPendingCountUps();
    eng::Routine CountUp(bool cash, int start, int target);
    void GrantCash(int dollars, bool doubledReward);
    void GrantEnergy(int energy, bool doubledReward);

    int pendingCash_ = 0, pendingEnergy_ = 0;  // doubled amounts still counting up
};

}  // namespace garmora

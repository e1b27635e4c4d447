#pragma once
// The two licence cards of the store computer's services tab, paid with energy once the shop
// level allows: the checkout-queue licence (COQueueLicenseCard: the queue upgrades become
// available) and the cashier licence (HireCashierLicenseCard: cashiers can be hired at once).
// What is bought lives in the preference key, so the look is rebuilt from it whenever the card
// is shown; buying opens the card's information panel over the store canvas.
//
//   Start, OnEnable  UpdateAvailableStatus (the store computer opens or its tab is shown).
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

class UICanvas;

class ServiceLicenseCard : public eng::Component {
public:
    eng::ui::Button* buyServiceBttn = nullptr;
    eng::GameObject* lockedInstGO = nullptr;    // shown while the level is too low
    eng::GameObject* unLockedInstGO = nullptr;  // shown once bought
    eng::GameObject* highlighterGO = nullptr;
    eng::ui::Button* infoNextBttn = nullptr;    // the information panel's "Next"
    int requiredEnergy = 0;
    int requiredShopLevel = 1;
    eng::ui::Text* requiredLvlText = nullptr;
    eng::ui::Text* requiredEnergyText = nullptr;

    // Bought look, or the level text with the buy button (level reached) or the locked overlay.
    void UpdateAvailableStatus();
    // Closes the information panel.
    void OnTapToNextPressed();
    bool Owned() const;

protected:
    void Start() override;
    void OnEnable() override;

    // Energy taken, key set, information panel opened, event, reports; refused without energy.
    void Buy();

    // What tells the two cards apart.
    virtual int Key() const = 0;                   // the preference key, 1 once bought
    virtual void SetKey() const = 0;
    virtual UICanvas* InfoPanel() const = 0;
    virtual bool HidesBuyWhenLocked() const = 0;   // the cashier card leaves its button as it is
    virtual void Purchased() = 0;                  // the card's own steps and event
    virtual const char* DesignEvent() const = 0;   // + the shop level
    virtual const char* CurrencySink() const = 0;
    virtual const char* UnlockItem() const = 0;    // the unlock report's item name and type
    virtual const char* UnlockType() const = 0;
    virtual void BindBuy() = 0;                    // the purchase operation onto the buy button

private:
    void BoughtLook();
};

class COQueueLicenseCard : public ServiceLicenseCard {
public:
    UICanvas* COQueueUpdateInstPanel = nullptr;
    static inline eng::StaticEvent<int, ProgressionObjectiveType> onCOCLicensePurchased;

    void OnCOQueueLicenseBuy() { Buy(); }

protected:
    int Key() const override;
    void SetKey() const override;
    UICanvas* InfoPanel() const override { return COQueueUpdateInstPanel; }
    bool HidesBuyWhenLocked() const override { return true; }
    void Purchased() override;
    const char* DesignEvent() const override { return "Queue_License_Unlocked_"; }
    const char* CurrencySink() const override { return "COQueueLicenseCost"; }
    const char* UnlockItem() const override { return "COQueueLicense"; }
    const char* UnlockType() const override { return "COQueueLicenseUnlock"; }
    void BindBuy() override;
};

class HireCashierLicenseCard : public ServiceLicenseCard {
public:
    UICanvas* HireCashierInstPanel = nullptr;
    static inline eng::StaticEvent<int, ProgressionObjectiveType> onCashierLicensePurchased;

    void OnCashierLicenseBuy() { Buy(); }

protected:
    int Key() const override;
    void SetKey() const override;
    UICanvas* InfoPanel() const override { return HireCashierInstPanel; }
    bool HidesBuyWhenLocked() const override { return false; }
    void Purchased() override;
    const char* DesignEvent() const override { return "Cashier_License_Unlocked_"; }
    const char* CurrencySink() const override { return "CashierLicenseCost"; }
    const char* UnlockItem() const override { return "CashierLicense"; }
    const char* UnlockType() const override { return "CashierLicenseUnlock"; }
    void BindBuy() override;
};

}  // namespace garmora

#pragma once
// The two rewarded-ad ways into hiring: the rewarded cashier's panel (its hire button asks for a
// rewarded ad of kind HireCashier; the reward hires it unless the player stands at the counter)
// and the re-hire popup offered at a new day after a shift has ended ("Do you want to re-hire "
// + name + "!", the last price paid, "12 Hours" or "6 Hours"; paid with the last cost, or with a
// rewarded ad of kind HireCashierPopUp when the last hire was by ad). A re-hired cashier stands
// at the counter at once with a full shift.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
namespace ui {
class Button;
class Image;
class Text;
struct CanvasSpec;
}  // namespace ui
}  // namespace eng

namespace garmora {

class CashierController;
class CashierManager;
class ReferenceManager;
class UICanvas;

class RewardedCashierHireCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;
    eng::ui::Button* HireBtn = nullptr;
    eng::ui::Button* CloseBtn = nullptr;
    eng::ui::Text* cashierNameText = nullptr;
    eng::Ref<CashierController> currentCashierController;

    void Init(CashierController* cashier);
    void OnHiredClicked();
    void ShowRewardedAd();
    void OnHireCashierRewardClaimed();
    void OnCloseClicked();
    void SetPanels();
    bool IsOpen() const;
    void Bind();

protected:
    void Start() override { Bind(); }

private:
    bool bound_ = false;
};

class CashierHirePopUpCanvas : public eng::Component {
public:
    static constexpr const char* kNotEnough = "Not enough resources.";

    UICanvas* uiCanvas = nullptr;
    CashierManager* cashierManager = nullptr;
    eng::ui::Text* lastCostCashTxt = nullptr;
    eng::ui::Text* lastCostEnergyTxt = nullptr;
    eng::ui::Text* descTxt = nullptr;
    eng::ui::Text* cashierNameText = nullptr;
    eng::ui::Text* workHourText = nullptr;
    eng::ui::Image* cashierRendImg = nullptr;
    std::string cashierRendMale = "cashiers/CashierM1", cashierRendFemale = "cashiers/CashierF1";
    std::string rewCashierRendMale = "cashiers/CashierM1_rewarded", rewCashierRendFemale = "cashiers/CashierF1_rewarded";
    eng::ui::Button* HireBtn_OnCost = nullptr;
    eng::ui::Button* HireBtn_OnRewarded = nullptr;
    eng::ui::Button* CloseBtn = nullptr;
    int energyRequired = 0;
    float cashRequired = 0;

    void InitializePopUp();
    void OnHiredClicked();
    bool DeductCost();
    void OnHiredClickedRewarded();
    void ShowRewardedAd();
    void OnHireCashierRewardClaimed();
    void OnHireDone(bool onRewarded);
    void OnCloseClicked();
    void SetPanels();
    bool IsOpen() const;
    void Bind();

protected:
    void Start() override { Bind(); }

private:
    bool bound_ = false;
};

inline constexpr const char* kRewardedCashierHireCanvasFile = "rewarded_cashier_hire_canvas";
inline constexpr const char* kCashierPopUpCanvasFile = "cashier_popup_canvas";
RewardedCashierHireCanvas* BuildRewardedCashierHireCanvas(eng::Engine& engine, ReferenceManager& refs);
CashierHirePopUpCanvas* BuildCashierHirePopUpCanvas(eng::Engine& engine, ReferenceManager& refs);
std::vector<std::string> RewardedCashierHireCanvasErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> CashierPopUpCanvasErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora

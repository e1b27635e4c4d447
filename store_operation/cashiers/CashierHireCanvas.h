#pragma once
// The hire panel of a job seeker: a pay slider around the pay it demands (± the pay range
// factor), the pay shown as "$" + two decimals, and the energy the pay costs (10 at the lowest
// pay, 5 at the demand, 0 above nine tenths of the range). Hiring takes the pay in cash and the
// energy; the plus and minus buttons step the pay while held (a cent every 0.1 s, after a second
// growing towards $0.50 and five times as often).
//   update: the press-and-hold steps.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
struct CanvasSpec;
}  // namespace ui
}  // namespace eng

namespace garmora {

class CashierController;
class ContinuousButtonHandler;
class ReferenceManager;
class UICanvas;

class CashierHireCanvas : public eng::Component {
public:
    static constexpr const char* kNotEnough = "Not enough resources.";

    UICanvas* uiCanvas = nullptr;
    eng::ui::Image* cashierRendImg = nullptr;
    eng::ui::Text* cashierNameText = nullptr;
    eng::ui::Text* cashierPayText = nullptr;
    eng::ui::Text* energyText = nullptr;
    eng::ui::Button* HireBtn = nullptr;
    eng::ui::Button* RejectBtn = nullptr;
    eng::ui::Button* CloseBtn = nullptr;
    eng::Ref<CashierController> currentCashierController;
    float currentCashierDemandPay = 0;
    float cashiersCurrentPay = 0;
    int energyRequired = 0;
    float cashRequired = 0;
    long long cashRequiredCents = 0;
    float cashierPayMinLim = 0, cashierPayMaxLim = 0;
    float sliderSoundPlayThreshold = 0.1f;
    eng::ui::Slider* paySlider = nullptr;
    ContinuousButtonHandler* plusBttn = nullptr;
    ContinuousButtonHandler* minusBttn = nullptr;
    float minIncrementVal = 0.01f;
    float maxIncrementVal = 0.5f;
    float incrementIncreaseRate = 0.05f;
    float maxMultiplier = 5.f;
    float multiplierIncreaseRate = 0.5f;
    float speedIncreaseThreshold = 1.f;
    float incrementVal = 0.01f;
    float incrementMultiplier = 1.f;
    float buttonHoldTime = 0;
    float timeSinceLastUpdate = 1.f;
    float priceUpdateSpeed = 0.1f;
    float normalizedValue = 0;
    float lastSliderValue = 0;

    void Init(CashierController* cashier);
    void CalculateCost(float sliderValue);
    void OnSliderValueChanged(float value);
    void OnHiredClicked();
    bool DeductCost();
    void OnHireDone();
    void OnRejectedClicked();
    void OnCloseClicked();
    void SetPanels();
    bool IsOpen() const;
    void Bind();

protected:
    void Start() override { Bind(); }
    void Update() override;

private:
    int Index() const;
    bool bound_ = false;
    bool initializing_ = false;
};

inline constexpr const char* kCashierHireCanvasFile = "cashier_hire_canvas";
CashierHireCanvas* BuildCashierHireCanvas(eng::Engine& engine, ReferenceManager& refs);
std::vector<std::string> CashierHireCanvasErrors(const eng::ui::CanvasSpec& spec);

// Design events of the cashier panels go to the analytics hub when there is one.
void CashierDesignEvent(const std::string& name);

}  // namespace garmora

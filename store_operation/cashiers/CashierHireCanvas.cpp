/*
 * Runs the hire panel: Init loads a cashier's demand into the slider, and the slider or the held
 * buttons then change the offered pay. Both routes store the pay rounded to cents in
 * cashiersCurrentPay and call CalculateCost, which sets the cash and energy that DeductCost later
 * checks and takes. Hire, reject and close each shut the panel through SetPanels and then hand the
 * decision to the CashierController. The end of the file ties the members to the elements of the
 * canvas file and builds the panel.
 */
#include "store_operation/cashiers/CashierHireCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/MoneyText.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/store/StorePayment.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/cashiers/CashierCanvasBuild.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierNumbers.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
void SliderSound() {
    if (Refs() && Refs()->SoundManager) Refs()->SoundManager->PlayPriceSlider();
}
void SetText(eng::ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
}  // namespace

void CashierDesignEvent(const std::string& name) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(name);
}

// Reached from the builder, Start and Init, so bound_ keeps each listener from being added more
// than once; a doubled one would handle a single click twice. The widgets must be assigned before
// the first call, because later calls add nothing.
void CashierHireCanvas::Bind() {
    if (bound_) return;
    bound_ = true;
    if (paySlider) paySlider->onValueChanged.AddListener([this](float v) { OnSliderValueChanged(v); });
    if (HireBtn) HireBtn->onClick.AddListener([this] { OnHiredClicked(); });
    if (RejectBtn) RejectBtn->onClick.AddListener([this] { OnRejectedClicked(); });
    if (CloseBtn) CloseBtn->onClick.AddListener([this] { OnCloseClicked(); });
}

bool CashierHireCanvas::IsOpen() const { return gameObject()->activeSelf(); }

int CashierHireCanvas::Index() const {
    const CashierController* c = currentCashierController.Get();
    return c ? c->cashierIndex : 0;
}

// A null cashier is stored and the rest is skipped. Otherwise the range is centred on the demand:
// a pay of 20 with a range factor of 5 gives 15 to 25.
void CashierHireCanvas::Init(CashierController* cashier) {
    Bind();
    currentCashierController = cashier;
    if (!cashier) return;
    cashier->OnPlayerInteracted();
    const float pay = cashier->cashierPay;
    currentCashierDemandPay = cashiersCurrentPay = pay;
    cashierPayMinLim = pay - GameConstants::cashierPayRangeFactor;
    cashierPayMaxLim = pay + GameConstants::cashierPayRangeFactor;
    if (paySlider) {
        // Moving the range is not an offer: only the pay itself is taken, without a sound.
        initializing_ = true;
        paySlider->setMinValue(cashierPayMinLim);
        paySlider->setMaxValue(cashierPayMaxLim);
        paySlider->setValue(pay);
        initializing_ = false;
    }
    cashiersCurrentPay = pay;
    // The slider sound is measured from here, so the demand itself is the first reference point.
    lastSliderValue = pay;
    if (cashierRendImg) cashierRendImg->sprite = cashier->cashierRend;
    SetText(cashierNameText, cashier->currentName);
    CalculateCost(cashiersCurrentPay);
    CashierDesignEvent("Cashier_Panel_Opened");
    GameEventsAnalytics::Report_CashierHireStatus(cashier->cashierIndex, "Started");
}

// The argument only feeds normalizedValue: 17.5 in a range of 15 to 25 gives 0.25. The cost comes
// from cashiersCurrentPay, so callers must set that first. DeductCost works with the cents; the
// float copy is what it stores as the last cost.
void CashierHireCanvas::CalculateCost(float value) {
    const float range = cashierPayMaxLim - cashierPayMinLim;
    normalizedValue = range > 0 ? (value - cashierPayMinLim) / range : 0.f;
    // Worked in whole cents, so that the demand itself is exactly the middle of the range.
    const CashierCost cost = CashierHireCost(cashiersCurrentPay, currentCashierDemandPay, GameConstants::cashierPayRangeFactor);
    energyRequired = cost.energy;
    cashRequiredCents = cost.cashCents;
    cashRequired = static_cast<float>(static_cast<double>(cost.cashCents) / 100.0);
    SetText(energyText, std::to_string(energyRequired));
    SetText(cashierPayText, "$" + MoneyText(cashiersCurrentPay));
}

void CashierHireCanvas::OnSliderValueChanged(float value) {
    if (initializing_) return;
    cashiersCurrentPay = eng::RoundToCents(value);
    CalculateCost(cashiersCurrentPay);
    // Movement adds up since the last sound, not since the last event. With the default 0.1, going
    // from 20.00 to 20.06 is silent, and 20.12 sounds and becomes the new reference. The pay above
    // is updated either way.
    if (std::fabs(value - lastSliderValue) >= sliderSoundPlayThreshold) {
        ReferenceManager* refs = Refs();
        if (GameConstants::isTutorial && refs && refs->TutorialController && refs->TutorialController->setPriceIndHand)
            refs->TutorialController->setPriceIndHand->SetActive(false);
        SliderSound();
        lastSliderValue = value;
    }
}

void CashierHireCanvas::Update() {
    const float dt = eng::Time::deltaTime();
    timeSinceLastUpdate += dt;
    const bool plus = plusBttn && plusBttn->isPointerDown;
    const bool minus = minusBttn && minusBttn->isPointerDown;
    if (!plus && !minus) {
        timeSinceLastUpdate = 1;  // the next press steps at once
        incrementVal = minIncrementVal;
        incrementMultiplier = 1;
        buttonHoldTime = 0;
        return;
    }
    buttonHoldTime += dt;
    // The wait shrinks as the multiplier grows: 0.1 s at 1, 0.02 s at 5. At most one step is taken
    // per frame, and plus wins when both buttons are held.
    if (timeSinceLastUpdate >= priceUpdateSpeed / incrementMultiplier) {
        float pay = cashiersCurrentPay;
        if (plus) {
            pay = std::clamp(pay + incrementVal, cashierPayMinLim, cashierPayMaxLim);
            if (pay < cashierPayMaxLim) SliderSound();
        } else if (pay - incrementVal < cashierPayMinLim) {
            pay = cashierPayMinLim;
        } else {
            pay = std::min(pay - incrementVal, cashierPayMaxLim);
            if (pay > cashierPayMinLim) SliderSound();
        }
        cashiersCurrentPay = eng::RoundToCents(pay);
        // No notification, because the pay and cost are set here and OnSliderValueChanged would
        // add its own sound and move lastSliderValue.
        if (paySlider) paySlider->SetValueWithoutNotify(cashiersCurrentPay);
        CalculateCost(cashiersCurrentPay);
        timeSinceLastUpdate = 0;
    }
    // After the first second, by default, both the step and the rate grow with the time held. The
    // multiplier goes from 1 to 5 in 8 s at 0.5 per second, the step from 0.01 to 0.50 in 9.8 s at
    // 0.05 per second. Letting go resets both.
    if (buttonHoldTime >= speedIncreaseThreshold) {
        incrementMultiplier = std::min(incrementMultiplier + multiplierIncreaseRate * dt, maxMultiplier);
        incrementVal = std::clamp(incrementVal + incrementIncreaseRate * dt, minIncrementVal, maxIncrementVal);
    }
}

void CashierHireCanvas::OnHiredClicked() {
    if (UICanvases* c = UICanvases::Instance()) c->VibrateAndSoundBttn(true);
    // A job seeker already on its way out (the day ended under the panel) is hired by nobody.
    const CashierController* seeker = currentCashierController.Get();
    if (!seeker || seeker->hasLeft) return;
    // When the cost cannot be met the panel stays open, so the player can change the offer.
    if (!DeductCost()) return;
    OnHireDone();
    GameEventsAnalytics::Report_CurrencySink("CashierCost");
}

// Cash and energy are both checked before either is taken, so a refusal costs nothing.
bool CashierHireCanvas::DeductCost() {
    if (!CashCoversCents(cashRequiredCents) || PrefsManager::energy() < energyRequired) {
        if (UICanvases* c = UICanvases::Instance()) c->ShowRedHint(kNotEnough);
        return false;
    }
    PayCashCents(cashRequiredCents);
    PrefsManager::setEnergy(PrefsManager::energy() - energyRequired);
    PrefsManager::setLastCashierCostCash(cashRequired);
    PrefsManager::setLastCashierCostEnergy(energyRequired);
    return true;
}

void CashierHireCanvas::OnHireDone() {
    SetPanels();
    const int index = Index();
    if (CashierController* c = currentCashierController.Get()) c->OnHired();
    CashierDesignEvent("Cashier_Hired");
    CashierDesignEvent("Cashier_Hired_Outside");
    GameEventsAnalytics::Report_CashierHireStatus(index, "Hired");
}

void CashierHireCanvas::OnRejectedClicked() {
    SetPanels();
    // Read before the cashier reacts, because Index falls back to 0 once the reference no longer
    // yields a cashier.
    const int index = Index();
    if (CashierController* c = currentCashierController.Get()) c->OnRejected();
    CashierDesignEvent("Cashier_Rejected");
    GameEventsAnalytics::Report_CashierHireStatus(index, "Rejected");
}

void CashierHireCanvas::OnCloseClicked() {
    SetPanels();
    const int index = Index();
    if (CashierController* c = currentCashierController.Get()) c->OnHirePanelClosed();
    CashierDesignEvent("Cashier_Panel_Closed");
    GameEventsAnalytics::Report_CashierHireStatus(index, "Closed");
}

void CashierHireCanvas::SetPanels() {
    if (UICanvases* c = UICanvases::Instance()) c->NewCanvasState(uiCanvas, false, true, false);
    ReferenceManager* refs = Refs();
    if (refs && refs->ObjectiveController) refs->ObjectiveController->ActivateAndSlideInIfWasActive();
}

// ---- the panel

namespace {
// The canvas keeps ContinuousButtonHandler pointers, which a table of Button members cannot fill.
// The plain buttons are bound into this temporary holder and converted while the panel is built.
struct HoldButtons {
    eng::ui::Button* plus = nullptr;
    eng::ui::Button* minus = nullptr;
};
const eng::ui::BindingTable<CashierHireCanvas>& Bindings() {
    namespace ui = eng::ui;
    using C = CashierHireCanvas;
    static const ui::BindingTable<C> table = {
        ui::Bind("CashierHireCanvas.cashierRendImg", &C::cashierRendImg, "Panel/cashierRendImg"),
        ui::Bind("CashierHireCanvas.cashierNameText", &C::cashierNameText, "Panel/cashierNameText"),
        ui::Bind("CashierHireCanvas.cashierPayText", &C::cashierPayText, "Panel/cashierPayText"),
        ui::Bind("CashierHireCanvas.energyText", &C::energyText, "Panel/energyText"),
        ui::Bind("CashierHireCanvas.HireBtn", &C::HireBtn, "Panel/HireBtn"),
        ui::Bind("CashierHireCanvas.RejectBtn", &C::RejectBtn, "Panel/RejectBtn"),
        ui::Bind("CashierHireCanvas.CloseBtn", &C::CloseBtn, "Panel/CloseBtn"),
        ui::Bind("CashierHireCanvas.paySlider", &C::paySlider, "Panel/paySlider")};
    return table;
}
const eng::ui::BindingTable<HoldButtons>& HoldBindings() {
    static const eng::ui::BindingTable<HoldButtons> table = {
        eng::ui::Bind("CashierHireCanvas.plusBttn", &HoldButtons::plus, "Panel/plusBttn"),
        eng::ui::Bind("CashierHireCanvas.minusBttn", &HoldButtons::minus, "Panel/minusBttn")};
    return table;
}
}  // namespace

// Checks the same tables the builder applies, so a binding added to either one is covered here
// too.
std::vector<std::string> CashierHireCanvasErrors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors = CashierPanelErrors(spec, Bindings());
    eng::ui::CheckBindings(spec, HoldBindings(), errors);
    return errors;
}

CashierHireCanvas* BuildCashierHireCanvas(eng::Engine& e, ReferenceManager& refs) {
    auto* canvas = BuildCashierPanel(e, kCashierHireCanvasFile, Bindings(), [](CashierHireCanvas& c, eng::GameObject* go) {
        // This step runs before BuildCashierPanel binds the listeners and closes the panel. If the
        // canvas file cannot be read it does not run, and the pointer in UICanvases is left alone.
        HoldButtons buttons;
        eng::ui::ApplyBindings(buttons, go, HoldBindings());
        c.plusBttn = MakeHoldButton(buttons.plus);
        c.minusBttn = MakeHoldButton(buttons.minus);
    });
    if (canvas && refs.UICanvases) refs.UICanvases->cashierHireCanvas = canvas;
    return canvas;
}

}  // namespace garmora

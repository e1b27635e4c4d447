/*
 * Runs the panel that sets a product's selling price, followed by a separate keypad board. Init
 * loads a product and its stored price; after that the slider handler and the hold steps in Update
 * both write the rounded price straight into product->userPrice and refresh the texts.
 * energyRequired links this to confirming: UpdateEnergyText sets it as the price changes, and
 * OnOkClicked charges it, stores the price in the licence entry and copies it to matching racks.
 * BuildSetPriceCanvas creates the panel, hidden, from the same binding tables that
 * SetPriceCanvasErrors checks.
 */
#include "player_stock/products/SetPriceCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/CanvasFile.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "foundation/ui/GameCanvasFile.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/TagboardInteractable.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "foundation/ui/MoneyText.h"
#include "progression/licenses/LicenseData.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
UICanvases* Canvases() { return UICanvases::Current(); }
void SliderSound() {
    if (Refs() && Refs()->SoundManager) Refs()->SoundManager->PlayPriceSlider();
}
void SetText(eng::ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
}  // namespace

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 0.125 becomes 0.12 and 0.375 becomes 0.38. The work is done in double so that the
// multiplication by 100 adds no float error.
float RoundToCents(float x) { return static_cast<float>(std::nearbyint(static_cast<double>(x) * 100.0) / 100.0); }

std::array<float, 4> SetPriceThresholds(float market) {
    return {RoundToCents(market * 1.0f), RoundToCents(market * 1.1f), RoundToCents(market * 1.2f),
            RoundToCents(market * 1.3f)};
}

// Prices are compared as whole cents, so float noise cannot push a price that equals a bound into
// the next tier. With a market price of 10.00, 11.00 costs 1, 11.01 costs 2, 12.01 costs 4 and
// 13.01 costs 6.
int SetPriceEnergyCost(float price, const std::array<float, 4>& t, int alreadySpent) {
    const long long p = std::llround(static_cast<double>(RoundToCents(price)) * 100.0);
    auto cents = [](float v) { return std::llround(static_cast<double>(v) * 100.0); };
    int cost = 6;
    if (p <= cents(t[0]))
        cost = 0;
    else if (p <= cents(t[1]))
        cost = 1;
    else if (p <= cents(t[2]))
        cost = 2;
    else if (p <= cents(t[3]))
        cost = 4;
    // Moving up to a dearer tier costs its full amount, not the difference: with 2 already spent,
    // a tier of 4 costs 4.
    return alreadySpent >= cost ? 0 : cost;
}

// "$" and two decimals; a loss keeps its minus sign after the "$" ("$-1.50").
std::string SetPriceCanvas::Dollars(float value) { return "$" + MoneyText(value); }

bool SetPriceCanvas::IsOpen() const { return gameObject()->activeSelf() && enabled(); }

void SetPriceCanvas::Start() { Bind(); }

// Start, Init and the builder all call this, and the flag keeps a second call from adding the
// listeners again, which would make one OK press charge twice. The flag is set even when the
// button or slider is null, so the widgets must be assigned before the first call.
void SetPriceCanvas::Bind() {
    if (bound_) return;
    bound_ = true;
    if (okButton) okButton->onClick.AddListener([this] { OnOkClicked(); });
    if (priceSlider) priceSlider->onValueChanged.AddListener([this](float v) { OnSliderValueChanged(v); });
}

void SetPriceCanvas::GetEnergyConsumptionThresholds() {
    if (product) thresholds = SetPriceThresholds(product->marketPrice);
}

// Prepares the panel for one product but does not activate it. The limits, texts and thresholds
// are set before the price, because the energy shown for that price is worked out from the
// thresholds.
void SetPriceCanvas::Init(Product* p, TagboardInteractable* board) {
    if (!p) return;
    Bind();
    product = p;
    currentTagboard = board;
    userPriceMinLim = 0.1f;
    userPriceMaxLim = p->marketPrice + p->marketPrice * 0.4f;
    if (priceSlider) {
        priceSlider->setMinValue(userPriceMinLim);
        priceSlider->setMaxValue(userPriceMaxLim);
    }
    SetText(productNameText, p->productName);
    if (productImage) productImage->sprite = p->productRender;
    SetText(productCostText, "Cost: " + Dollars(p->unitPrice));
    SetText(marketPriceText, "Market: " + Dollars(p->marketPrice));
    // These mark the bands next to the limits where a held button slows down. A market price of
    // 10.00 gives limits of 0.10 and 14.00, and bands below 0.30 and above 13.80.
    minValDistance = userPriceMinLim + 0.2f;
    maxValDistance = userPriceMaxLim - 0.2f;
    GetEnergyConsumptionThresholds();
    const ProductLicense* entry = p->LicenseEntry();
    if (entry && entry->hasUserSetPrice) {
        // Set before UpdateProfitText, which reads the price from the product and not from the
        // licence entry.
        p->userPrice = entry->userPrice;
        SetText(priceText, Dollars(entry->userPrice));
        UpdateProfitText();
        if (priceSlider) priceSlider->setValue(entry->userPrice);
    } else {
        SetText(profitText, "$0.00");
        SetText(priceText, Dollars(p->marketPrice));
        if (priceSlider) priceSlider->setValue(p->marketPrice);
        // With no stored price the market price becomes the product's price as soon as the panel
        // is loaded, before OK is pressed.
        p->hasSetUserPrice = true;
        p->userPrice = p->marketPrice;
    }
    // The board takes no hits while the panel is open; OnOkClicked and OnDisable both switch its
    // collider back on.
    if (board && board->boardCollider) board->boardCollider->setEnabled(false);
    UpdateEnergyText(priceSlider ? priceSlider->value() : p->userPrice);
}

// DeductEnergy charges the energyRequired left here, so code that changes the price must call this
// afterwards, or OK would charge for the earlier price.
void SetPriceCanvas::UpdateEnergyText(float value) {
    const ProductLicense* entry = product ? product->LicenseEntry() : nullptr;
    energyRequired = SetPriceEnergyCost(value, thresholds, entry ? entry->spentEnergyForSetPrice : 0);
    SetText(energyText, "Energy: " + std::to_string(energyRequired));
}

// Profit is per single item. Selling exactly at cost counts as green; a unit price of 5.00 sold at
// 4.00 shows "$-1.00" in red.
void SetPriceCanvas::UpdateProfitText() {
    if (!product) return;
    const float profit = product->userPrice - product->unitPrice;
    SetText(profitText, Dollars(profit));
    if (profitText) profitText->color = product->userPrice < product->unitPrice ? redColor : greenColor;
}

// The price goes into the product while the slider moves, but the licence entry and the racks
// change only on OK.
void SetPriceCanvas::OnSliderValueChanged(float value) {
    if (!product) return;
    product->userPrice = RoundToCents(value);
    SetText(priceText, Dollars(product->userPrice));
    UpdateProfitText();
    if (!isOnceSlider) {
        product->hasSetUserPrice = true;
        isOnceSlider = true;
    }
    // Every move prices its tier, the first one too: a dearer price is never left free.
    UpdateEnergyText(value);
    // lastSliderValue moves only when a sound plays, so slow drags add up: with a threshold of
    // 0.1, steps of 0.04 from 0 first sound at 0.12.
    if (std::fabs(value - lastSliderValue) >= sliderSoundPlayThreshold) {
        SliderSound();
        lastSliderValue = value;
    }
}

// Product must not be null; Update checks it before calling. The slider is moved without its
// event, so OnSliderValueChanged does not run as well, and the texts and energy are refreshed here
// instead.
void SetPriceCanvas::SetPriceShown(float price) {
    product->userPrice = RoundToCents(price);
    SetText(priceText, Dollars(product->userPrice));
    UpdateProfitText();
    if (priceSlider) priceSlider->SetValueWithoutNotify(product->userPrice);
    UpdateEnergyText(product->userPrice);
    timeSinceLastUpdate = 0;
}

void SetPriceCanvas::Update() {
    if (!product) return;
    const float dt = eng::Time::deltaTime();
    timeSinceLastUpdate += dt;
    const bool plus = plusBttn && plusBttn->isPointerDown;
    const bool minus = minusBttn && minusBttn->isPointerDown;
    if (!plus && !minus) {
        buttonHoldTime = 0;
        isOnce = false;
        // One second is longer than the default repeat interval of 0.1, so the next press changes
        // the price on its first frame instead of waiting.
        timeSinceLastUpdate = 1;
        incrementVal = 0.01f;
        incrementMultiplier = 1;
        return;
    }
    buttonHoldTime += dt;
    // The multiplier shortens the wait between steps: with priceUpdateSpeed 0.1 it is 0.1 s at 1,
    // 0.02 s at 5 and 0.2 s at 0.5.
    if (timeSinceLastUpdate >= priceUpdateSpeed / incrementMultiplier) {
        if (!isOnce) {
            product->hasSetUserPrice = true;
            isOnce = true;
        }
        float price = product->userPrice;
        // Plus wins when both buttons are held. Reaching either limit is silent, and so is holding
        // the button on there.
        if (plus) {
            price = std::clamp(price + incrementVal, userPriceMinLim, userPriceMaxLim);
            if (price < userPriceMaxLim) SliderSound();
        } else if (price - incrementVal < userPriceMinLim) {
            price = userPriceMinLim;
        } else {
            price = std::min(price - incrementVal, userPriceMaxLim);
            if (price > userPriceMinLim) SliderSound();
        }
        SetPriceShown(price);
    }
    // Until the threshold is reached, the steps stay at one cent and the normal rate, so short
    // holds remain precise.
    if (buttonHoldTime < speedIncreaseThreshold) return;
    const float value = priceSlider ? priceSlider->value() : product->userPrice;
    // Close to the limit the button is heading for, steps fall back to one cent at half the rate,
    // so the price does not jump to the end. Moving away from a limit is not slowed.
    if ((value < minValDistance && minus) || (value > maxValDistance && plus)) {
        incrementVal = 0.01f;
        incrementMultiplier = 0.5f;
        return;
    }
    // The hold has lasted at least speedIncreaseThreshold by here, so the ratio clamps to 1 and
    // the multiplier goes straight to maxMultiplier.
    incrementMultiplier = 1 + (maxMultiplier - 1) * std::clamp(buttonHoldTime / speedIncreaseThreshold, 0.f, 1.f);
    // The step size grows with time held. At the defaults it gains 0.05 per second, taking nearly
    // ten seconds from 0.01 to the 0.5 cap.
    incrementVal = std::min(incrementVal + dt * baseIncrementSpeed * incrementMultiplier, maxIncrementVal);
}

void SetPriceCanvas::OnDisable() {
    // However the panel closes, the board can be used again.
    if (currentTagboard && currentTagboard->boardCollider) currentTagboard->boardCollider->setEnabled(true);
}

// A refusal leaves the energy untouched and returns false, which stops OnOkClicked before anything
// is stored. A free price passes even with no energy left.
bool SetPriceCanvas::DeductEnergy() {
    if (PrefsManager::energy() < energyRequired) {
        if (UICanvases* c = Canvases()) c->ShowRedHint("Not enough energy");
        return false;
    }
    if (energyRequired > 0) PrefsManager::setEnergy(PrefsManager::energy() - energyRequired);
    return true;
}

void SetPriceCanvas::OnOkClicked() {
    if (UICanvases* c = Canvases()) c->VibrateAndSoundBttn(true);
    if (!product || !DeductEnergy()) return;
    OnPriceSetDone(product->userPrice);
    // UpdateAllSessionRacksPrice takes the product to match from this field, so it has to be set
    // first.
    updatedPriceProduct = product;
    UpdateAllSessionRacksPrice(product->userPrice);
    if (currentTagboard && currentTagboard->boardCollider) currentTagboard->boardCollider->setEnabled(true);
    GameEventsAnalytics::Report_CurrencySink("SetPriceCost");
}

// Needs a product, which OnOkClicked has checked. It passes on the energy just charged, which is 0
// for a free price, so it must run before energyRequired is worked out again.
void SetPriceCanvas::OnPriceSetDone(float value) {
    product->UpdateLicenseUserPrice(value, energyRequired);
    if (UICanvases* c = Canvases()) c->NewCanvasState(uiCanvas, false, true, false);
}

// Re-prices the racks of a given product without the panel's product, an energy charge or a change
// to the licence entry.
void SetPriceCanvas::UpdateCurrentRackProductsPrice(float value, Product* p) {
    updatedPriceProduct = p;
    UpdateAllSessionRacksPrice(value);
}

// The first item decides for the whole rack, so this relies on a rack holding one product only.
// Empty racks are passed over. Each stored item has its own userPrice and must be written
// separately, before the tagboard is refreshed.
void SetPriceCanvas::UpdateAllSessionRacksPrice(float value) {
    FurnitureManager* furniture = Refs() ? Refs()->FurnitureManager : nullptr;
    if (!furniture || !updatedPriceProduct) return;
    for (const auto& piece : furniture->sessionFurnitureList) {
        Furniture* f = piece.Get();
        if (!f || !f->racksHolder) continue;
        for (Rack* rack : f->racksHolder->racksComponents) {
            Product* first = rack ? rack->FirstItem() : nullptr;
            if (!first || first->productID != updatedPriceProduct->productID) continue;
            for (const auto& item : rack->storedProducts)
                if (Product* p = item.Get()) {
                    p->userPrice = value;
                    p->hasSetUserPrice = true;
                }
            if (rack->setPriceInteractable) rack->setPriceInteractable->UpdateTagboard(true);
        }
    }
}

// ---- the panel

namespace {
// The panel's buttons, bound before the hold parts join them.
struct SetPriceButtons {
    eng::ui::Button* plus = nullptr;
    eng::ui::Button* minus = nullptr;
};
const eng::ui::BindingTable<SetPriceCanvas>& Bindings() {
    namespace ui = eng::ui;
    static const ui::BindingTable<SetPriceCanvas> table = {
        ui::Bind("SetPriceCanvas.productImage", &SetPriceCanvas::productImage, "Panel/ProductImage"),
        ui::Bind("SetPriceCanvas.productNameText", &SetPriceCanvas::productNameText, "Panel/ProductName"),
        ui::Bind("SetPriceCanvas.productCostText", &SetPriceCanvas::productCostText, "Panel/ProductCost"),
        ui::Bind("SetPriceCanvas.marketPriceText", &SetPriceCanvas::marketPriceText, "Panel/MarketPrice"),
        ui::Bind("SetPriceCanvas.profitText", &SetPriceCanvas::profitText, "Panel/Profit"),
        ui::Bind("SetPriceCanvas.priceText", &SetPriceCanvas::priceText, "Panel/Price"),
        ui::Bind("SetPriceCanvas.energyText", &SetPriceCanvas::energyText, "Panel/Energy"),
        ui::Bind("SetPriceCanvas.okButton", &SetPriceCanvas::okButton, "Panel/OkButton"),
        ui::Bind("SetPriceCanvas.priceSlider", &SetPriceCanvas::priceSlider, "Panel/PriceSlider")};
    return table;
}
// Kept apart from the main table because the panel's own fields are ContinuousButtonHandler
// pointers, while the canvas file supplies plain buttons; MakeHoldButton turns one into the other.
const eng::ui::BindingTable<SetPriceButtons>& ButtonBindings() {
    static const eng::ui::BindingTable<SetPriceButtons> table = {
        eng::ui::Bind("SetPriceCanvas.plusBttn", &SetPriceButtons::plus, "Panel/PlusButton"),
        eng::ui::Bind("SetPriceCanvas.minusBttn", &SetPriceButtons::minus, "Panel/MinusButton")};
    return table;
}
const eng::ui::BindingTable<UICanvas>& PanelBinding() {
    static const eng::ui::BindingTable<UICanvas> table = {
        eng::ui::Bind("UICanvas.scalingPanel", &UICanvas::scalingPanel, "Panel")};
    return table;
}
// The check asks for both colours, while the builder falls back to the class defaults when one is
// absent.
const std::vector<eng::ui::ValueNeed> kValues = {{"redColor", eng::ui::ValueKind::Color},
                                                 {"greenColor", eng::ui::ValueKind::Color}};
}  // namespace

std::vector<std::string> SetPriceCanvasErrors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, PanelBinding(), errors);
    eng::ui::CheckBindings(spec, Bindings(), errors);
    eng::ui::CheckBindings(spec, ButtonBindings(), errors);
    eng::ui::CheckValues(spec, kValues, errors);
    return errors;
}

// Gives null when the canvas file cannot be read, so callers must test the result.
SetPriceCanvas* BuildSetPriceCanvas(eng::Engine& e, ReferenceManager& refs) {
    const auto spec = ReadGameCanvas(kSetPriceCanvasFile);
    if (!spec) return nullptr;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
    eng::GameObject* go = built.root();
    auto* wrapper = go->AddComponent<UICanvas>();
    eng::ui::ApplyBindings(*wrapper, go, PanelBinding());
    auto* canvas = go->AddComponent<SetPriceCanvas>();
    canvas->uiCanvas = wrapper;
    eng::ui::ApplyBindings(*canvas, go, Bindings());
    canvas->redColor = spec->ColorValue("redColor", canvas->redColor);
    canvas->greenColor = spec->ColorValue("greenColor", canvas->greenColor);
    SetPriceButtons buttons;
    eng::ui::ApplyBindings(buttons, go, ButtonBindings());
    canvas->plusBttn = MakeHoldButton(buttons.plus);
    canvas->minusBttn = MakeHoldButton(buttons.minus);
    // Comes after ApplyBindings, since binding earlier would find no OK button or slider and still
    // mark the work as done.
    canvas->Bind();
    go->SetActive(false);
    if (refs.UICanvases) refs.UICanvases->setPriceCanvas = canvas;
    return canvas;
}

// ---- the keypad board

void MSetPrice::OnclickPriceButton() {
    InputString.clear();
    if (BoardScreen) BoardScreen->setText("");
    if (InputBoard) InputBoard->SetActive(true);
}

// Appends whatever it is given without checking; OnClickOk judges the finished text.
void MSetPrice::Input(const std::string& value) {
    InputString += value;
    if (BoardScreen) BoardScreen->setText(InputString);
}

void MSetPrice::OnClickOk() {
    // Only a whole typed number counts: "", "abc", "1.2.3" or "5x" leave the price.
    std::size_t used = 0;
    float typed = 0;
    bool ok = false;
    try {
        // stof throws when there is no number or it is out of range, and stops quietly at trailing
        // text, which the used count reveals: "5x" uses 1 of 2 characters. It also accepts "inf"
        // and "nan", hence the isfinite test.
        typed = std::stof(InputString, &used);
        ok = used == InputString.size() && std::isfinite(typed);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) Price = std::clamp(typed, MinimumProfit, MaximumProfit);
    // Runs for rejected text too, so the board goes back to showing the price that is still in
    // force.
    UpdatePriceText();
    SetSliderValue(SliderPosition());
    if (InputBoard) InputBoard->SetActive(false);
}

void MSetPrice::UpdatePriceText() {
    if (PriceText) PriceText->setText(MoneyPlainText(Price));
}

void MSetPrice::SetSliderValue(float value) {
    if (Slider) Slider->SetValueWithoutNotify(value);
}

void MSetPrice::ModifyPrice(float mod) {
    Price = std::clamp(Price + mod, MinimumProfit, MaximumProfit);
    UpdatePriceText();
    SetSliderValue(SliderPosition());
}

// Maps the slider's 0 to 1 onto the two limits: with limits 2 and 12, position 0.25 gives 4.50.
// Without a slider the price becomes MinimumProfit.
void MSetPrice::SetPriceBySlider() {
    const float s = Slider ? std::clamp(Slider->value(), 0.f, 1.f) : 0.f;
    Price = RoundToCents(MinimumProfit + (MaximumProfit - MinimumProfit) * s);
    UpdatePriceText();
}

// The inverse of SetPriceBySlider: 4.50 between 2 and 12 gives 0.25. Equal limits are handled
// first because they would divide by zero.
float MSetPrice::SliderPosition() const {
    if (MaximumProfit == MinimumProfit) return 0.f;
    return std::clamp((Price - MinimumProfit) / (MaximumProfit - MinimumProfit), 0.f, 1.f);
}

}  // namespace garmora

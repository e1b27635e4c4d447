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
#include "engine/ui/UiFactory.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/StockPanelsLayout.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/TagboardInteractable.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/store/CatalogueCards.h"
#include "progression/licenses/LicenseData.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
UICanvases* Canvases() {
    if (Refs() && Refs()->UICanvases) return Refs()->UICanvases;
    return UICanvases::Instance();
}
void SliderSound() {
    if (Refs() && Refs()->SoundManager) Refs()->SoundManager->PlayPriceSlider();
}
void SetText(eng::ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
}  // namespace

float RoundToCents(float x) { return static_cast<float>(std::nearbyint(static_cast<double>(x) * 100.0) / 100.0); }

std::array<float, 4> SetPriceThresholds(float market) {
    return {RoundToCents(market * 1.0f), RoundToCents(market * 1.1f), RoundToCents(market * 1.2f),
            RoundToCents(market * 1.3f)};
}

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
    return alreadySpent >= cost ? 0 : cost;
}

std::string SetPriceCanvas::Dollars(float value) { return "$" + MoneyTwoDecimals(value); }

bool SetPriceCanvas::IsOpen() const { return gameObject()->activeSelf() && enabled(); }

void SetPriceCanvas::Start() { Bind(); }

void SetPriceCanvas::Bind() {
    if (bound_) return;
    bound_ = true;
    if (okButton) okButton->onClick.AddListener([this] { OnOkClicked(); });
    if (priceSlider) priceSlider->onValueChanged.AddListener([this](float v) { OnSliderValueChanged(v); });
}

void SetPriceCanvas::GetEnergyConsumptionThresholds() {
    if (product) thresholds = SetPriceThresholds(product->marketPrice);
}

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
    SetText(productCostText, "Cost: " + Dollars(p->unitPrice));
    SetText(marketPriceText, "Market: " + Dollars(p->marketPrice));
    minValDistance = userPriceMinLim + 0.2f;
    maxValDistance = userPriceMaxLim - 0.2f;
    GetEnergyConsumptionThresholds();
    const ProductLicense* entry = p->LicenseEntry();
    if (entry && entry->hasUserSetPrice) {
        p->userPrice = entry->userPrice;
        SetText(priceText, Dollars(entry->userPrice));
        UpdateProfitText();
        if (priceSlider) priceSlider->setValue(entry->userPrice);
    } else {
        SetText(profitText, "$0.00");
        SetText(priceText, Dollars(p->marketPrice));
        if (priceSlider) priceSlider->setValue(p->marketPrice);
        p->hasSetUserPrice = true;
        p->userPrice = p->marketPrice;
    }
    if (board && board->boardCollider) board->boardCollider->setEnabled(false);
    UpdateEnergyText(priceSlider ? priceSlider->value() : p->userPrice);
}

void SetPriceCanvas::UpdateEnergyText(float value) {
    const ProductLicense* entry = product ? product->LicenseEntry() : nullptr;
    energyRequired = SetPriceEnergyCost(value, thresholds, entry ? entry->spentEnergyForSetPrice : 0);
    SetText(energyText, "Energy: " + std::to_string(energyRequired));
}

void SetPriceCanvas::UpdateProfitText() {
    if (!product) return;
    const float profit = product->userPrice - product->unitPrice;
    SetText(profitText, Dollars(profit));
    if (profitText) profitText->color = product->userPrice < product->unitPrice ? redColor : greenColor;
}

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
    if (std::fabs(value - lastSliderValue) >= sliderSoundPlayThreshold) {
        SliderSound();
        lastSliderValue = value;
    }
}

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
        timeSinceLastUpdate = 1;
        incrementVal = 0.01f;
        incrementMultiplier = 1;
        return;
    }
    buttonHoldTime += dt;
    if (timeSinceLastUpdate >= priceUpdateSpeed / incrementMultiplier) {
        if (!isOnce) {
            product->hasSetUserPrice = true;
            isOnce = true;
        }
        float price = product->userPrice;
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
    if (buttonHoldTime < speedIncreaseThreshold) return;
    const float value = priceSlider ? priceSlider->value() : product->userPrice;
    if ((value < minValDistance && minus) || (value > maxValDistance && plus)) {
        incrementVal = 0.01f;
        incrementMultiplier = 0.5f;
        return;
    }
    incrementMultiplier = 1 + (maxMultiplier - 1) * std::clamp(buttonHoldTime / speedIncreaseThreshold, 0.f, 1.f);
    incrementVal = std::min(incrementVal + dt * baseIncrementSpeed * incrementMultiplier, maxIncrementVal);
}

void SetPriceCanvas::OnDisable() {
    // However the panel closes, the board can be used again.
    if (currentTagboard && currentTagboard->boardCollider) currentTagboard->boardCollider->setEnabled(true);
}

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
    updatedPriceProduct = product;
    UpdateAllSessionRacksPrice(product->userPrice);
    if (currentTagboard && currentTagboard->boardCollider) currentTagboard->boardCollider->setEnabled(true);
    GameEventsAnalytics::Report_CurrencySink("SetPriceCost");
}

void SetPriceCanvas::OnPriceSetDone(float value) {
    product->UpdateLicenseUserPrice(value, energyRequired);
    if (UICanvases* c = Canvases()) c->NewCanvasState(uiCanvas, false, true, false);
}

void SetPriceCanvas::UpdateCurrentRackProductsPrice(float value, Product* p) {
    updatedPriceProduct = p;
    UpdateAllSessionRacksPrice(value);
}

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

SetPriceCanvas* BuildSetPriceCanvas(eng::Engine& e, ReferenceManager& refs) {
    namespace ui = eng::ui;
    HudLayout layout = LoadStockPanelsLayout();
    eng::GameObject* go = ui::CreateCanvas(e, "SetPriceCanvas", 25, eng::Vec2{1280.f, 720.f});
    auto* wrapper = go->AddComponent<UICanvas>();
    const HudElementLayout& pl = layout.Of("setPricePanel");
    ui::RectTransform* panel = ui::CreateRect(go->transform(), "Panel", pl.size, pl.position);
    panel->SetAnchor(pl.anchor, pl.size, pl.position);
    ui::Image* bg = ui::CreateImage(panel->transform(), "Background", ui::Color{0.08f, 0.09f, 0.12f, 0.92f}, pl.size);
    bg->GetComponent<ui::RectTransform>()->Stretch();
    wrapper->scalingPanel = panel->gameObject();
    auto* canvas = go->AddComponent<SetPriceCanvas>();
    canvas->uiCanvas = wrapper;
    eng::Transform* t = panel->transform();
    auto place = [&](eng::GameObject* obj, const HudElementLayout& l) {
        obj->GetComponent<ui::RectTransform>()->SetAnchor(l.anchor, l.size, l.position);
    };
    auto text = [&](const char* name, const char* key, int size) {
        const HudElementLayout& l = layout.Of(key);
        ui::Text* txt = ui::CreateText(t, name, "", l.size, eng::Vec2{0.f}, size);
        place(txt->gameObject(), l);
        txt->color = ui::Color::White();
        txt->raycastTarget = false;
        return txt;
    };
    const HudElementLayout& il = layout.Of("setPriceImage");
    canvas->productImage = ui::CreateImage(t, "ProductImage", ui::Color{0.85f, 0.78f, 0.62f, 1.f}, il.size);
    place(canvas->productImage->gameObject(), il);
    canvas->productImage->raycastTarget = false;
    canvas->productNameText = text("ProductName", "setPriceName", 30);
    canvas->productCostText = text("ProductCost", "setPriceCost", 24);
    canvas->marketPriceText = text("MarketPrice", "setPriceMarket", 24);
    canvas->profitText = text("Profit", "setPriceProfit", 24);
    canvas->priceText = text("Price", "setPricePrice", 40);
    canvas->energyText = text("Energy", "setPriceEnergy", 24);
    auto button = [&](const char* name, const char* key) {
        const HudElementLayout& l = layout.Of(key);
        ui::Button* b = ui::CreateButton(t, name, l.label, l.size);
        place(b->gameObject(), l);
        return b;
    };
    canvas->minusBttn = button("MinusButton", "setPriceMinus")->gameObject()->AddComponent<ContinuousButtonHandler>();
    canvas->plusBttn = button("PlusButton", "setPricePlus")->gameObject()->AddComponent<ContinuousButtonHandler>();
    canvas->minusBttn->isOn = true;
    canvas->plusBttn->isOn = true;
    canvas->okButton = button("OkButton", "setPriceOk");
    const HudElementLayout& sl = layout.Of("setPriceSlider");
    canvas->priceSlider = ui::CreateSlider(t, "PriceSlider", sl.size);
    place(canvas->priceSlider->gameObject(), sl);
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
        typed = std::stof(InputString, &used);
        ok = used == InputString.size() && std::isfinite(typed);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) Price = std::clamp(typed, MinimumProfit, MaximumProfit);
    UpdatePriceText();
    SetSliderValue(SliderPosition());
    if (InputBoard) InputBoard->SetActive(false);
}

void MSetPrice::UpdatePriceText() {
    if (PriceText) PriceText->setText(MoneyGeneral(Price));
}

void MSetPrice::SetSliderValue(float value) {
    if (Slider) Slider->SetValueWithoutNotify(value);
}

void MSetPrice::ModifyPrice(float mod) {
    Price = std::clamp(Price + mod, MinimumProfit, MaximumProfit);
    UpdatePriceText();
    SetSliderValue(SliderPosition());
}

void MSetPrice::SetPriceBySlider() {
    const float s = Slider ? std::clamp(Slider->value(), 0.f, 1.f) : 0.f;
    Price = RoundToCents(MinimumProfit + (MaximumProfit - MinimumProfit) * s);
    UpdatePriceText();
}

float MSetPrice::SliderPosition() const {
    if (MaximumProfit == MinimumProfit) return 0.f;
    return std::clamp((Price - MinimumProfit) / (MaximumProfit - MinimumProfit), 0.f, 1.f);
}

}  // namespace garmora

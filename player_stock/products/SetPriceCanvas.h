#pragma once
// The set-price panel: the player picks a selling price for a product with the slider or the
// hold-to-repeat plus and minus buttons, from 0.10 to 1.4 x its market price, in cents. A price
// above the market price costs energy once per tier (the tier bounds are 1.0, 1.1, 1.2 and 1.3 x
// market; the tiers cost 1, 2, 4 and 6); a tier already paid for the product is free. Confirming
// stores the price in the licence entry, saves the licence file and re-prices every store rack
// of the product.
//
//   Start    binds the OK button and the slider (the builder already does).
//   Update   the hold-to-repeat steps of the plus and minus buttons.
//   disable  the board that opened the panel takes taps and the crosshair again.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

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

class ContinuousButtonHandler;
class Product;
class ReferenceManager;
class TagboardInteractable;
class UICanvas;

// The energy the price costs: the tier of p (rounded to cents) against the four bounds, free when
// the tier is not dearer than what was already spent on the product.
int SetPriceEnergyCost(float price, const std::array<float, 4>& thresholds, int alreadySpent);
// The four tier bounds for a market price, each rounded to cents.
std::array<float, 4> SetPriceThresholds(float marketPrice);
// x rounded to cents, halves to the even cent.
float RoundToCents(float x);

class SetPriceCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;
    Product* product = nullptr;
    TagboardInteractable* currentTagboard = nullptr;
    float userPriceMinLim = 0.1f;
    float userPriceMaxLim = 0;
    int energyRequired = 0;
    eng::ui::Image* productImage = nullptr;
    eng::ui::Text* productNameText = nullptr;
    eng::ui::Text* productCostText = nullptr;
    eng::ui::Text* profitText = nullptr;
    eng::ui::Text* priceText = nullptr;
    eng::ui::Text* marketPriceText = nullptr;
    eng::ui::Text* energyText = nullptr;
    eng::ui::Color redColor{0.9f, 0.2f, 0.2f, 1.f};
    eng::ui::Color greenColor{0.2f, 0.75f, 0.3f, 1.f};
    eng::ui::Button* okButton = nullptr;
    float sliderSoundPlayThreshold = 0.1f;
    eng::ui::Slider* priceSlider = nullptr;
    ContinuousButtonHandler* plusBttn = nullptr;
    ContinuousButtonHandler* minusBttn = nullptr;
    float maxIncrementVal = 0.5f;
    float baseIncrementSpeed = 0.01f;
    float maxMultiplier = 5.f;
    float speedIncreaseThreshold = 1.f;
    float incrementVal = 0.01f;
    float incrementMultiplier = 1.f;
    float buttonHoldTime = 0;
    float minValDistance = 0;
    float maxValDistance = 0;
    float timeSinceLastUpdate = 1.f;
    float priceUpdateSpeed = 0.1f;
    bool isOnce = false;
    std::array<float, 4> thresholds{};
    Product* updatedPriceProduct = nullptr;
    bool isOnceSlider = false;
    float lastSliderValue = 0;

    void Init(Product* product, TagboardInteractable* currentTagboard);
    void OnOkClicked();
    void OnSliderValueChanged(float value);
    void UpdateAllSessionRacksPrice(float value);
    void UpdateCurrentRackProductsPrice(float value, Product* product);
    bool DeductEnergy();
    void OnPriceSetDone(float value);
    void UpdateProfitText();
    void UpdateEnergyText(float value);
    void GetEnergyConsumptionThresholds();
    bool IsOpen() const;
    // Binds the OK button and the slider (once).
    void Bind();

    static std::string Dollars(float value);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetPriceShown(float price);
    bool bound_ = false;
};

// Builds the panel from assets/ui/set_price_canvas.json ("Panel" and its "ProductImage",
// "ProductName", "ProductCost", "MarketPrice", "Profit", "Price", "Energy", "MinusButton",
// "PlusButton", "PriceSlider", "OkButton"; values "redColor", "greenColor") as a pop-up of the
// canvas layer.
inline constexpr const char* kSetPriceCanvasFile = "set_price_canvas";
SetPriceCanvas* BuildSetPriceCanvas(eng::Engine& engine, ReferenceManager& refs);
std::vector<std::string> SetPriceCanvasErrors(const eng::ui::CanvasSpec& spec);

// The keypad price board of an older layout; bound to nothing. Typed text that is not a number
// leaves the price as it was.
class MSetPrice : public eng::Component {
public:
    std::string InputString;
    float Price = 0;
    eng::ui::Text* BoardScreen = nullptr;
    eng::ui::Text* PriceText = nullptr;
    eng::ui::Slider* Slider = nullptr;
    eng::GameObject* InputBoard = nullptr;
    float MinimumProfit = 0;
    float MaximumProfit = 1;

    void Input(const std::string& value);
    void OnClickOk();
    void UpdatePriceText();
    void SetSliderValue(float value);
    void ModifyPrice(float ModValue);
    void SetPriceBySlider();
    void OnclickPriceButton();
    // The slider position for Price: 0 to 1, 0 when the two limits are equal.
    float SliderPosition() const;
};

}  // namespace garmora

#pragma once
// The sell panel of furniture placement: what the held piece sells back for (40 % of its price,
// in cents) and the confirm and close buttons; also the sell and cancel buttons shown while a
// piece is held. The panel pops open (0 to 1.2 in 0.35 s, then 1 in 0.1 s) over a dimmed
// background and closes the other way round; closed, it stays active at scale 0.
//   Start  binds the close button to CloseSellingPanel.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Engine;
class GameObject;
namespace ui {
class Button;
class Text;
struct CanvasSpec;
}  // namespace ui
}  // namespace eng

namespace garmora {

class Boughtable;
class ReferenceManager;

inline constexpr const char* kSellFurnitureCanvasFile = "sell_furniture_canvas";

// What a piece of this catalogue price sells back for: 40 % of it, rounded to the cent.
float FurnitureSellingPrice(float perBoxPrice);

class SellFurnitureCanvas : public eng::Component {
public:
    eng::ui::Button* sellBttn = nullptr;
    eng::ui::Button* cancelBttn = nullptr;
    eng::ui::Button* sellFurniturePanelBttn = nullptr;
    eng::ui::Button* sellPanelCloseBttn = nullptr;
    eng::GameObject* sellFurniturePanel = nullptr;
    eng::GameObject* sellFurnitureBG = nullptr;
    eng::ui::Text* sellingPriceText = nullptr;
    // The sell and cancel buttons' holder, shown while a piece is held.
    eng::GameObject* placementButtons = nullptr;
    float sellingPrice = 0;

    // Binds confirm to the placement's sale, shows the price and opens the panel.
    void ShowSellingPanel(Boughtable* boughtable);
    void CloseSellingPanel();
    void SellingPanelState(bool state);
    bool IsOpen() const { return open_; }

protected:
    void Start() override;

private:
    bool open_ = false;
};

std::vector<std::string> SellFurnitureCanvasErrors(const eng::ui::CanvasSpec& spec);
SellFurnitureCanvas* BuildSellFurnitureCanvas(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora

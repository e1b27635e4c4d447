#pragma once
// The discard card of the store computer's services tab: removes every emptied product box lying
// in the world for energy, one energy per two boxes rounded up. The energy is saved at once, and
// so is the box file right after the discard, so a crash cannot bring the boxes back.
//
//   Start     binds the buy button.
//   OnEnable  (the card is shown) UpdateRequiredEnergy.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Engine;
namespace ui {
class Button;
class Text;
struct CanvasSpec;
}  // namespace ui
}  // namespace eng

namespace garmora {

class BoxesManager;
class StoreUIManager;

// The energy n empty boxes cost to discard: n / 2 rounded up, 0 for none.
int DiscardEnergy(int emptyBoxes);

class DiscardEmptyBoxesCard : public eng::Component {
public:
    static inline const std::string kNoEmptyBoxes = "There are no empty boxes.";
    static inline const std::string kDiscarded = "All empty boxes discarded.";

    eng::ui::Button* buyServiceBttn = nullptr;
    eng::ui::Text* requiredEnergyText = nullptr;
    BoxesManager* boxesManager = nullptr;
    int requiredEnergy = 0;

    void UpdateRequiredEnergy();
    void OnDiscardEmptyBoxesClicked();

protected:
    void Start() override;
    void OnEnable() override;

private:
    int EmptyCount() const;
};

std::vector<std::string> DiscardEmptyBoxesCardErrors(const eng::ui::CanvasSpec& spec);
// Puts the card on the store canvas's services panel.
DiscardEmptyBoxesCard* BindDiscardEmptyBoxesCard(StoreUIManager* store, BoxesManager* boxes);

}  // namespace garmora

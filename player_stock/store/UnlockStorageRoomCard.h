#pragma once
// The storage licence card of the store computer's services tab: from its shop level it sells
// the storage room for energy. Buying it sets "storage" = 1, takes the energy, then raises
// onStorageLicensePurchased (the storage manager opens the room) and
// onStorageLicensePurchasedWithNumber (the progression objectives).
//
//   Start     binds the buy button.
//   OnEnable  (the card is shown) UpdateUI.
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

class UnlockStorageRoomCard : public eng::Component {
public:
    eng::ui::Button* buyServiceBttn = nullptr;
    eng::ui::Button* lockedBttn = nullptr;
    eng::GameObject* purchasedBttn = nullptr;
    eng::GameObject* highlighterGO = nullptr;
    int requiredEnergy = 0;
    int requiredShopLevel = 1;
    eng::ui::Text* requiredLvlText = nullptr;
    eng::ui::Text* requiredEnergyText = nullptr;
    static inline eng::StaticEvent<> onStorageLicensePurchased;
    static inline eng::StaticEvent<int, ProgressionObjectiveType> onStorageLicensePurchasedWithNumber;

    static inline const std::string kNotEnoughEnergy = "Not enough energy.";

    void UpdateUI();
    void OnStorageLicenseBuyClicked();

protected:
    void Start() override;
    void OnEnable() override;

private:
    void BoughtLook();
};

}  // namespace garmora

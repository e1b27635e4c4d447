#include "player_stock/furniture/FurniturePlacementManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"

namespace garmora {

void FurniturePlacementManager::StartPlacingFurniture(Furniture* furniture) {
    GM_INFO("placement: moving ", furniture ? furniture->furnitureName : std::string("nothing"),
            " is not possible yet");
    PlaceFurniture();
}

void FurniturePlacementManager::PlaceFurniture() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs) return;
    if (GameplayCanvas* hud = refs->GameplayCanvas) {
        for (eng::ui::Button* b : {hud->placeFurnitureBttn, hud->rotateLeftBttn, hud->rotateRightBttn})
            if (b) {
                b->onClick.RemoveAllListeners();
                b->gameObject()->SetActive(false);
            }
    }
    if (InteractionManager* im = refs->InteractionManager) {
        im->castRay = true;
        im->ResetRaycast();
    }
}

}  // namespace garmora

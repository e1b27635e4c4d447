#include "progression/expansions/ExpansionCardLook.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "player_stock/store/CardLook.h"
#include "player_stock/store/LevelText.h"

namespace garmora {

ExpansionLook ExpansionLookOf(int bought, int shopLevel, int index, int reqShopLevel) {
    if (bought >= index) return ExpansionLook::owned;
    if (shopLevel < reqShopLevel) return ExpansionLook::level;
    return bought == index - 1 ? ExpansionLook::buy : ExpansionLook::previous;
}

const char* ExpansionLookName(ExpansionLook look) {
    switch (look) {
        case ExpansionLook::owned: return "owned";
        case ExpansionLook::buy: return "buy";
        case ExpansionLook::level: return "level";
        case ExpansionLook::previous: return "previous";
    }
    return "?";
}

void ShowExpansionLook(ExpansionLook look, eng::ui::Button* purchase, eng::ui::Button* locked, eng::ui::Button* owned,
                       eng::ui::Text* lockedText, const std::string& shopLevelTerm, const std::string& previousTerm,
                       int reqShopLevel) {
    const bool isLocked = look == ExpansionLook::level || look == ExpansionLook::previous;
    if (isLocked && lockedText)
        lockedText->setText(look == ExpansionLook::level ? TermWithNumber(shopLevelTerm, std::to_string(reqShopLevel))
                                                         : eng::loc::Text(previousTerm));
    SetShown(purchase, look == ExpansionLook::buy);
    SetShown(locked, isLocked);
    SetShown(owned, look == ExpansionLook::owned);
}

}  // namespace garmora

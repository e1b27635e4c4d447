/*
 * Decides an expansion card's state from the count, the level and the card's own numbers, shows
 * it, and sells under the same rule. BuyExpansion asks ExpansionLookOf again at the tap, so a
 * purchase depends on the present values and not on the button shown. Callers pass in the count
 * and its setter, which leaves this code independent of the kind of expansion sold.
 */
#include "progression/expansions/ExpansionCardLook.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CardLook.h"
#include "player_stock/store/CounterUpdateCard.h"
#include "player_stock/store/LevelText.h"
#include "player_stock/store/StorePayment.h"

namespace garmora {

ExpansionLook ExpansionLookOf(int bought, int shopLevel, int index, int reqShopLevel) {
    // The order of the tests matters: owned wins over any level, and a missing level is shown
    // before a missing predecessor. With 2 bought at level 5, card 2 is owned, card 3 needing
    // level 4 is for sale, card 3 needing level 6 shows the level, and card 4 needing level 5 asks
    // for the previous one.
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

bool BuyExpansion(const std::string& what, int bought, int index, int reqShopLevel, int price,
                  const std::function<void(int)>& setCount) {
    UICanvases* canvases = UICanvases::Current();
    // The feedback comes before the checks, so a refused tap gets it too.
    if (canvases) canvases->VibrateAndSoundBttn(true);
    if (ExpansionLookOf(bought, PrefsManager::shopLevel(), index, reqShopLevel) != ExpansionLook::buy) {
        GM_WARN(what, " ", index, ": not for sale with ", bought, " bought at shop level ", PrefsManager::shopLevel(),
                "; nothing bought");
        return false;
    }
    if (!CashCovers(price)) {
        if (canvases) canvases->ShowRedHint(CounterUpdateCard::kNotEnoughCash);
        return false;
    }
    // A paid expansion is never lost: the cash and the count are one commit.
    eng::Preferences::Transaction change(eng::Prefs());
    // Both writes must stay within the lifetime of change, which ends when the function returns.
    PayCash(price);
    // The buy look holds only when index is bought + 1, so storing index raises the count by
    // exactly one.
    setCount(index);
    return true;
}

}  // namespace garmora

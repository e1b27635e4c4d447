#pragma once
// The rule store and storage expansion cards share: with c expansions bought and shop level L,
// card n is owned (c >= n), for sale (the next one, L at its level), or locked with the level it
// needs (L below it) or with the ask to buy the previous one first.
#include <functional>
#include <string>

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace garmora {

enum class ExpansionLook { owned, buy, level, previous };

ExpansionLook ExpansionLookOf(int bought, int shopLevel, int index, int reqShopLevel);
const char* ExpansionLookName(ExpansionLook look);

// Shows exactly one of the three buttons and, on a locked card, its text: the shop-level term
// joined with the level, or the unlock-previous term.
void ShowExpansionLook(ExpansionLook look, eng::ui::Button* purchase, eng::ui::Button* locked, eng::ui::Button* owned,
                       eng::ui::Text* lockedText, const std::string& shopLevelTerm, const std::string& previousTerm,
                       int reqShopLevel);

// The purchase both card kinds make: the tap's feedback; only the next one at its level is sold
// (a stale button or a second tap buys nothing); too little cash shows "Not enough cash!"; else
// the cash and the new count land in one commit. True when it was bought.
bool BuyExpansion(const std::string& what, int bought, int index, int reqShopLevel, int price,
                  const std::function<void(int)>& setCount);

}  // namespace garmora

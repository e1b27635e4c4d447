#pragma once
// What a plain "use me" object offers the player it is aimed at: the action button as a plain
// button bound to its use, and its hint; a tap on it counts when it is the aimed-at object. None
// of it while the player carries a box.
#include <functional>
#include <string>

namespace garmora {

class Interactable;

bool PlayerCarriesBox();
// The action button reset, activated as a plain button and bound to use; the hint shown.
// use runs only while target lives.
void OfferUse(Interactable& target, std::function<void()> use, const std::string& hint);
// The action button reset.
void WithdrawUse();
// The object the crosshair is on is target and no box is carried.
bool IsAimedAtWithEmptyHands(const Interactable& target);

}  // namespace garmora

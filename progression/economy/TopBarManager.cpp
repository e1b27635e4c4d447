/*
 * Switches a list of position setters between right-hand and left-hand placements, and separately
 * reports what the bar shows as JSON. Start and SetTopBarPosition both end in the right-hand
 * layout. The snapshot reads the cash and energy controllers through ReferenceManager without
 * changing them.
 */
#include "progression/economy/TopBarManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UIPositionSetter.h"
#include "progression/economy/CashDisplayController.h"
#include "progression/economy/EnergyDisplayController.h"
#include "services/ads/AdsManager.h"

namespace garmora {

namespace {
void DebugLine(bool on, const char* step) {
    if (on) GM_ERROR("TopBarManager | ", step, " | Banner Position : ", AdsManager::bannerPosition);
}

// Only the first label is read, standing for the whole list. An empty list or a lost label gives
// JSON null, which differs from a label whose text is empty.
nlohmann::json Label(const std::vector<eng::Ref<eng::ui::Text>>& labels) {
    const eng::ui::Text* t = labels.empty() ? nullptr : labels.front().Get();
    return t ? nlohmann::json(t->text()) : nlohmann::json();
}

// Alpha is left out of the comparison, so a red text faded to 0.3 still counts as red. Any colour
// that doesn't match red exactly is reported as green.
nlohmann::json Indicator(const eng::Ref<eng::GameObject>& shown, const eng::Ref<eng::ui::Text>& text,
                         const eng::ui::Color& red) {
    const eng::GameObject* go = shown.Get();
    const eng::ui::Text* t = text.Get();
    if (!go || !t || !go->activeSelf()) return nullptr;
    const bool isRed = t->color.r == red.r && t->color.g == red.g && t->color.b == red.b;
    return {{"text", t->text()}, {"color", isRed ? "red" : "green"}};
}
}  // namespace

nlohmann::json TopBarSnapshot() {
    // The four keys exist from the start, so a missing controller leaves null values rather than
    // missing keys.
    nlohmann::json out = {{"cash", nullptr}, {"energy", nullptr}, {"cashChange", nullptr}, {"energyChange", nullptr}};
    ReferenceManager* refs = ReferenceManager::Instance();
    if (const CashDisplayController* c = refs ? refs->CashDisplayController : nullptr) {
        out["cash"] = Label(c->allCashDisplayTxts);
        out["cashChange"] = Indicator(c->cashPhulantru, c->cashPhulantruText, c->redColor);
    }
    if (const EnergyDisplayController* e = refs ? refs->EnergyDisplayController : nullptr) {
        out["energy"] = Label(e->allCashDisplayTxts);
        out["energyChange"] = Indicator(e->energyPhulantru, e->energyPhulantruText, e->redColor);
    }
    return out;
}

void TopBarManager::Start() {
    DebugLine(isDebug, "START");
    SetTopBarTo_Right();
}

void TopBarManager::SetTopBarPosition() { SetTopBarTo_Right(); }

void TopBarManager::SetTopBarTo_Right() {
    DebugLine(isDebug, "SetTopBarTo_Right");
    for (UIPositionSetter* setter : allUIPositionSetters)
        if (setter) setter->SetPositionAndSize(setter->rectPosRight.Get());
}

void TopBarManager::SetTopBarTo_Left() {
    DebugLine(isDebug, "SetTopBarTo_Left");
    for (UIPositionSetter* setter : allUIPositionSetters)
        if (setter) setter->SetPositionAndSize(setter->rectPosLeft.Get());
}

}  // namespace garmora

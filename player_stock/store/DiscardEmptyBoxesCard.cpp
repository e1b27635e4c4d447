/*
 * Sells the removal of the emptied boxes for energy and puts the card on the store canvas.
 * BindDiscardEmptyBoxesCard finds the card's node, adds the component, fills its widget pointers
 * from the binding table and hands it the box manager. The price is worked out from the manager's
 * sessionEmptyBoxes list when the card is shown, at a tap and after a discard, so label and charge
 * share one source. A tap either stops at a red hint before anything is charged, or charges,
 * removes, saves and then confirms.
 */
#include "player_stock/store/DiscardEmptyBoxesCard.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/store/CardLook.h"
#include "player_stock/store/StoreUIManager.h"
#include "player_stock/store/UnlockStorageRoomCard.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

namespace {

constexpr const char* kCard = "Panel/ServicesPanel/DiscardEmptyBoxesCard";

// The table is built on the first call and kept. The spec check and the real binding both read it,
// so a path that passes the check is the path that gets bound.
const eng::ui::BindingTable<DiscardEmptyBoxesCard>& Bindings() {
    static const eng::ui::BindingTable<DiscardEmptyBoxesCard> table = [] {
        const std::string c = kCard;
        using D = DiscardEmptyBoxesCard;
        return eng::ui::BindingTable<D>{
            eng::ui::Bind("DiscardEmptyBoxesCard.buyServiceBttn", &D::buyServiceBttn, c + "/BuyBttn"),
            eng::ui::Bind("DiscardEmptyBoxesCard.requiredEnergyText", &D::requiredEnergyText, c + "/BuyBttn/Text"),
        };
    }();
    return table;
}

}  // namespace

// Adding one before the integer division rounds up: 5 boxes give 6 / 2 = 3, 4 give 5 / 2 = 2, a
// single box costs 1.
int DiscardEnergy(int emptyBoxes) { return emptyBoxes <= 0 ? 0 : (emptyBoxes + 1) / 2; }

void DiscardEmptyBoxesCard::Start() { OnClick(buyServiceBttn, this, &DiscardEmptyBoxesCard::OnDiscardEmptyBoxesClicked); }

void DiscardEmptyBoxesCard::OnEnable() { UpdateRequiredEnergy(); }

// A missing manager counts as no boxes, which makes the price 0. The click handler then returns at
// its first hint, so its later uses of boxesManager run only with a manager present.
int DiscardEmptyBoxesCard::EmptyCount() const {
    return boxesManager ? static_cast<int>(boxesManager->sessionEmptyBoxes.size()) : 0;
}

void DiscardEmptyBoxesCard::UpdateRequiredEnergy() {
    requiredEnergy = DiscardEnergy(EmptyCount());
    if (requiredEnergyText) requiredEnergyText->setText(std::to_string(requiredEnergy));
}

void DiscardEmptyBoxesCard::OnDiscardEmptyBoxesClicked() {
    // The count may have changed since the card was shown, so the price is taken afresh before it
    // is tested and charged.
    UpdateRequiredEnergy();
    UICanvases* canvases = UICanvases::Instance();
    if (requiredEnergy == 0) {
        if (canvases) canvases->ShowRedHint(kNoEmptyBoxes);
        return;
    }
    if (PrefsManager::energy() < requiredEnergy) {
        if (canvases) canvases->ShowRedHint(UnlockStorageRoomCard::kNotEnoughEnergy);
        return;
    }
    const int n = EmptyCount();
    const int price = requiredEnergy;
    PrefsManager::setEnergy(PrefsManager::energy() - price);
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->Send_DesignEvent("DiscardBoxes_Buy_" + std::to_string(n) + "_" + std::to_string(price));
    // The refs are resolved once into plain pointers, so the manager's removal and the Destroy
    // loop below work on the same boxes.
    std::vector<Box*> boxes;
    for (const eng::Ref<Box>& ref : boxesManager->sessionEmptyBoxes)
        if (Box* box = ref.Get()) boxes.push_back(box);  // a box gone meanwhile is left out
    boxesManager->DestroyBoxesFromList(boxes);
    if (boxesManager->boxesDataListForSaving.empty()) PrefsManager::setNumOfInstBoxes(0);
    for (Box* box : boxes) engine().Destroy(box->gameObject());
    // The energy is already saved: the file follows at once, so a crash cannot bring them back.
    boxesManager->SaveBoxesData();
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->InteractionManager)
        refs->InteractionManager->ResetRaycast();
    if (canvases) canvases->ShowHint(kDiscarded);
    // Cleared before the update, so the price and its label drop to 0 and a second tap gets the
    // no-boxes hint.
    boxesManager->sessionEmptyBoxes.clear();
    UpdateRequiredEnergy();
    GameEventsAnalytics::Report_CurrencySink("DiscardEmptyBoxesCost");
}

std::vector<std::string> DiscardEmptyBoxesCardErrors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, Bindings(), errors);
    return errors;
}

DiscardEmptyBoxesCard* BindDiscardEmptyBoxesCard(StoreUIManager* store, BoxesManager* boxes) {
    // A null store and a canvas without the card end the same way: an error in the log and a null
    // result, which the caller has to expect.
    eng::Transform* card = store ? store->transform()->Find(kCard) : nullptr;
    if (!card) {
        GM_ERROR("boxes: the store canvas has no ", kCard, "; empty boxes cannot be discarded");
        return nullptr;
    }
    auto* c = card->gameObject()->AddComponent<DiscardEmptyBoxesCard>();
    // The paths in the table start at the store canvas, not at the card, so the store's object is
    // the root here.
    eng::ui::ApplyBindings(*c, store->gameObject(), Bindings());
    c->boxesManager = boxes;
    return c;
}

}  // namespace garmora

/*
 * Builds the expansion part of the scene and reports its state as JSON. BuildExpansions turns the
 * settings and the StoreLayout into two managers and fills their lists, then makes the cards, the
 * signs that link to the store cards, and the pop-up that links to its manager; the bought counts
 * are applied last, when all of that exists. The binding tables tie component fields to element
 * paths and serve twice, for building and for ExpansionContentErrors, which checks the files
 * without a scene. ExpansionsState finds the managers again through ReferenceManager.
 */
#include "progression/expansions/ExpansionsScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/effects/ExplodeMe.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreCanvas.h"
#include "player_stock/store/StoreLayout.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionCardLook.h"
#include "progression/expansions/ExpansionInteractable.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/expansions/ExpansionPopUpCanvas.h"
#include "progression/expansions/ExpansionSettings.h"
#include "progression/expansions/StorageExpansionCard.h"
#include "progression/expansions/StorageExpansionManager.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

constexpr const char* kCardTemplate = "ExpansionCard";
// BuildCards looks these two paths up from the store UI manager's transform, and
// ExpansionContentErrors checks them against the canvas file. An element renamed in the canvas has
// to be renamed here too, or that page gets no cards.
constexpr const char* kStoreCards = "Panel/LicensesPanel/ExpansionPage/Viewport/Content";
constexpr const char* kStorageCards = "Panel/LicensesPanel/StoragePage/Viewport/Content";

// The two card kinds share the template's parts.
template <class Card>
const ui::BindingTable<Card>& CardBindings(const char* kind) {
    // Built once for each Card type, on the first call; kind is ignored after that. This works
    // because each wrapper below always passes the same name for its type. The name only labels
    // the bindings, while the last argument is the element path inside the card template.
    static const ui::BindingTable<Card> table = {
        Bind(std::string(kind) + ".titleText", &Card::titleText, "Title"),
        Bind(std::string(kind) + ".expansionImg", &Card::expansionImg, "Picture"),
        Bind(std::string(kind) + ".expansionPriceText", &Card::expansionPriceText, "Price"),
        Bind(std::string(kind) + ".purchaseBttn", &Card::purchaseBttn, "BuyBttn"),
        Bind(std::string(kind) + ".lockedBttn", &Card::lockedBttn, "LockedBttn"),
        Bind(std::string(kind) + ".lockedBttnText", &Card::lockedBttnText, "LockedBttn/Text"),
        Bind(std::string(kind) + ".ownedBttn", &Card::ownedBttn, "OwnedBttn"),
        Bind(std::string(kind) + ".cardOutline", &Card::cardOutline, "Highlighter"),
    };
    return table;
}
const ui::BindingTable<ExpansionCard>& StoreCardBindings() { return CardBindings<ExpansionCard>("ExpansionCard"); }
const ui::BindingTable<StorageExpansionCard>& StorageCardBindings() {
    return CardBindings<StorageExpansionCard>("StorageExpansionCard");
}

const ui::BindingTable<ExpansionPopUpCanvas>& PopUpBindings() {
    using P = ExpansionPopUpCanvas;
    // The paths start at the canvas root, because BuildPopUp applies the table to the root object.
    static const ui::BindingTable<P> table = {
        Bind("ExpansionPopUpCanvas.yesBtn", &P::yesBtn, "Panel/YesBtn"),
        Bind("ExpansionPopUpCanvas.noBtn", &P::noBtn, "Panel/NoBtn"),
        Bind("ExpansionPopUpCanvas.expBGImage", &P::expBGImage, "Panel/Picture"),
        Bind("ExpansionPopUpCanvas.titleTxt", &P::titleTxt, "Panel/Title"),
        Bind("ExpansionPopUpCanvas.priceTxt", &P::priceTxt, "Panel/Price"),
        Bind("ExpansionPopUpCanvas.expUnlockedInst", &P::expUnlockedInst, "Panel/Celebration"),
    };
    return table;
}

// Makes one card for each offer, in table order, under the page found at where. The prefab
// attaches and binds the Card component; the callback given to Instantiate then fills in the
// values that differ between cards.
template <class Card>
std::vector<Card*> BuildCards(eng::Engine& e, StoreUIManager* storeUi, const std::shared_ptr<const ui::CanvasSpec>& spec,
                              const char* where, const char* prefix, const std::vector<ExpansionOffer>& offers,
                              const ui::BindingTable<Card>& bindings) {
    std::vector<Card*> cards;
    eng::Transform* parent = storeUi ? storeUi->transform()->Find(where) : nullptr;
    // A missing page or canvas is logged and gives an empty list. The caller goes on, so the
    // manager still exists, with no cards and, for the store, no signs.
    if (!parent || !spec) {
        GM_ERROR("expansions: the store canvas has no ", where, "; no ", prefix, " cards");
        return cards;
    }
    // The callback holds bindings by reference. The tables passed in are function statics, so they
    // outlive the prefab.
    const eng::Prefab prefab = ui::TemplatePrefab(spec, kCardTemplate, [&bindings](eng::GameObject& go) {
        ui::ApplyBindings(*go.AddComponent<Card>(), &go, bindings);
    });
    for (const ExpansionOffer& offer : offers)
        e.Instantiate(prefab, parent, [&](eng::GameObject& go) {
            // With the store prefix, offer 2 becomes "ExpansionCard_2" with myIndex 2. That number
            // later picks the card's sign anchor and walls.
            go.setName(std::string(prefix) + std::to_string(offer.index));
            auto* card = go.GetComponent<Card>();
            card->myIndex = offer.index;
            card->expansionPrice = offer.price;
            card->reqShopLevel = offer.reqShopLevel;
            card->picture = offer.picture;
            card->expTitleLocalizedStr = offer.title;
            // The picture and title elements may be unbound; the card keeps the sprite name and
            // title term in its own fields either way.
            if (card->expansionImg) card->expansionImg->sprite = offer.picture;
            if (card->titleText) card->titleText->setText(eng::loc::Text(offer.title));
            cards.push_back(card);
        });
    return cards;
}

// Creates one piece of the sign, placed relative to parent. Size and color count only when box is
// true; the text parts and their default size of 1 pass through unused.
eng::GameObject* Part(eng::Engine& e, const char* name, eng::Transform* parent, const ExpansionSignPart& p, bool box) {
    eng::GameObject* go = e.CreateObject(name, parent);
    go->transform()->setLocalPosition(p.position);
    if (box) {
        go->transform()->setLocalScale(p.size);
        go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), p.color);
    }
    return go;
}

eng::TextMesh* Text3D(eng::Engine& e, const char* name, eng::Transform* parent, const ExpansionSignPart& p) {
    auto* text = Part(e, name, parent, p, false)->AddComponent<eng::TextMesh>();
    text->characterSize = p.textSize;
    // The text color is fixed here, since the table accepts no color for the title and text parts.
    text->color = {0.97f, 0.97f, 0.97f, 1.f};
    return text;
}

// Puts the trigger collider and the interactable on the anchor itself and the visible pieces under
// a child named "Sign", so the pieces can be hidden without switching off the object that carries
// the logic. The card must not be null: card and sign are linked both ways.
ExpansionInteractable* BuildSign(eng::Engine& e, eng::Transform* anchor, const ExpansionSettings& s, ExpansionCard* card,
                                 const std::vector<eng::GameObject*>& walls) {
    eng::GameObject* go = anchor->gameObject();
    go->setLayer(GameLayers::kInteractable);
    auto* collider = go->AddComponent<eng::BoxCollider>();
    collider->setCenter(s.target.position);
    collider->setSize(s.target.size);
    collider->setIsTrigger(true);
    auto* sign = go->AddComponent<ExpansionInteractable>();
    sign->interactableCollider = collider;
    sign->expansionCard = card;
    sign->allExpWalls = walls;
    eng::GameObject* body = e.CreateObject("Sign", anchor);
    sign->expInteractableGO = body;
    eng::GameObject* board = Part(e, "Board", body->transform(), s.board, true);
    Part(e, "Post", body->transform(), s.post, true);
    // Only the board is outlined, not the post or the texts.
    sign->highlightState = AddOutline(*board);
    sign->titleText = Text3D(e, "Title", body->transform(), s.title);
    // The sign has two alternative lower texts, each under its own switchable object: instText
    // under NotAvailable, priceText under Available. Both use the same settings part, so they sit
    // in the same place and only one should show at a time.
    sign->notAvailableGO = e.CreateObject("NotAvailable", body->transform());
    sign->instText = Text3D(e, "InstText", sign->notAvailableGO->transform(), s.text);
    sign->availableGO = e.CreateObject("Available", body->transform());
    sign->priceText = Text3D(e, "PriceText", sign->availableGO->transform(), s.text);
    // The sign starts hidden, whatever has been bought; the builder itself does not show it.
    body->SetActive(false);
    card->interactable = sign;
    return sign;
}

// Returns null when the canvas file can't be read or gives no root, and the manager is then left
// without a pop-up.
ExpansionPopUpCanvas* BuildPopUp(eng::Engine& e, ExpansionManager& m) {
    const auto spec = ReadGameCanvas(kExpansionPopUpFile);
    if (!spec) return nullptr;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    if (!root) return nullptr;
    // Hidden before the pop-up component is added, because its OnEnable reports an opening to
    // analytics and building is not an opening.
    root->SetActive(false);
    auto* canvas = root->AddComponent<UICanvas>();
    canvas->scalingPanel = built.Find("Panel");
    auto* popUp = root->AddComponent<ExpansionPopUpCanvas>();
    ui::ApplyBindings(*popUp, root, PopUpBindings());
    popUp->uiCanvas = canvas;
    popUp->expansionManager = &m;
    if (auto* c = root->GetComponent<ui::Canvas>()) m.popUpCanvases.push_back(c);
    return popUp;
}

// Looks up by expansion number, which counts from 1. In a list of 2, numbers 1 and 2 give the
// first and second entries, while 0 and 3 give null.
template <class T>
T* At(const std::vector<T*>& list, int n) {
    return n >= 1 && n <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n - 1)] : nullptr;
}

}  // namespace

void BuildExpansions(eng::Engine& e, ReferenceManager& refs) {
    const ExpansionSettingsLoad load = LoadExpansionSettings();
    for (const std::string& error : load.errors) GM_ERROR(error);
    StoreLayout* store = StoreLayout::Find();
    // A table with any error, or a scene with no store, builds nothing: neither manager is created
    // and the references are not set.
    if (!load.ok() || !store) return;
    const ExpansionSettings& s = load.settings;
    const auto storeSpec = ReadGameCanvas(kStoreCanvasFile);

    auto* manager = e.CreateObject("ExpansionManager")->AddComponent<ExpansionManager>();
    refs.expansionManager = manager;
    manager->store = store;
    manager->unlockRoutineDelay = s.unlockRoutineDelay;
    manager->expansionsList = store->expansionWalls;
    manager->expansionGroups = store->expansionGroups;
    manager->expansionAreas = store->expansionAreas;
    manager->dustbin_B_ExpansionNo = s.dustbinBExpansionNo;
    manager->dustbin_C_ExpansionNo = s.dustbinCExpansionNo;
    manager->Dustbin_B = e.Find(s.dustbinB);
    manager->Dustbin_C = e.Find(s.dustbinC);
    // Gives each store wall one ExplodeMe. Empty slots are skipped, and the check keeps a wall
    // that already has the component, or appears in two lists, from getting a second one. Storage
    // walls are not treated here.
    for (const auto& walls : store->expansionWalls)
        for (eng::GameObject* wall : walls)
            if (wall && !wall->GetComponent<ExplodeMe>()) wall->AddComponent<ExplodeMe>();
    manager->expansionCards = BuildCards<ExpansionCard>(e, refs.StoreUIManager, storeSpec, kStoreCards, "ExpansionCard_",
                                                        s.store, StoreCardBindings());
    // A card with no anchor for its number gets no sign: with three cards and two anchors, card 3
    // can only be bought from its page.
    for (ExpansionCard* card : manager->expansionCards)
        if (eng::Transform* anchor = At(store->expansionSigns, card->myIndex)) {
            // At has already refused numbers below 1, so the subtraction can't wrap around. An
            // expansion with no wall list gets an empty one.
            const auto i = static_cast<std::size_t>(card->myIndex - 1);
            const std::vector<eng::GameObject*> walls = i < store->expansionWalls.size() ? store->expansionWalls[i]
                                                                                        : std::vector<eng::GameObject*>{};
            manager->expansionInteractables.push_back(BuildSign(e, anchor, s, card, walls));
        }
    manager->expansionPopUpCanvas = BuildPopUp(e, *manager);

    // Storage expansions get walls, groups, areas and cards like the store's, but no signs, pop-up
    // or dustbins.
    auto* storage = e.CreateObject("StorageExpansionManager")->AddComponent<StorageExpansionManager>();
    refs.storageExpansionManager = storage;
    storage->expansionsList = store->storageExpansionWalls;
    storage->expansionGroups = store->storageExpansionGroups;
    storage->expansionAreas = store->storageExpansionAreas;
    storage->expansionCards = BuildCards<StorageExpansionCard>(e, refs.StoreUIManager, storeSpec, kStorageCards,
                                                               "StorageExpansionCard_", s.storage, StorageCardBindings());

    // Before anything starts: the saved furniture is rebuilt and the navigation mesh built on the
    // store as it was bought.
    manager->ApplyBoughtAtBuild();
    storage->ApplyBoughtAtBuild();
}

// Gathers the problems of the table, the pop-up canvas and the bound elements in one list. A
// canvas that gives no spec is skipped in the binding checks, as there is nothing to look the
// paths up in.
std::vector<std::string> ExpansionContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors = ExpansionSettingsErrors(assetsDir);
    const ui::CanvasFileLoad popUp = ui::LoadCanvasFile(assetsDir, kExpansionPopUpFile);
    errors.insert(errors.end(), popUp.errors.begin(), popUp.errors.end());
    if (popUp.spec) ui::CheckBindings(*popUp.spec, PopUpBindings(), errors);
    // The store canvas's own load errors are not added to the list. The card table is checked
    // inside the card template and the two page paths from the canvas root. Checking the store
    // cards covers the storage cards too, as both use the same paths.
    if (const ui::CanvasFileLoad storeCanvas = ui::LoadCanvasFile(assetsDir, kStoreCanvasFile); storeCanvas.spec) {
        ui::CheckBindings(*storeCanvas.spec, StoreCardBindings(), errors, kCardTemplate);
        ui::CheckBinding(*storeCanvas.spec, storeCanvas.spec->root, "ExpansionManager.expansionCards", kStoreCards,
                         ui::NeedOf<eng::Transform>(), errors);
        ui::CheckBinding(*storeCanvas.spec, storeCanvas.spec->root, "StorageExpansionManager.expansionCards",
                         kStorageCards, ui::NeedOf<eng::Transform>(), errors);
    }
    return errors;
}

namespace {

// The title comes in as a callable because store cards have Title() while storage cards translate
// their term. The look is worked out afresh from the bought count and the current shop level, not
// read from the card's buttons, so it can differ from what is on screen.
template <class Card>
nlohmann::json Cards(const std::vector<Card*>& cards, int bought, auto title) {
    nlohmann::json out = nlohmann::json::array();
    for (const Card* c : cards) {
        if (!c) continue;
        out.push_back({{"index", c->myIndex},
                       {"title", title(*c)},
                       {"price", c->expansionPrice},
                       {"level", c->reqShopLevel},
                       {"look", ExpansionLookName(ExpansionLookOf(bought, PrefsManager::shopLevel(), c->myIndex,
                                                                  c->reqShopLevel))}});
    }
    return out;
}

// Flattens the lists into the names of the walls still active, counting a wall under an inactive
// parent as gone. Which expansion a wall belongs to is not kept.
nlohmann::json Standing(const std::vector<std::vector<eng::GameObject*>>& walls) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& list : walls)
        for (const eng::GameObject* w : list)
            if (w && w->activeInHierarchy()) out.push_back(w->name());
    return out;
}

nlohmann::json Names(const std::vector<eng::Transform*>& areas) {
    nlohmann::json out = nlohmann::json::array();
    for (const eng::Transform* t : areas) out.push_back(t->gameObject()->name());
    return out;
}

}  // namespace

nlohmann::json ExpansionsState() {
    ReferenceManager* refs = ReferenceManager::Instance();
    ExpansionManager* m = refs ? refs->expansionManager : nullptr;
    StorageExpansionManager* st = refs ? refs->storageExpansionManager : nullptr;
    // Needs both managers, and gives JSON null otherwise. Beyond this point refs is known to be
    // set.
    if (!m || !st) return nullptr;
    nlohmann::json out;
    out["store"] = {{"bought", PrefsManager::currentExpansionNum()},
                    {"cards", Cards(m->expansionCards, PrefsManager::currentExpansionNum(),
                                    [](const ExpansionCard& c) { return c.Title(); })},
                    {"walls", Standing(m->expansionsList)}};
    out["storage"] = {{"bought", PrefsManager::currentStorageExpansionNum()},
                      {"cards", Cards(st->expansionCards, PrefsManager::currentStorageExpansionNum(),
                                      [](const StorageExpansionCard& c) { return eng::loc::Text(c.expTitleLocalizedStr); })},
                      {"walls", Standing(st->expansionsList)}};
    nlohmann::json signs = nlohmann::json::array();
    for (const ExpansionInteractable* sign : m->expansionInteractables) {
        if (!sign) continue;
        const bool shown = sign->expInteractableGO && sign->expInteractableGO->activeInHierarchy();
        // A price group that is switched on inside a hidden sign does not count as available.
        const bool available = shown && sign->availableGO && sign->availableGO->activeSelf();
        nlohmann::json j = {{"name", sign->gameObject()->name()}, {"shown", shown}};
        // A hidden sign reports just its name and shown as false, so readers must not expect the
        // other fields.
        if (shown) {
            j["title"] = sign->titleText ? sign->titleText->text : "";
            j["text"] = available ? sign->priceText->text : sign->instText ? sign->instText->text : "";
            j["interactable"] = sign->canInteract && available;
            j["hint"] = sign->hintString;
        }
        signs.push_back(j);
    }
    out["signs"] = signs;
    // Unlike the signs, the dustbins are judged by their own switch, whatever their parents'
    // state. A dustbin that was not found reads as false.
    const auto shown = [](const eng::GameObject* go) { return go && go->activeSelf(); };
    out["dustbins"] = {{"B", shown(m->Dustbin_B)}, {"C", shown(m->Dustbin_C)}};
    const ExpansionPopUpCanvas* popUp = m->expansionPopUpCanvas;
    // The two values can differ: open is the object's own state, active the static flag, which
    // SetPanels clears before the panel is popped.
    out["popUp"] = {{"open", popUp && popUp->gameObject()->activeSelf()}, {"active", ExpansionManager::expansionPopUpActive}};
    // The areas section is left out when there is no placement manager.
    if (FurniturePlacementManager* placement = refs->furniturePlacementManager)
        out["areas"] = {{"store", Names(placement->PlacementAreas(true))}, {"storage", Names(placement->PlacementAreas(false))}};
    return out;
}

}  // namespace garmora

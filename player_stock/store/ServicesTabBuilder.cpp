/*
 * Fills an already built store canvas with two licence cards and a licences tab, taking numbers
 * from the content table and elements from binding tables. BuildServicesTab sets the order: load
 * the table, bind each licence card, attach the tab component, publish it as
 * store->licenseStoreUI, then add the upgrade cards, which need that pointer. The check functions
 * run the same binding tables against a canvas spec without building anything, so a path changed
 * here changes the check and the build together. ServicesTabStart refreshes the cards later, and
 * ServicesState reads what they show back as JSON.
 */
#include "player_stock/store/ServicesTabBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/store/CounterUpdateCard.h"
#include "player_stock/store/DiscardEmptyBoxesCard.h"
#include "player_stock/store/LevelText.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/ServiceLicenseCard.h"
#include "player_stock/store/ServicesTabTable.h"
#include "player_stock/store/StoreCanvas.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/licenses/LicenseCard.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

// These paths start below the store canvas's root object, because they are looked up from
// store.transform().
constexpr const char* kQueueCard = "Panel/ServicesPanel/COQueueLicenseCard";
constexpr const char* kCashierCard = "Panel/ServicesPanel/CashierLicenseCard";
constexpr const char* kTab = "Panel/LicensesPanel";
constexpr const char* kQueueCards = "Panel/LicensesPanel/COQueuePage/Viewport/Content";
// Names a template inside the canvas spec, so it is never looked up under the store's transform as
// the paths above are.
constexpr const char* kQueueCardTemplate = "QueueUpgradeCard";

// The fields both licence cards share, for the card at path.
template <class C>
ui::BindingTable<C> LicenceCardBindings(const std::string& kind, const std::string& c) {
    using S = ServiceLicenseCard;
    // C is written out because the members are named through the base S, while the table must be
    // typed on the concrete card. For the queue card the first row becomes
    // "COQueueLicenseCard.buyServiceBttn" at "Panel/ServicesPanel/COQueueLicenseCard/BuyBttn".
    return {
        Bind<C>(kind + ".buyServiceBttn", &S::buyServiceBttn, c + "/BuyBttn"),
        Bind<C>(kind + ".requiredEnergyText", &S::requiredEnergyText, c + "/BuyBttn/Text"),
        Bind<C>(kind + ".lockedInstGO", &S::lockedInstGO, c + "/LockedInst"),
        Bind<C>(kind + ".unLockedInstGO", &S::unLockedInstGO, c + "/BoughtInst"),
        Bind<C>(kind + ".highlighterGO", &S::highlighterGO, c + "/Highlighter"),
        Bind<C>(kind + ".requiredLvlText", &S::requiredLvlText, c + "/RequiredLevel"),
    };
}
// The table is built on the first call and kept, so the returned reference stays valid for later
// builds and checks.
const ui::BindingTable<COQueueLicenseCard>& QueueCardBindings() {
    static const auto table = LicenceCardBindings<COQueueLicenseCard>("COQueueLicenseCard", kQueueCard);
    return table;
}
const ui::BindingTable<HireCashierLicenseCard>& CashierCardBindings() {
    static const auto table = LicenceCardBindings<HireCashierLicenseCard>("HireCashierLicenseCard", kCashierCard);
    return table;
}

const ui::BindingTable<LicensesStoreUI>& TabBindings() {
    static const ui::BindingTable<LicensesStoreUI> table = [] {
        const std::string t = kTab;
        using L = LicensesStoreUI;
        // Each tab button's path appears twice, once for the button field and once for its image
        // field, so renaming such an element means changing two rows.
        return ui::BindingTable<L>{
            Bind("LicensesStoreUI.licensePage", &L::licensePage, t + "/LicensePage"),
            Bind("LicensesStoreUI.licenseBttn", &L::licenseBttn, t + "/LicensesTabBttn"),
            Bind("LicensesStoreUI.licenseBttnImage", &L::licenseBttnImage, t + "/LicensesTabBttn"),
            Bind("LicensesStoreUI.expansionPage", &L::expansionPage, t + "/ExpansionPage"),
            Bind("LicensesStoreUI.expansionBttn", &L::expansionBttn, t + "/ExpansionsTabBttn"),
            Bind("LicensesStoreUI.expansionBttnImage", &L::expansionBttnImage, t + "/ExpansionsTabBttn"),
            Bind("LicensesStoreUI.storagePage", &L::storagePage, t + "/StoragePage"),
            Bind("LicensesStoreUI.storageBttn", &L::storageBttn, t + "/StorageTabBttn"),
            Bind("LicensesStoreUI.storageBttnImage", &L::storageBttnImage, t + "/StorageTabBttn"),
            Bind("LicensesStoreUI.coQueuePage", &L::coQueuePage, t + "/COQueuePage"),
            Bind("LicensesStoreUI.coQueueBttn", &L::coQueueBttn, t + "/COQueueTabBttn"),
            Bind("LicensesStoreUI.coQueueBttnImage", &L::coQueueBttnImage, t + "/COQueueTabBttn"),
        };
    }();
    return table;
}

// Checked only: where the builders put the cards.
const ui::BindingTable<eng::GameObject>& CardParents() {
    // The null in the last place leaves no field to fill. Only ServicesTabCanvasErrors uses this
    // table; AddQueueUpgradeCard looks the same path up itself and gives up when it is absent.
    static const ui::BindingTable<eng::GameObject> table = {
        {"LicensesStoreUI.AllCounterUpdateCards", kQueueCards, ui::NeedOf<eng::Transform>(), nullptr},
    };
    return table;
}

const ui::BindingTable<CounterUpdateCard>& UpgradeCardBindings() {
    using U = CounterUpdateCard;
    // Paths here are relative to the card, not to the canvas: AddQueueUpgradeCard applies them
    // with the card's own object as root, and the check passes the template's name along with
    // them.
    static const ui::BindingTable<U> table = {
        Bind("CounterUpdateCard.purchaseBttn", &U::purchaseBttn, "BuyBttn"),
        Bind("CounterUpdateCard.queuePriceText", &U::queuePriceText, "BuyBttn/Text"),
        Bind("CounterUpdateCard.lockedInstGO", &U::lockedInstGO, "LockedInst"),
        Bind("CounterUpdateCard.requiredLvlTxt", &U::requiredLvlTxt, "LockedInst/RequiredLevel"),
        Bind("CounterUpdateCard.unLockedInstGO", &U::unLockedInstGO, "BoughtInst"),
        Bind("CounterUpdateCard.lockedCounterIcon", &U::lockedCounterIcon, "LockedIcon"),
        Bind("CounterUpdateCard.unLockedCounterIcon", &U::unLockedCounterIcon, "UnlockedIcon"),
        Bind("CounterUpdateCard.cardOutline", &U::cardOutline, "Highlighter"),
    };
    return table;
}

const ui::BindingTable<eng::GameObject>& UpgradeCardNames() {
    // The title has no field in CounterUpdateCard. AddQueueUpgradeCard finds "Name" by hand and
    // silently leaves the title alone if it is missing, so this row is what makes a missing title
    // show up in the check.
    static const ui::BindingTable<eng::GameObject> table = {
        {"CounterUpdateCard.name", "Name", ui::NeedOf<ui::Text>(), nullptr},
    };
    return table;
}

const ui::BindingTable<ServiceLicenseCard>& InfoPanelBindings() {
    // Typed on the base card, so one row serves the panels of both licences.
    static const ui::BindingTable<ServiceLicenseCard> table = {
        Bind("ServiceLicenseCard.infoNextBttn", &ServiceLicenseCard::infoNextBttn, "Panel/NextBttn"),
    };
    return table;
}

// An information panel: its canvas, closed, whose "Next" the card binds.
UICanvas* BuildInfoPanel(eng::Engine& e, const char* file, ServiceLicenseCard& card) {
    // A file that can't be read, or a canvas without a root, gives null, and BuildServicesTab
    // stores that null in the card's panel field.
    const auto spec = ReadGameCanvas(file);
    if (!spec) return nullptr;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    if (!root) return nullptr;
    auto* canvas = root->AddComponent<UICanvas>();
    canvas->scalingPanel = built.Find("Panel");
    // The target is the card on the store canvas, but the root searched is this panel. That is how
    // a card comes to hold a button that lives in another canvas.
    ui::ApplyBindings(card, root, InfoPanelBindings());
    root->SetActive(false);
    return canvas;
}

// Puts a C on the element at path and fills it from the table and the record. Null means the
// element was not found, and the caller then skips the panel and the outline for that licence.
template <class C>
C* BindCard(StoreUIManager& store, const char* path, const ui::BindingTable<C>& table, const ServiceLicenseRecord& rec) {
    eng::Transform* at = store.transform()->Find(path);
    if (!at) {
        GM_ERROR("services tab: the store canvas has no ", path);
        return nullptr;
    }
    auto* card = at->gameObject()->AddComponent<C>();
    // The component sits on the card, yet the search starts at the store's root, because the
    // licence tables hold full paths such as "Panel/ServicesPanel/CashierLicenseCard/BuyBttn".
    ui::ApplyBindings(*card, store.gameObject(), table);
    card->requiredEnergy = rec.energy;
    card->requiredShopLevel = rec.level;
    return card;
}

// A null object counts as not shown, so ServicesState can ask about fields that were never bound.
bool Shows(const eng::GameObject* go) { return go && go->activeSelf(); }

// Gives every card of both tabs its look once the scene has woken, so the cards read right before
// they are first shown.
class ServicesTabStart : public eng::Component {
public:
    StoreUIManager* store = nullptr;

protected:
    // The lists are read here rather than copied at build time, so upgrade cards added between the
    // build and this call are refreshed too.
    void Start() override {
        if (!store) return;
        for (const char* path : {kQueueCard, kCashierCard})
            if (eng::Transform* t = store->transform()->Find(path))
                if (auto* card = t->gameObject()->GetComponent<ServiceLicenseCard>()) card->UpdateAvailableStatus();
        // The two service cards are done by this point; without a licences tab only the upgrade
        // and licence lists are skipped.
        if (!store->licenseStoreUI) return;
        for (CounterUpdateCard* card : store->licenseStoreUI->AllCounterUpdateCards)
            if (card) card->UpdateAvailableStatus();
        for (LicenseCard* card : store->licenseStoreUI->allLicenseCards)
            if (card) card->UpdateUI();
    }
};

}  // namespace

// Collects the faults of all the tables instead of stopping at the first. An empty result means
// that no check found anything.
std::vector<std::string> ServicesTabCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, QueueCardBindings(), errors);
    ui::CheckBindings(spec, CashierCardBindings(), errors);
    ui::CheckBindings(spec, TabBindings(), errors);
    ui::CheckBindings(spec, CardParents(), errors);
    // The template's name makes the card-relative paths resolve inside the template.
    ui::CheckBindings(spec, UpgradeCardBindings(), errors, kQueueCardTemplate);
    ui::CheckBindings(spec, UpgradeCardNames(), errors, kQueueCardTemplate);
    // BuildServicesTab reads these two values for the tab buttons' sprites, so they belong to the
    // check although no binding table mentions them.
    ui::CheckValues(spec, {{"licensesPageSelectedSprite", ui::ValueKind::Text},
                           {"licensesPageUnSelectedSprite", ui::ValueKind::Text}},
                    errors);
    return errors;
}

// Call it once per panel file, since both panels are built with this same table.
std::vector<std::string> LicenceInfoPanelErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, InfoPanelBindings(), errors);
    return errors;
}

// Needs refs.StoreUIManager to be set and its canvas to exist; with no store it does nothing.
void BuildServicesTab(eng::Engine& e, ReferenceManager& refs) {
    StoreUIManager* store = refs.StoreUIManager;
    if (!store) return;
    ServicesTabLoad load = LoadServicesTab(eng::AssetsDir());
    // Errors are logged but do not stop the build. A licence field that failed to parse keeps its
    // record default, so the card may come out with energy 0 or level 1.
    for (const std::string& error : load.errors) GM_ERROR(error);
    const ServicesTabTable& table = load.table;

    if (auto* queue = BindCard(*store, kQueueCard, QueueCardBindings(), table.queueLicense)) {
        queue->COQueueUpdateInstPanel = BuildInfoPanel(e, kCOQueueUnlockedPanelFile, *queue);
        // Must follow BindCard, which fills highlighterGO. The store and the card then share one
        // outline object.
        store->cashCounterCardOutline = queue->highlighterGO;
    }
    if (auto* cashier = BindCard(*store, kCashierCard, CashierCardBindings(), table.cashierLicense)) {
        cashier->HireCashierInstPanel = BuildInfoPanel(e, kCashiersUnlockedPanelFile, *cashier);
        store->cashierCardOutline = cashier->highlighterGO;
    }

    eng::Transform* tab = store->transform()->Find(kTab);
    if (!tab) {
        GM_ERROR("services tab: the store canvas has no ", kTab, "; no licences tab");
        // Leaving here keeps the licence cards bound above, but adds no upgrade cards and no
        // ServicesTabStart, so this builder arranges no first refresh for them.
        return;
    }
    auto* licences = tab->gameObject()->AddComponent<LicensesStoreUI>();
    ui::ApplyBindings(*licences, store->gameObject(), TabBindings());
    const auto spec = ReadGameCanvas(kStoreCanvasFile);
    // If the canvas file can't be read, the sprite names keep the values the component started
    // with and the build goes on.
    if (spec) {
        const std::string on = spec->TextValue("licensesPageSelectedSprite");
        const std::string off = spec->TextValue("licensesPageUnSelectedSprite");
        // One selected and one unselected sprite serve all four page buttons.
        licences->licenseBttnSelectedSprite = licences->expansionBttnSelectedSprite = on;
        licences->storageBttnSelectedSprite = licences->coQueueBttnSelectedSprite = on;
        licences->licenseBttnUnSelectedSprite = licences->expansionBttnUnSelectedSprite = off;
        licences->storageBttnUnSelectedSprite = licences->coQueueBttnUnSelectedSprite = off;
    }
    // Has to be set before the upgrade loop, because AddQueueUpgradeCard returns null while it is
    // empty.
    store->licenseStoreUI = licences;

    // One card per upgrade, in order.
    for (const QueueUpgradeRecord& u : table.queueUpgrades) AddQueueUpgradeCard(e, *store, u);
    // Start returns at once on a null store, so the pointer is handed over in the same statement
    // that adds the component.
    e.CreateObject("ServicesTabStart")->AddComponent<ServicesTabStart>()->store = store;
}

// Reads the canvas file again on each call, so it also works for a single card added after the
// build. Null means that the file, the page's content element or the licences tab is missing, or
// that no instance was made.
CounterUpdateCard* AddQueueUpgradeCard(eng::Engine& e, StoreUIManager& store, const QueueUpgradeRecord& u) {
    eng::Transform* parent = store.transform()->Find(kQueueCards);
    const auto spec = ReadGameCanvas(kStoreCanvasFile);
    if (!spec || !parent || !store.licenseStoreUI) return nullptr;
    // The template callback adds the component and binds it, so the instance callback below can
    // fetch it with GetComponent and only has to fill in the values of this upgrade.
    const eng::Prefab prefab = ui::TemplatePrefab(spec, kQueueCardTemplate, [](eng::GameObject& go) {
        ui::ApplyBindings(*go.AddComponent<CounterUpdateCard>(), &go, UpgradeCardBindings());
    });
    // Set from inside the callback and used after it; if it is still null, nothing joins the list.
    CounterUpdateCard* card = nullptr;
    e.Instantiate(prefab, parent, [&](eng::GameObject& go) {
        // The places make the name, so 6 gives "CounterUpdateCard_6" and the title "6 Places". Two
        // upgrades with equal places would share a name.
        go.setName("CounterUpdateCard_" + std::to_string(u.places));
        card = go.GetComponent<CounterUpdateCard>();
        card->coQueueCount = u.places;
        card->counterQueuePrice = u.price;
        card->requiredShopLevel = u.level;
        if (eng::Transform* name = go.transform()->Find("Name"))
            if (auto* text = name->gameObject()->GetComponent<ui::Text>())
                text->setText(std::to_string(u.places) + " Places");
    });
    // The list keeps the order of the calls, which is also the order ServicesState reports.
    if (card) store.licenseStoreUI->AllCounterUpdateCards.push_back(card);
    return card;
}

// Returns JSON null when there is no registry or no store. Otherwise it reads the looks from the
// card objects themselves, so it reports what is displayed, not what the table says.
nlohmann::json ServicesState() {
    ReferenceManager* refs = ReferenceManager::Instance();
    StoreUIManager* store = refs ? refs->StoreUIManager : nullptr;
    if (!store) return nullptr;
    auto licence = [&](ServiceLicenseCard* c) -> nlohmann::json {
        if (!c) return nullptr;
        // The order decides: bought wins over locked, and a card showing neither object counts as
        // buyable.
        const char* look = Shows(c->unLockedInstGO) ? "bought" : Shows(c->lockedInstGO) ? "locked" : "buyable";
        return {{"owned", c->Owned()}, {"energy", c->requiredEnergy}, {"level", c->requiredShopLevel}, {"look", look}};
    };
    auto find = [&](const char* path) -> eng::GameObject* {
        eng::Transform* t = store->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    eng::GameObject* queue = find(kQueueCard);
    eng::GameObject* cashier = find(kCashierCard);
    nlohmann::json out;
    out["queueLicense"] = licence(queue ? queue->GetComponent<COQueueLicenseCard>() : nullptr);
    out["cashierLicense"] = licence(cashier ? cashier->GetComponent<HireCashierLicenseCard>() : nullptr);
    const BoxesManager* boxes = refs->BoxesManager;
    // Without a boxes manager the count is 0 and the energy is whatever DiscardEnergy gives for 0.
    const int empty = boxes ? static_cast<int>(boxes->sessionEmptyBoxes.size()) : 0;
    out["discard"] = {{"boxes", empty}, {"energy", DiscardEnergy(empty)}};
    // Starts as an array so that a store without the tab reports an empty list instead of null.
    nlohmann::json upgrades = nlohmann::json::array();
    if (store->licenseStoreUI)
        for (const CounterUpdateCard* c : store->licenseStoreUI->AllCounterUpdateCards) {
            if (!c) continue;
            // Two locked looks are told apart only by their label. The expected text is rebuilt
            // from the card's own term and level; an exact match means "level", anything else
            // falls through to "previous".
            const bool levelShown =
                c->requiredLvlTxt && c->requiredLvlTxt->text() ==
                                         TermWithNumber(c->shopLevelLocalizedStr, std::to_string(c->requiredShopLevel));
            // Tested from bought downwards, so the label matters only when neither the bought
            // object nor the buy button shows. A card needing level 4 whose label matches the term
            // for 4 then reads "level".
            const char* look = Shows(c->unLockedInstGO)                                   ? "bought"
                               : c->purchaseBttn && Shows(c->purchaseBttn->gameObject()) ? "buyable"
                               : levelShown                                             ? "level"
                                                                                        : "previous";
            upgrades.push_back(
                {{"places", c->coQueueCount}, {"price", c->counterQueuePrice}, {"level", c->requiredShopLevel}, {"look", look}});
        }
    out["queueUpgrades"] = upgrades;
    return out;
}

}  // namespace garmora

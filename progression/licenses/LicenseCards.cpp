/*
 * Fills the licences page with cards cloned from a canvas template, one for each licence in the
 * manager's registry, and describes the result as JSON. The same binding table and container path
 * serve both the canvas check and the build, so what is checked is what is used. Cards are stored
 * at their licence's position in the registry, and a rebuild throws them all away and starts again
 * from the current registry.
 */
#include "progression/licenses/LicenseCards.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "player_stock/products/Product.h"
#include "player_stock/store/CatalogueCards.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/StoreCanvas.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/licenses/LicenseCard.h"
#include "progression/licenses/LicenseManager.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

constexpr const char* kTemplate = "LicenseCard";
constexpr const char* kCards = "Panel/LicensesPanel/LicensePage/Viewport/Content";

// Paths are relative to the template's root, so a renamed child in the canvas must be renamed here
// too. The table is built once, on first use, and shared by the check and the build.
const ui::BindingTable<LicenseCard>& CardBindings() {
    using L = LicenseCard;
    static const ui::BindingTable<L> table = {
        Bind("LicenseCard.licenseTitleTxt", &L::licenseTitleTxt, "Name"),
        Bind("LicenseCard.licensePriceText", &L::licensePriceText, "Price"),
        Bind("LicenseCard.purchaseBttn", &L::purchaseBttn, "BuyBttn"),
        Bind("LicenseCard.lockedBttn", &L::lockedBttn, "LockedBttn"),
        Bind("LicenseCard.lockedBttnText", &L::lockedBttnText, "LockedBttn/Text"),
        Bind("LicenseCard.ownedBttn", &L::ownedBttn, "OwnedBttn"),
        Bind("LicenseCard.cardOutline", &L::cardOutline, "Highlighter"),
    };
    return table;
}

// Asks for the button's own active flag, so a card's look can be reported while the page around it
// is hidden. A missing button counts as not shown.
bool Shows(const ui::Button* b) { return b && b->gameObject()->activeSelf(); }

}  // namespace

std::vector<std::string> LicenseCardErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, CardBindings(), errors, kTemplate);
    // The container lies in the canvas itself and not in the template, so it is looked up from the
    // canvas root.
    ui::CheckBinding(spec, spec.root, "LicensesStoreUI.allLicenseCards", kCards, ui::NeedOf<eng::Transform>(), errors);
    return errors;
}

void BuildLicenseCards(eng::Engine& e, ReferenceManager& refs) {
    StoreUIManager* store = refs.StoreUIManager;
    LicenseManager* licences = refs.LicenseManager;
    if (!store || !store->licenseStoreUI || !licences) return;
    eng::Transform* parent = store->transform()->Find(kCards);
    const auto spec = ReadGameCanvas(kStoreCanvasFile);
    if (!parent || !spec) {
        GM_ERROR("licences: the store canvas has no ", kCards, "; no licence cards");
        return;
    }
    // The component is added and bound as part of the template, which is why the callback for each
    // card can fetch it with GetComponent.
    const eng::Prefab prefab = ui::TemplatePrefab(spec, kTemplate, [](eng::GameObject& go) {
        ui::ApplyBindings(*go.AddComponent<LicenseCard>(), &go, CardBindings());
    });
    std::vector<LicenseCard*>& cards = store->licenseStoreUI->allLicenseCards;
    // Sized up front and filled by index, so cards[n] belongs to allLicenses[n]. A slot whose card
    // was not made stays null, and the loops over this list skip it.
    cards.assign(licences->allLicenses.size(), nullptr);
    for (std::size_t n = 0; n < licences->allLicenses.size(); ++n) {
        LicenseData* license = licences->allLicenses[n];
        // The record is set inside the callback because LicenseCard::UpdateUI does nothing while
        // licenseData is null; a card enabled without it would not choose its button.
        e.Instantiate(prefab, parent, [&](eng::GameObject& go) {
            go.setName("LicenseCard_" + std::to_string(n));
            auto* card = go.GetComponent<LicenseCard>();
            card->licenseData = license;
            card->licenseIndex = static_cast<int>(n);
            if (card->licenseTitleTxt) card->licenseTitleTxt->setText(licences->LicenseName(license));
            cards[n] = card;
        });
    }
}

void RebuildLicenseCards(eng::Engine& e, ReferenceManager& refs) {
    StoreUIManager* store = refs.StoreUIManager;
    if (!store || !store->licenseStoreUI) return;
    for (LicenseCard* card : store->licenseStoreUI->allLicenseCards) {
        if (!card) continue;
        // Hidden and detached before Destroy, so the old cards are no longer children of the page
        // when the new ones are added, whenever the destruction itself takes effect.
        card->gameObject()->SetActive(false);
        card->transform()->SetParent(nullptr);
        e.Destroy(card->gameObject());
    }
    // Cleared here because BuildLicenseCards can return early; the list would then keep pointers
    // to destroyed cards.
    store->licenseStoreUI->allLicenseCards.clear();
    BuildLicenseCards(e, refs);
}

nlohmann::json LicensesState() {
    ReferenceManager* refs = ReferenceManager::Instance();
    LicenseManager* licences = refs && refs->LicenseManager ? refs->LicenseManager : LicenseManager::Instance();
    // Without a manager the whole section is JSON null; without a store, the cards and catalogue
    // are empty arrays instead.
    if (!licences) return nullptr;
    nlohmann::json out;
    // The manager's list as of its last InitLicenses, not a fresh look at the keys.
    out["owned"] = licences->unlockedLicensesIndices;
    out["purchased"] = PrefsManager::numOfPurchasedLicenses();
    StoreUIManager* store = refs ? refs->StoreUIManager : nullptr;
    nlohmann::json cards = nlohmann::json::array();
    if (store && store->licenseStoreUI)
        for (const LicenseCard* c : store->licenseStoreUI->allLicenseCards) {
            if (!c || !c->licenseData) continue;
            // Owned is tested first, then buyable. Everything else is reported as locked, even a
            // card on which no button is shown.
            const char* look = Shows(c->ownedBttn) ? "owned" : Shows(c->purchaseBttn) ? "buyable" : "locked";
            cards.push_back({{"license", c->licenseData->myLicenseNum},
                             {"name", licences->LicenseName(c->licenseData)},
                             {"look", look}});
        }
    out["cards"] = cards;
    nlohmann::json catalogue = nlohmann::json::array();
    if (store && store->productsStoreUI)
        for (const ProductCard* card : store->productsStoreUI->productsCards)
            if (card && card->product) catalogue.push_back(card->product->productName);
    out["catalogue"] = catalogue;
    nlohmann::json prices = nlohmann::json::object();
    // Goes through all licences, owned or not. Dividing by 100.0 keeps the fraction, so 299 cents
    // come out as 2.99. Prices are keyed by product name, so of two entries with the same name the
    // later one stays.
    for (const LicenseData* license : licences->allLicenses)
        for (const ProductLicense& p : license->products)
            if (p.hasUserSetPrice && p.product) prices[p.product->productName] = eng::ToCents(p.userPrice) / 100.0;
    out["prices"] = prices;
    return out;
}

}  // namespace garmora

/*
 * Builds the level-up pop-up from its canvas file and joins it to its data. BuildLevelUpCanvas
 * creates the objects, binds the panel's fields by path, copies in the level table and the licence
 * cards, adds a MainCard to each large card, prepares the row template and connects the buttons.
 * LevelUpCanvasErrors checks a canvas file against the same binding tables without building
 * anything. A path is thus written once and serves both, and a renamed object shows up in the
 * check as well as in the build.
 */
#include "progression/level/LevelUpScene.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/products/ProductCatalogue.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/level/LevelUpCards.h"
#include "progression/level/LevelUpTable.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

using L = LevelUpCanvas;
// Object paths from the canvas root. kCards ends in a slash so that a card's name can be appended
// directly.
constexpr const char* kReward = "rewardPanel";
constexpr const char* kUnlock = "levelUpPanel";
constexpr const char* kCards = "levelUpPanel/allCardsParent/";
constexpr const char* kRowTemplate = "LevelUpCard";

const ui::BindingTable<L>& PanelBindings() {
    // Made on the first call and kept, since both the check and the build read it. Each entry
    // holds the field's name for messages, the member to fill and the path of its object.
    static const ui::BindingTable<L> table = [] {
        const std::string r = std::string(kReward) + "/", u = std::string(kUnlock) + "/";
        return ui::BindingTable<L>{
            Bind("LevelUpCanvas.rewardPanel", &L::rewardPanel, kReward),
            Bind("LevelUpCanvas.reward2xBttn", &L::reward2xBttn, r + "reward2xBttn"),
            Bind("LevelUpCanvas.missRewardBttn", &L::missRewardBttn, r + "missRewardBttn"),
            Bind("LevelUpCanvas.cashRewText", &L::cashRewText, r + "CashReward/cashRewText"),
            Bind("LevelUpCanvas.energyRewText", &L::energyRewText, r + "EnergyReward/energyRewText"),
            Bind("LevelUpCanvas.levelNumText", &L::levelNumText, r + "levelNumText"),
            Bind("LevelUpCanvas.levelUpPanel", &L::levelUpPanel, kUnlock),
            Bind("LevelUpCanvas.levelNumTextCurrent", &L::levelNumTextCurrent, u + "levelNumTextCurrent"),
            Bind("LevelUpCanvas.levelNumTextNew", &L::levelNumTextNew, u + "levelNumTextNew"),
            Bind("LevelUpCanvas.keepPlayingBttn", &L::keepPlayingBttn, u + "keepPlayingBttn"),
            Bind("LevelUpCanvas.selectionScrollRect", &L::selectionScrollRect, u + "selectionScrollRect"),
            Bind("LevelUpCanvas.allCardsParent", &L::allCardsParent, u + "allCardsParent"),
            Bind("LevelUpCanvas.counterUpdate_MainImg", &L::counterUpdate_MainImg,
                 std::string(kCards) + "mainCard_CounterUpdate/Image"),
            Bind("LevelUpCanvas.counterUpdate_FeetSignImg", &L::counterUpdate_FeetSignImg,
                 std::string(kCards) + "mainCard_CounterUpdate/counterUpdate_FeetSignImg"),
        };
    }();
    return table;
}

const ui::BindingTable<MainCard>& CardBindings() {
    // These paths are relative to the card, so one table serves all eight; LevelUpCanvasErrors
    // puts the card's path in front of them.
    static const ui::BindingTable<MainCard> table = {
        Bind("MainCard.cardTitleTxt", &MainCard::cardTitleTxt, "Title"),
        Bind("MainCard.cardImg", &MainCard::cardImg, "Image"),
    };
    return table;
}

const ui::BindingTable<LevelUpCard>& RowBindings() {
    // Relative to the row template. The fields are filled on the row object itself, where AddRow
    // finds the LevelUpCard.
    static const ui::BindingTable<LevelUpCard> table = {
        Bind("LevelUpCard.text", &LevelUpCard::text, "Text"),
        Bind("LevelUpCard.takeToShopBttn", &LevelUpCard::takeToShopBttn, "TakeToShopBttn")};
    return table;
}

// The eight large cards: the field and the card's path.
struct CardSlot {
    // A pointer to member, so one loop can fill eight different fields of the panel.
    MainCard* L::*field;
    const char* name;
};
const CardSlot kCardSlots[] = {
    {&L::mainCard_License, "mainCard_License"},
    {&L::mainCard_Expansion, "mainCard_Expansion"},
    {&L::mainCard_StorageExpansion, "mainCard_StorageExpansion"},
    {&L::mainCard_CounterUpdate, "mainCard_CounterUpdate"},
    {&L::mainCard_CounterLicense, "mainCard_CounterLicense"},
    {&L::mainCard_CashierLicense, "mainCard_CashierLicense"},
    {&L::mainCard_StorageLicense, "mainCard_StorageLicense"},
    {&L::mainCard_keepPlaying, "mainCard_keepPlaying"},
};
// Gives "levelUpPanel/allCardsParent/mainCard_License" for a usual card but
// "levelUpPanel/mainCard_keepPlaying" for the last. That card is shown exactly when allCardsParent
// is hidden, so it must not lie below it.
std::string CardPath(const CardSlot& slot) {
    const std::string name = slot.name;
    return name == "mainCard_keepPlaying" ? std::string(kUnlock) + "/" + name : kCards + name;
}

void ApplyTable(L& panel, const LevelUpTable& t) {
    // The level lists and item lists are read in parallel by position, so each pair has to be
    // copied together and kept in the same order.
    panel.licAvailableLevels = t.licAvailableLevels;
    panel.availableLicensesList = t.availableLicensesList;
    panel.storeExpansionAvailableLevels = t.storeExpansionAvailableLevels;
    panel.availableStoreExpansionsList = t.availableStoreExpansionsList;
    panel.storageExpansionAvailableLvls = t.storageExpansionAvailableLvls;
    panel.availableStorageExpansionsList = t.availableStorageExpansionsList;
    panel.cocUpdateAvailableLvls = t.cocUpdateAvailableLvls;
    panel.availableCocUpdateList = t.availableCocUpdateList;
    panel.checkOutCounterUnlockLevel = t.checkOutCounterUnlockLevel;
    panel.cashierUnlockLevel = t.cashierUnlockLevel;
    panel.storageUnlockLevel = t.storageUnlockLevel;
    panel.allCountersMainSprites = t.allCountersMainSprites;
    panel.allCountersFeetSignSprites = t.allCountersFeetSignSprites;
    // A row without a term in the table keeps the English default from the class. The text is
    // looked up once, while the canvas is built.
    const auto term = [&](const char* row, std::string& text) {
        if (const auto it = t.rowTerms.find(row); it != t.rowTerms.end()) text = eng::loc::Text(it->second);
    };
    term("license", panel.newLicesnseRewText);
    term("storeExpansion", panel.newExpansionRewText);
    term("storageExpansion", panel.storageExpansionUpdateText);
    term("counter", panel.checkoutCounterUnlockText);
    term("cashier", panel.cashierLicenseText);
    term("storage", panel.storageLicenseText);
    term("counterUpdate", panel.checkoutCounterUpdateText);
    term("none", panel.noRewText);
}

// The licence cards' titles and pictures: the licence's name and its first product's picture.
void ApplyLicenceCards(L& panel) {
    const CatalogueLoad catalogue = LoadProductCatalogue();
    const LicenseSet* set = catalogue.ok() ? catalogue.catalogue.Standard() : nullptr;
    // Without a catalogue both lists stay empty; licence cards then get an empty title and keep
    // the picture they have.
    if (!set) return;
    // ShowLevelUpRewardCards indexes these lists by licence number, so the order of the set is the
    // numbering. Both lists grow by one per licence, with an empty picture when it has no
    // products, or the later entries would shift against each other.
    for (const LicenseRecord& l : set->licenses) {
        panel.licenseCardTitles.push_back(l.name);
        panel.licenseCardPictures.push_back(l.products.empty() ? std::string() : l.products.front().id);
    }
}

}  // namespace

std::vector<std::string> LevelUpCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, PanelBindings(), errors);
    for (const CardSlot& slot : kCardSlots) {
        const std::string path = CardPath(slot);
        // The card object itself is checked first, then the parts expected inside it, with the
        // card's path in front, such as "levelUpPanel/mainCard_keepPlaying/Title".
        ui::CheckBinding(spec, spec.root, std::string("LevelUpCanvas.") + slot.name, path, ui::NeedOf<eng::GameObject>(),
                         errors);
        for (const auto& b : CardBindings())
            ui::CheckBinding(spec, spec.root, b.field, path + "/" + b.path, b.need, errors);
    }
    // Rows are not below the panel's bindings but in a template of their own, so their paths are
    // checked from that template.
    ui::CheckBindings(spec, RowBindings(), errors, kRowTemplate);
    return errors;
}

void BuildLevelUpCanvas(eng::Engine& e, ReferenceManager& refs) {
    const auto spec = ReadGameCanvas(kLevelUpCanvasFile);
    // With no readable canvas file nothing is built and canvases->levelUpCanvas is left as it was.
    if (!spec) return;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    if (!root) return;
    // Must come before LevelUpCanvas is added: on an active object its OnEnable could run now,
    // before the bindings and the level table it reads are in place.
    root->SetActive(false);  // its content is built when it opens
    auto* uiCanvas = root->AddComponent<UICanvas>();
    auto* panel = root->AddComponent<LevelUpCanvas>();
    panel->uiCanvas = uiCanvas;
    // Comes before the next line, which reads the rewardPanel field filled here.
    ui::ApplyBindings(*panel, root, PanelBindings());
    uiCanvas->scalingPanel = panel->rewardPanel;

    const LevelUpTableLoad table = LoadLevelUpTable();
    // Errors are logged but do not stop the build; whatever the table holds is still applied.
    for (const std::string& error : table.errors) GM_ERROR(error);
    ApplyTable(*panel, table.table);
    ApplyLicenceCards(*panel);

    for (const CardSlot& slot : kCardSlots) {
        eng::GameObject* go = built.Find(CardPath(slot));
        // A card missing from the canvas leaves its field null. LevelUpCanvas tests for that, so
        // the other cards still work.
        if (!go) continue;
        auto* card = go->AddComponent<MainCard>();
        ui::ApplyBindings(*card, go, CardBindings());
        card->cardObj = go;
        card->cardName = slot.name;
        // The title is the fixed text or the prefix of a numbered one. Without an entry it stays
        // empty.
        if (const auto it = table.table.cardTitles.find(slot.name); it != table.table.cardTitles.end())
            card->cardTitleStr = it->second;
        // cardImg is filled by ApplyBindings above, so this has to follow it. The picture set here
        // remains for cards that ShowCard is given no picture for.
        if (const auto it = table.table.cardPictures.find(slot.name); it != table.table.cardPictures.end() && card->cardImg)
            card->cardImg->sprite = it->second;
        panel->*slot.field = card;
    }
    // The function equips the row object with a LevelUpCard and its text and button, which AddRow
    // needs to label the row and connect its shop button.
    panel->rowTemplate = ui::TemplatePrefab(spec, kRowTemplate, [](eng::GameObject& go) {
        ui::ApplyBindings(*go.AddComponent<LevelUpCard>(), &go, RowBindings());
    });
    // The parent of the rows. If it is not found contentT stays null and AddRow makes no rows.
    if (eng::GameObject* content = built.Find(std::string(kUnlock) + "/selectionScrollRect/Viewport/Content"))
        panel->contentT = content->transform();

    // The clicks are connected once here, not at each opening; repeating this would run a handler
    // several times per tap.
    if (panel->keepPlayingBttn) panel->keepPlayingBttn->onClick.AddListener([panel] { panel->OnKeepPlayingClicked(); });
    if (panel->reward2xBttn) panel->reward2xBttn->onClick.AddListener([panel] { panel->OnDoubleRewardClicked(); });
    if (panel->missRewardBttn) panel->missRewardBttn->onClick.AddListener([panel] { panel->OnMissRewardClicked(); });

    if (UICanvases* canvases = refs.UICanvases) {
        // The cash and energy bars stay on over the pop-up, so the reward is seen arriving.
        if (canvases->topBarCanvas)
            for (const char* bar : {"CashBar", "EnergyBar"})
                if (eng::Transform* t = canvases->topBarCanvas->transform()->Find(bar))
                    if (auto* canvas = t->gameObject()->GetComponent<ui::Canvas>()) panel->popUpCanvases.push_back(canvas);
        // Registered last, when the panel is complete, so that code reaching it through UICanvases
        // finds it ready to open.
        canvases->levelUpCanvas = panel;
    }
}

}  // namespace garmora

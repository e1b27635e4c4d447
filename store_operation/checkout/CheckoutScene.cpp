/*
 * Builds the checkout at start-up from three sources: the store layout's named places, the money
 * table and the canvas file. BuildCheckout creates the world objects first (queue, till system,
 * money holder, receipt, spawner, counter camera), then builds the canvas and connects its buttons
 * to the panel scripts, since those scripts take pointers from the finished system. What is built
 * is published through ReferenceManager for other code to find. The two error functions check the
 * same place names and canvas paths that the builder uses, so a renamed place or button has to
 * change in one shared constant or table where there is one, and otherwise in both.
 */
#include "store_operation/checkout/CheckoutScene.h"

#include <map>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Highlight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "store_operation/checkout/CardTerminal.h"
#include "store_operation/checkout/CashChangePanel.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/checkout/CurrencyHolder.h"
#include "store_operation/checkout/InputKeyTut.h"
#include "player_stock/player/AspectFovFitter.h"
#include "store_operation/checkout/MoneyTable.h"
#include "store_operation/checkout/PosDisplay.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "engine/render/TextMesh.h"
#include "foundation/misc/NameDisplay.h"
#include "store_operation/checkout/QueuePosition.h"
#include "store_operation/checkout/TutorialPointer.h"
#include "store_operation/checkout/WaitForQueuePosition.h"
#include "store_operation/customers/ShoppingBag.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

// The checkout places of the layout, by name.
constexpr const char* kQueueSlot = "QueueSlot";           // + 0, 1, ...: the default slots (0 at the till)
// Begins with kQueueSlot as well; the digits-only test in Numbered keeps these places out of the
// default slots.
constexpr const char* kQueueSlotUpgrade = "QueueSlotUpgrade";  // + its queue index
constexpr const char* kWaitingSpot = "WaitingSpot";       // + 1, 2, ...
constexpr const char* kCounterItemSpot = "CounterItemSpot";  // + 1, 2, ...
constexpr const char* kCounterStackSpot = "CounterStackSpot";
constexpr const char* kCounterItemsStart = "CounterItemsStart";
constexpr const char* kScannedItemsPoint = "ScannedItemsPoint";
constexpr const char* kCounterCamPose = "CounterCamPose";
constexpr const char* kCardReaderPose1 = "CardReaderPose1";
constexpr const char* kCardReaderPose2 = "CardReaderPose2";
constexpr const char* kMoneyDropPoint = "MoneyDropPoint";
constexpr const char* kReceiptPoint = "ReceiptPoint";
// The content check demands slots 0 to 4; BuildQueue itself takes however many numbered slots the
// layout has.
constexpr int kDefaultQueueSlots = 5;
constexpr int kMinCounterSpots = 2;

// The number added is the index in the money table's denominations, not the denomination's value.
constexpr const char* kDenominationPath = "CashPanel/Denominations/Denomination";

// Built on the first call and kept. WireCanvas fills the display's fields from it and
// CheckoutCanvasErrors tests a canvas against it, so a path changed here changes for both.
const ui::BindingTable<PosDisplay>& TillBindings() {
    static const ui::BindingTable<PosDisplay> table = {
        Bind("PosDisplay.IdlePanel", &PosDisplay::IdlePanel, "TillScreen/IdlePanel"),
        Bind("PosDisplay.subTotalScreen", &PosDisplay::subTotalScreen, "TillScreen/SubTotalScreen"),
        Bind("PosDisplay.subTotalText", &PosDisplay::subTotalText, "TillScreen/SubTotalScreen/SubTotalText"),
        Bind("PosDisplay.checkoutSummaryCash", &PosDisplay::checkoutSummaryCash, "TillScreen/CheckoutSummaryCash"),
        Bind("PosDisplay.grandTotalCashText", &PosDisplay::grandTotalCashText, "TillScreen/CheckoutSummaryCash/GrandTotalCashText"),
        Bind("PosDisplay.paymentRecievedText", &PosDisplay::paymentRecievedText, "TillScreen/CheckoutSummaryCash/PaymentReceivedText"),
        Bind("PosDisplay.paymentRemainingText", &PosDisplay::paymentRemainingText, "TillScreen/CheckoutSummaryCash/PaymentRemainingText"),
        Bind("PosDisplay.paymentReturnedText", &PosDisplay::paymentReturnedText, "TillScreen/CheckoutSummaryCash/PaymentReturnedText"),
        Bind("PosDisplay.checkoutSummaryCard", &PosDisplay::checkoutSummaryCard, "TillScreen/CheckoutSummaryCard"),
        Bind("PosDisplay.grandTotalCardText", &PosDisplay::grandTotalCardText, "TillScreen/CheckoutSummaryCard/GrandTotalCardText"),
        Bind("PosDisplay.endPanel", &PosDisplay::endPanel, "TillScreen/EndPanel"),
    };
    return table;
}

const ui::BindingTable<CardTerminal>& KeypadBindings() {
    static const ui::BindingTable<CardTerminal> table = {
        Bind("CardTerminal.OutPutScreenText", &CardTerminal::OutPutScreenText, "CardTerminal/Display/OutputText"),
    };
    return table;
}

// The buttons the builder wires.
const ui::BindingTable<eng::GameObject>& CheckoutButtons() {
    // Sixteen buttons: three on the cash panel, three on the card terminal, and the digits 0 to 9.
    // Denomination buttons are not among them because their number depends on the money table.
    static const ui::BindingTable<eng::GameObject> table = [] {
        ui::BindingTable<eng::GameObject> t;
        // The last field stays empty because this table is only checked against; WireCanvas
        // fetches the buttons by path itself.
        auto button = [&t](const std::string& path) { t.push_back({"Checkout." + path, path, ui::NeedOf<ui::Button>(), {}}); };
        for (const char* b : {"CashPanel/UndoBttn", "CashPanel/ResetBttn", "CashPanel/OkBttn", "CardTerminal/OkKey",
                              "CardTerminal/Keys/SeparatorKey", "CardTerminal/Keys/UndoKey"})
            button(b);
        for (int d = 0; d <= 9; ++d) button("CardTerminal/Keys/Key" + std::to_string(d));
        return t;
    }();
    return table;
}

// No store gives an empty map, and the builders then report or skip what they miss. When two
// points share a name, the later one in checkoutPoints wins.
std::map<std::string, eng::Transform*> PlacesByName(StoreLayout* store) {
    std::map<std::string, eng::Transform*> places;
    if (store)
        for (eng::Transform* t : store->checkoutPoints) places[t->gameObject()->name()] = t;
    return places;
}

template <class F>
void Numbered(const std::map<std::string, eng::Transform*>& places, const std::string& prefix, F each) {
    // The map runs in text order, so a place ending in 10 comes before one ending in 2. A caller
    // that needs numeric order has to sort by the number it receives.
    for (const auto& [name, t] : places) {
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
        const std::string rest = name.substr(prefix.size());
        // The rest of the name must be digits only: for the prefix "QueueSlot", "QueueSlot3"
        // passes and "QueueSlotUpgrade3" is skipped.
        if (rest.find_first_not_of("0123456789") != std::string::npos) continue;
        // The number has to fit an int, otherwise std::stoi throws.
        each(std::stoi(rest), t);
    }
}

// The marker is a child of the place and so follows its position and rotation; the offset and
// scale are local to it.
eng::GameObject* FloorMarker(eng::Engine& e, eng::Transform* at, const std::string& name) {
    eng::GameObject* go = e.CreateObject(name, at);
    go->transform()->setLocalPosition(eng::Vec3{0.f, 0.004f, 0.f});
    go->transform()->setLocalScale(eng::Vec3{0.5f, 0.006f, 0.5f});
    go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.95f, 0.8f, 0.2f, 1.f});
    return go;
}

// A slot's debug label: its name in 3D text over where the customer stands, hidden until the
// customers' debug flag asks for it.
NameDisplay* QueuePosLabel(eng::Engine& e, eng::Transform* at) {
    eng::GameObject* go = e.CreateObject("QueuePosName", at);
    go->transform()->setLocalPosition(eng::Vec3{0.f, 2.1f, 0.f});
    auto* label = go->AddComponent<NameDisplay>();
    // Set before the text mesh is made, because the mesh takes its first text from this string.
    label->nameString = at->gameObject()->name();
    label->nameTextMesh = go->AddComponent<eng::TextMesh>(label->nameString);
    label->nameTextMesh->characterSize = 0.15f;
    return label;
}

// Turns the layout's slot places into queue components, adding them to the places' own objects.
// Running it twice on one store would give each place a second component.
CheckOutQueueController* BuildQueue(eng::Engine& e, const std::map<std::string, eng::Transform*>& places) {
    auto* queue = e.CreateObject("CheckOutQueueController")->AddComponent<CheckOutQueueController>();
    // Keyed by number so that the lists filled from them come out in queue order, with slot 10
    // after slot 9.
    std::map<int, QueuePosition*> defaults, updates;
    Numbered(places, kQueueSlotUpgrade, [&](int index, eng::Transform* t) {
        auto* slot = t->gameObject()->AddComponent<QueuePosition>();
        slot->queueIndex = index;
        eng::GameObject* marker = FloorMarker(e, t, "QueueSign");
        slot->queueSign = marker;
        // One marker serves both roles, so hiding it through either field hides it for the other
        // too.
        slot->counterUpdateMesh = marker;
        updates[index] = slot;
    });
    Numbered(places, kQueueSlot, [&](int index, eng::Transform* t) {
        auto* slot = t->gameObject()->AddComponent<QueuePosition>();
        slot->queueIndex = index;
        // Only slot 0 is where a customer pays.
        slot->isCheckOutPos = index == 0;
        slot->queueSign = FloorMarker(e, t, "QueueSign");
        defaults[index] = slot;
    });
    for (auto& [i, s] : defaults) queue->QueuePositions_Default.push_back(s);
    for (auto& [i, s] : updates) queue->QueuePositions_Updates.push_back(s);
    // Labels of the default slots come first, then those of the upgrade slots: with five defaults,
    // the first upgrade slot's label is at index 5.
    for (QueuePosition* s : queue->QueuePositions_Default) queue->AllQueuePosNameDisplays.push_back(QueuePosLabel(e, s->transform()));
    for (QueuePosition* s : queue->QueuePositions_Updates) queue->AllQueuePosNameDisplays.push_back(QueuePosLabel(e, s->transform()));
    // The number in the name only makes the place count as a waiting spot; the list keeps the
    // order in which Numbered visits them.
    Numbered(places, kWaitingSpot, [&](int, eng::Transform* t) {
        queue->waitForQueuePositions.push_back(t->gameObject()->AddComponent<WaitForQueuePosition>());
    });
    return queue;
}

eng::Prefab MoneyPrefab(const MoneyTemplate& m) {
    // The template is captured by value because the prefab stays in the money holder after
    // BuildCheckout's loaded table is gone.
    return eng::Prefab{m.name, [m](eng::GameObject& go) {
                           go.AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), m.color);
                           go.transform()->setLocalScale(m.size);
                       }};
}

// Finds a place that must exist. A missing one is logged and gives null, and the caller goes on
// without that part.
eng::GameObject* At(eng::Engine& e, const std::map<std::string, eng::Transform*>& places, const char* name) {
    auto it = places.find(name);
    if (it != places.end()) return it->second->gameObject();
    GM_ERROR("checkout: the layout has no ", name);
    return nullptr;
    (void)e;
}

// The counter item of a product: a copy with its folded look and a tap collider, on the counter
// items' layer.
eng::GameObject* MakeCounterItem(ProductsManager* products, Product& product, eng::Transform* parent) {
    // Without a products manager, or when it returns no copy, an empty object under the parent
    // stands in, so the item still has a name, a layer and a collider to tap. That path needs a
    // parent that is not null.
    Product* copy = products ? products->InstantiateItem(&product, parent) : nullptr;
    eng::GameObject* go = copy ? copy->gameObject()
                               : parent->gameObject()->engine().CreateObject("CounterItem_" + product.contentId, parent);
    go->setName("CounterItem_" + product.contentId);
    go->setLayer(GameLayers::kCheckOutProducts);
    auto* collider = go->AddComponent<eng::BoxCollider>();
    collider->setSize(eng::Vec3{0.26f, 0.12f, 0.26f});
    // Half the height of 0.12, so the box reaches from the item's origin at 0 up to 0.12 instead
    // of half of it lying below.
    collider->setCenter(eng::Vec3{0.f, 0.06f, 0.f});
    return go;
}

// The guide's key on a button: its value and the hand drawn over it.
InputKeyTut* GuideKey(ui::Button* button, const std::string& value) {
    // A canvas without this button gives null, which the key lists leave out and the single-key
    // fields store as it is.
    if (!button) return nullptr;
    auto* key = button->gameObject()->AddComponent<InputKeyTut>();
    key->keyValue = value;
    // The hand is optional here, though CheckoutCanvasErrors demands one on each key. It starts
    // hidden.
    if (eng::Transform* hand = button->gameObject()->transform()->Find("Hand")) {
        key->keyHand = hand->gameObject();
        key->keyHand->AddComponent<TutorialPointer>();
        key->keyHand->SetActive(false);
    }
    return key;
}

// Gives the system the guide's special key values and marks each button with the text of its own
// value. Call it once per canvas, since GuideKey adds a component to the button on each call.
void WireGuide(const ui::BuiltCanvas& canvas, CheckOutSystem* system, const MoneyTable& money) {
    system->resetReqValue = money.resetKey;
    system->undoReqValue = money.undoKey;
    system->okReqValue = money.okKey;
    system->dotReqValue = money.dotKey;
    // The special keys and the denominations all get their text from GuideText, so equal values
    // give equal text on both sides.
    const std::string reset = CheckOutSystem::GuideText(money.resetKey), undo = CheckOutSystem::GuideText(money.undoKey),
                      ok = CheckOutSystem::GuideText(money.okKey), dot = CheckOutSystem::GuideText(money.dotKey);
    // Keys follow the order of the money table; a denomination without a button is left out, which
    // moves the later ones up.
    for (std::size_t i = 0; i < money.denominations.size(); ++i)
        if (InputKeyTut* key = GuideKey(canvas.Get<ui::Button>(kDenominationPath + std::to_string(i)),
                                        CheckOutSystem::GuideText(money.denominations[i].value)))
            system->inputKeysCash.push_back(key);
    system->inputKeyTutUndoCash = GuideKey(canvas.Get<ui::Button>("CashPanel/UndoBttn"), undo);
    system->inputKeyTutResetCash = GuideKey(canvas.Get<ui::Button>("CashPanel/ResetBttn"), reset);
    system->inputKeyTutOkCash = GuideKey(canvas.Get<ui::Button>("CashPanel/OkBttn"), ok);
    for (int d = 0; d <= 9; ++d)
        if (InputKeyTut* key = GuideKey(canvas.Get<ui::Button>("CardTerminal/Keys/Key" + std::to_string(d)), std::to_string(d)))
            system->inputKeysCard.push_back(key);
    // Comes after the digits, so with all ten present the separator key is at index 10.
    if (InputKeyTut* key = GuideKey(canvas.Get<ui::Button>("CardTerminal/Keys/SeparatorKey"), dot))
        system->inputKeysCard.push_back(key);
    system->inputKeyTutUndoCard = GuideKey(canvas.Get<ui::Button>("CardTerminal/Keys/UndoKey"), undo);
    system->inputKeyTutOkCard = GuideKey(canvas.Get<ui::Button>("CardTerminal/OkKey"), ok);
    // Pairs each frame field's address with its path, so one loop fills both fields of the system.
    for (auto [frame, path] : {std::pair{&system->posDisplayHLCash, "TillScreen/CheckoutSummaryCash/posDisplayHLCash"},
                               std::pair{&system->posDisplayHLCard, "TillScreen/CheckoutSummaryCard/posDisplayHLCard"}})
        *frame = canvas.Find(path);
}

// Adds the till, cash and card scripts to the built canvas and connects the buttons to them. The
// system's CurrencyHolder must be set before this call because the change panel copies that
// pointer.
void WireCanvas(const ui::BuiltCanvas& canvas, CheckOutSystem* system, const MoneyTable& money) {
    auto* panel = canvas.Find("CashPanel");
    auto* keypad = canvas.Find("CardTerminal");
    system->CashPanel = panel;
    system->CardTerminalObj = keypad;
    // Sits on the canvas root because its binding paths start there, at "TillScreen".
    auto* till = canvas.root()->AddComponent<PosDisplay>();
    ui::ApplyBindings(*till, canvas.root(), TillBindings());
    till->endPanelLifeTime = money.endPanelLifeTime;
    system->posDisplay = till;
    // A canvas lacking the cash panel or the keypad still gets the other one wired.
    if (panel) {
        auto* change = panel->AddComponent<CashChangePanel>();
        change->currencyHolder = system->CurrencyHolder;
        system->cashChangePanelScript = change;
        for (std::size_t i = 0; i < money.denominations.size(); ++i) {
            // A copy, because the click listener below keeps it after the money table has been
            // destroyed.
            const Denomination d = money.denominations[i];
            auto* b = canvas.Get<ui::Button>(kDenominationPath + std::to_string(i));
            if (!b) continue;
            // The label comes from the money table and replaces the text in the canvas file; a
            // button without a "Text" child keeps its look.
            if (auto* label = b->gameObject()->transform()->Find("Text"); label)
                if (auto* t = label->gameObject()->GetComponent<ui::Text>()) t->setText(d.label);
            b->onClick.AddListener([change, d] { change->GiveRemaining(d.value); });
            // Each button is stored with its value, so skipping a missing button cannot pair a
            // later one with the wrong amount.
            change->denominationButtons.emplace_back(d.value, b);
        }
        if (auto* b = canvas.Get<ui::Button>("CashPanel/UndoBttn")) b->onClick.AddListener([change] { change->OnClickUndo(); });
        if (auto* b = canvas.Get<ui::Button>("CashPanel/ResetBttn")) b->onClick.AddListener([change] { change->OnClickReset(); });
        if (auto* b = canvas.Get<ui::Button>("CashPanel/OkBttn")) b->onClick.AddListener([change] { change->OnClickOk(); });
    }
    if (keypad) {
        auto* pad = keypad->AddComponent<CardTerminal>();
        ui::ApplyBindings(*pad, canvas.root(), KeypadBindings());
        if (auto* sep = canvas.Get<ui::Button>("CardTerminal/Keys/SeparatorKey")) {
            // The terminal gets this label so that it can show the separator in use, which may be
            // a dot or a comma.
            if (auto* label = sep->gameObject()->transform()->Find("Text"))
                pad->decimalBtnTxt = label->gameObject()->GetComponent<ui::Text>();
            sep->onClick.AddListener([pad] { pad->DecimalInput(); });
        }
        // Each listener holds its own copy of the digit and sends it as one character of text, so
        // key 7 enters "7".
        for (int d = 0; d <= 9; ++d)
            if (auto* b = canvas.Get<ui::Button>("CardTerminal/Keys/Key" + std::to_string(d)))
                b->onClick.AddListener([pad, d] { pad->InPut(std::to_string(d)); });
        if (auto* b = canvas.Get<ui::Button>("CardTerminal/Keys/UndoKey")) b->onClick.AddListener([pad] { pad->OnClickUndo(); });
        if (auto* b = canvas.Get<ui::Button>("CardTerminal/OkKey")) b->onClick.AddListener([pad] { pad->OnClickOk(); });
        system->cardTerminalScript = pad;
    }
    // Uses the canvas and the system only, so it runs whether or not the two panels were found.
    WireGuide(canvas, system, money);
}

// Turns the store's existing counter object into the interactive one and makes its own camera.
// Returns null when the store has no counter, so the caller must test the result before using it.
CashCounterInteractable* BuildCounter(eng::Engine& e, StoreLayout* store, const std::map<std::string, eng::Transform*>& places,
                                      ReferenceManager& refs, const CounterCameraLens& lens) {
    if (!store || !store->checkOutCounter) {
        GM_ERROR("checkout: the store has no counter");
        return nullptr;
    }
    eng::GameObject* counterGo = store->checkOutCounter;
    auto* counter = counterGo->AddComponent<CashCounterInteractable>();
    auto* outline = counterGo->AddComponent<eng::Highlight>(eng::Vec4{1.f, 0.85f, 0.3f, 1.f});
    // The outline starts off and is handed to the highlight state below, which is what the counter
    // holds.
    outline->SetOn(false);
    counter->highlightState = counterGo->AddComponent<HighlightState>();
    counter->highlightState->highlightEffect = outline;
    counter->myCollider = counterGo->GetComponent<eng::Collider>();
    counter->cashCounterPlayerPos = store->counterSpot;
    // A missing pose is logged by At and leaves this field alone; the counter is still built.
    if (eng::GameObject* pose = At(e, places, kCounterCamPose)) counter->cashCounterCamPos = pose->transform();
    eng::GameObject* cam = e.CreateObject("CashCounterCam");
    cam->setTag("MainCamera");
    auto* camera = cam->AddComponent<eng::Camera>();
    // This camera does not follow the virtual camera, unlike one that shares the player's view.
    camera->followVirtualCamera = false;
    camera->depth = 1;
    // The player's field of view is recorded on the counter only when a player camera already
    // exists, so the player has to be built before the checkout for that value to be copied.
    if (PlayerController* player = refs.PlayerController; player && player->playerCam) {
        counter->playerCamFOV = player->playerCam->fieldOfView;
        camera->nearClipPlane = 0.05f;
    }
    camera->fieldOfView = lens.fieldOfView;  // the framed angle the fitter starts from
    auto* fitter = cam->AddComponent<AspectFovFitter>();
    fitter->ReferenceResolution = eng::Vec2{lens.referenceWidth, lens.referenceHeight};
    fitter->componentCamera = camera;
    // The money table gives the mode as a number, which must be one of WorkingMode's values
    // because the cast does not test it.
    fitter->Mode = static_cast<AspectFovFitter::WorkingMode>(lens.mode);
    fitter->MatchWidthOrHeight = lens.matchWidthOrHeight;
    counter->cashCounterFovFitter = fitter;
    // Starts disabled, so building the counter does not take over the view.
    camera->setEnabled(false);
    counter->cashCounterCam = cam;
    counter->cashCounterCamera = camera;
    return counter;
}

}  // namespace

// Call once per scene, after the store layout, the player, the products manager and the customers'
// bag exist: they are looked up here, and one that is created later is not picked up.
void BuildCheckout(eng::Engine& e, ReferenceManager& refs) {
    StoreLayout* store = StoreLayout::Find();
    const std::map<std::string, eng::Transform*> places = PlacesByName(store);
    const MoneyTableLoad money = LoadMoneyTable(eng::AssetsDir());
    // Errors in the table are logged and the build goes on with what was loaded.
    for (const std::string& error : money.errors) GM_ERROR(error);

    refs.CheckOutQueueController = BuildQueue(e, places);

    auto* system = e.CreateObject("CheckOutSystem")->AddComponent<CheckOutSystem>();
    refs.CheckOutSystem = system;
    system->endPos = At(e, places, kScannedItemsPoint);
    system->cardHolderPOs1 = At(e, places, kCardReaderPose1);
    system->cardHolderPOs2 = At(e, places, kCardReaderPose2);
    // Without the drop point there is no money holder, and the change panel wired later gets
    // whatever the system's field holds by default.
    if (eng::GameObject* drop = At(e, places, kMoneyDropPoint)) {
        auto* holder = e.CreateObject("CurrencyHolder", drop->transform())->AddComponent<CurrencyHolder>();
        for (const MoneyTemplate& m : money.table.templates) holder->CurrencyPrefabs.push_back(MoneyPrefab(m));
        system->CurrencyHolder = holder;
    }
    if (eng::GameObject* at = At(e, places, kReceiptPoint)) {
        eng::GameObject* receipt = e.CreateObject("Receipt", at->transform());
        eng::GameObject* paper = e.CreateObject("Paper", receipt->transform());
        // Only the paper child is scaled, so the receipt object above it keeps its normal scale
        // and can be shown or hidden as a whole.
        paper->transform()->setLocalScale(eng::Vec3{0.07f, 0.002f, 0.14f});
        paper->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.97f, 0.97f, 0.95f, 1.f});
        receipt->SetActive(false);
        system->Receipt = receipt;
    }

    // The tutorial's world pointers over the counter items and the payment: no collider, so a
    // tap goes through to what they mark.
    for (auto [hand, name] : {std::pair{&system->tutCOProductHand, "tutCOProductHand"},
                              std::pair{&system->tutTakePaymentHand, "tutTakePaymentHand"}}) {
        // The pointer script is on the outer object and the scaled box is a child, so the script's
        // object keeps its normal scale.
        eng::GameObject* go = e.CreateObject(name);
        eng::GameObject* mesh = e.CreateObject("Hand", go->transform());
        mesh->transform()->setLocalScale(eng::Vec3{0.04f, 0.08f, 0.04f});
        mesh->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{1.f, 0.84f, 0.31f, 1.f});
        go->AddComponent<TutorialPointer>();
        go->SetActive(false);
        *hand = go;
    }

    system->shoppingBag = e.FindObjectOfType<ShoppingBag>();  // the customers' counter bag

    eng::GameObject* start = At(e, places, kCounterItemsStart);
    // Without the start place the spawner is created with no parent, and the error has already
    // been logged by At.
    auto* spawner = e.CreateObject("ProductsSpawner", start ? start->transform() : nullptr)->AddComponent<ProductsSpawner>();
    spawner->checkOutSystem = system;
    spawner->stackSpawnPos = At(e, places, kCounterStackSpot);
    spawner->stackYFactor = money.table.stackYFactor;
    Numbered(places, kCounterItemSpot, [&](int, eng::Transform* t) { spawner->spawnPositions.push_back(t->gameObject()); });
    ProductsManager* products = refs.ProductsManager;
    // Holds the manager pointer as it is now. With none, each counter item is the plain object
    // that MakeCounterItem makes.
    spawner->makeItem = [products](Product& p, eng::Transform* parent) { return MakeCounterItem(products, p, parent); };
    refs.ProductsSpawner = spawner;

    CashCounterInteractable* counter = BuildCounter(e, store, places, refs, money.table.counterCamera);
    // Stored even when null, so code reading the reference sees that there is no counter.
    refs.CheckOutTable = counter;
    if (counter) counter->checkOutSystem = system;

    const ui::CanvasFileLoad file = ui::LoadCanvasFile(eng::AssetsDir(), kCheckoutCanvasFile);
    for (const std::string& error : file.errors) GM_ERROR(error);
    // Without a usable canvas the world objects stay built and published, but no till display,
    // change panel or card terminal script exists.
    if (!file.spec) return;
    const ui::BuiltCanvas canvas = ui::BuildCanvas(e, *file.spec);
    // Comes after the money holder is created, because the change panel copies the system's
    // pointer to it.
    WireCanvas(canvas, system, money.table);
    if (counter) counter->checkoutCanvas = canvas.root();
}

// Tests a canvas before it is used and returns a list of what it lacks, for the same paths that
// WireCanvas and WireGuide look up.
std::vector<std::string> CheckoutCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, TillBindings(), errors);
    ui::CheckBindings(spec, KeypadBindings(), errors);
    ui::CheckBindings(spec, CheckoutButtons(), errors);
    // Loaded only to learn how many denomination buttons are needed; errors in the table itself
    // are returned by CheckoutContentErrors.
    const MoneyTableLoad money = LoadMoneyTable(eng::AssetsDir());
    ui::BindingTable<eng::GameObject> denominations;
    for (std::size_t i = 0; i < money.table.denominations.size(); ++i) {
        // With three denominations the canvas needs buttons Denomination0, Denomination1 and
        // Denomination2.
        const std::string path = kDenominationPath + std::to_string(i);
        denominations.push_back({"Checkout." + path, path, ui::NeedOf<ui::Button>(), {}});
    }
    ui::CheckBindings(spec, denominations, errors);
    // The guide's hand over every key, and the till's two frames.
    ui::BindingTable<eng::GameObject> guide;
    auto need = [&guide](const std::string& path) { guide.push_back({"Checkout." + path, path, ui::NeedOf<ui::Image>(), {}}); };
    // The hand has to be a child named "Hand", as GuideKey looks for it: "CashPanel/OkBttn" needs
    // "CashPanel/OkBttn/Hand".
    for (const auto& key : denominations) need(key.path + "/Hand");
    for (const auto& key : CheckoutButtons()) need(key.path + "/Hand");
    need("TillScreen/CheckoutSummaryCash/posDisplayHLCash");
    need("TillScreen/CheckoutSummaryCard/posDisplayHLCard");
    ui::CheckBindings(spec, guide, errors);
    return errors;
}

// Checks the files without building a scene: the money table's own errors come first, then the
// places missing from the layout.
std::vector<std::string> CheckoutContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors = LoadMoneyTable(assetsDir).errors;
    const StoreLayoutLoad layout = LoadStoreLayout(assetsDir);
    if (!layout.ok()) return errors;  // the layout's own check lists its faults
    // Counts by name, and the checks below only ask whether a name is there, so two points with
    // one name count as one spot.
    std::map<std::string, int> names;
    for (const auto& o : layout.layout.objects)
        if (o.kind == StoreObjectKind::CheckoutPoint) ++names[o.name];
    const std::string file = "layout/store.json: objects: ";
    // Asks for each default slot by number: a layout with slots 0, 1, 2 and 4 gets one error, for
    // slot 3.
    for (int i = 0; i < kDefaultQueueSlots; ++i)
        if (!names.count(kQueueSlot + std::to_string(i)))
            errors.push_back(file + "needs the checkoutPoint " + kQueueSlot + std::to_string(i));
    int counterSpots = 0, waitingSpots = 0;
    for (const auto& [name, n] : names) {
        // The prefix test is case-sensitive, so "CounterItemsStart" does not count as an item
        // spot: it has a small s where "CounterItemSpot" has a capital.
        if (name.rfind(kCounterItemSpot, 0) == 0) ++counterSpots;
        if (name.rfind(kWaitingSpot, 0) == 0) ++waitingSpots;
    }
    if (counterSpots < kMinCounterSpots) errors.push_back(file + "needs at least 2 checkoutPoints " + kCounterItemSpot + "N");
    if (waitingSpots < 1) errors.push_back(file + "needs at least one checkoutPoint " + kWaitingSpot + "N");
    // These are the places BuildCheckout and BuildCounter ask At for, plain names without a
    // number, so the whole name must match.
    for (const char* one : {kCounterStackSpot, kCounterItemsStart, kScannedItemsPoint, kCounterCamPose, kCardReaderPose1,
                            kCardReaderPose2, kMoneyDropPoint, kReceiptPoint})
        if (!names.count(one)) errors.push_back(file + "needs the checkoutPoint " + one);
    return errors;
}

}  // namespace garmora

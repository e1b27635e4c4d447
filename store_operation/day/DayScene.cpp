/*
 * Assembles the shop day when the scene is built. BuildDayCycle fills the registry with the
 * managers, lamp glows and sign, sets up the day controller, then builds the HUD elements and the
 * statistics canvas from their files and connects them to it. The binding tables serve two sides:
 * the builders apply them to the built elements, and the two error functions check the same tables
 * against a file's spec. A missing store, HUD or canvas file is tolerated: that part is left out
 * and the controller is still returned.
 */
#include "store_operation/day/DayScene.h"

#include <type_traits>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/render/Highlight.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/ToggleSwitch.h"
#include "foundation/ui/UICanvas.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/store/InteriorLightsController.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/objectives/ObjectiveController.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/customers/CustomersManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/DayController.h"
#include "store_operation/day/DayCycleSettings.h"
#include "store_operation/day/DayEndManager.h"
#include "store_operation/day/DayNightSunCycle.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "store_operation/pedestrians/PedestriansPoolManager.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

// The knob's pictures, drawn in their colours.
// The toggle's knob: its picture and its colour off and on, values of the HUD's file.
const std::vector<ui::ValueNeed> kKnobValues = {
    {"knobSprite", ui::ValueKind::Text}, {"knobOffColor", ui::ValueKind::Color}, {"knobOnColor", ui::ValueKind::Color}};
constexpr float kKnobGap = 7.f;  // between the knob and the track's edge

// Puts the component on a new object of its own, so the managers made here do not share one.
template <class T>
T* Make(eng::Engine& e, const char* name) {
    return e.CreateObject(name)->AddComponent<T>();
}

// Each row ties a controller field to an element path counted from the file's root element.
// Renaming an element in the file means changing its path here, as both the check and the wiring
// go by it. The table is made on the first call and shared afterwards.
const ui::BindingTable<DayController>& DayHudBindings() {
    static const ui::BindingTable<DayController> table = {
        Bind("DayController.dayDisplayText", &DayController::dayDisplayText, "DayPanel/DayText"),
        Bind("DayController.timeDisplayText", &DayController::timeDisplayText, "ClockPanel/TimeText"),
        Bind("DayController.dayEndBtn", &DayController::dayEndBtn, "dayEndBtn"),
        Bind("DayController.dayEndBtnHand", &DayController::dayEndBtnHand, "dayEndBtnHand"),
        Bind("DayController.openStoreBtn", &DayController::openStoreBtn, "openStoreBtn"),
        Bind("DayController.offTitleObj", &DayController::offTitleObj, "openStoreBtn/OffTitle"),
        Bind("DayController.onTitleObj", &DayController::onTitleObj, "openStoreBtn/OnTitle"),
    };
    return table;
}

// The parts the builder itself wires: the day-end button's click and the toggle's track.
const ui::BindingTable<eng::GameObject>& DayHudParts() {
    // These rows are only checked, not applied, so their last field stays empty. BuildDayCycle and
    // WireToggle fetch the same elements by path, and a path changed there must change here too or
    // the check no longer covers it.
    static const ui::BindingTable<eng::GameObject> table = [] {
        ui::BindingTable<eng::GameObject> t;
        t.push_back({"DayHud.dayEndBtn", "dayEndBtn", ui::NeedOf<ui::Button>(), {}});
        t.push_back({"DayHud.openStoreBtn", "openStoreBtn", ui::NeedOf<ui::Image>(), {}});
        t.push_back({"ToggleSwitch._slider", "openStoreBtn/Switch", ui::NeedOf<ui::Slider>(), {}});
        return t;
    }();
    return table;
}

// Applied to the DayEndManager in BuildDayEndCanvas, which relies on the nextDayBtn row before it
// can attach the click.
const ui::BindingTable<DayEndManager>& DayEndBindings() {
    static const ui::BindingTable<DayEndManager> table = {
        Bind("DayEndManager.dayNoTxt", &DayEndManager::dayNoTxt, "Panel/DayNo"),
        Bind("DayEndManager.servedCustomersTxt", &DayEndManager::servedCustomersTxt, "Panel/CustomersServed/Value"),
        Bind("DayEndManager.incomeTxt", &DayEndManager::incomeTxt, "Panel/Income/Value"),
        Bind("DayEndManager.supplyCostTxt", &DayEndManager::supplyCostTxt, "Panel/SupplyCosts/Value"),
        Bind("DayEndManager.otherCostsTxt", &DayEndManager::otherCostsTxt, "Panel/OtherCosts/Value"),
        Bind("DayEndManager.totalProfitTxt", &DayEndManager::totalProfitTxt, "Panel/Profit/Value"),
        Bind("DayEndManager.balanceTxt", &DayEndManager::balanceTxt, "Panel/Balance/Value"),
        Bind("DayEndManager.nextDayBtn", &DayEndManager::nextDayBtn, "Panel/nextDayBtn"),
    };
    return table;
}
// The names must match those BuildDayEndCanvas reads from the spec for the profit and loss
// colours.
const std::vector<ui::ValueNeed> kDayEndValues = {{"colorProfit", ui::ValueKind::Color},
                                                  {"colorLoss", ui::ValueKind::Color}};
// The panel's labels, each with its term.
struct DayEndLabel {
    // Path from the canvas root; it must lead to a text element.
    const char* path;
    // Localization term whose text is put into the label once, when the canvas is built.
    const char* term;
};
constexpr DayEndLabel kDayEndLabels[] = {
    {"Panel/Title", "DayEnd/Title"},
    {"Panel/CustomersServed/Label", "DayEnd/CustomersServed"},
    {"Panel/Income/Label", "DayEnd/Income"},
    {"Panel/SupplyCosts/Label", "DayEnd/SupplyCosts"},
    {"Panel/OtherCosts/Label", "DayEnd/OtherCosts"},
    {"Panel/Profit/Label", "DayEnd/Profit"},
    {"Panel/Balance/Label", "DayEnd/Balance"},
};
// Derived from kDayEndLabels, so a label added there is both checked and filled without a second
// edit.
const ui::BindingTable<eng::GameObject>& DayEndLabels() {
    static const ui::BindingTable<eng::GameObject> table = [] {
        ui::BindingTable<eng::GameObject> t;
        for (const DayEndLabel& l : kDayEndLabels) t.push_back({"DayEnd label", l.path, ui::NeedOf<ui::Text>(), {}});
        return t;
    }();
    return table;
}

// Splits the store's glows by area: area 0 becomes the default holder and area n goes to index n -
// 1 of the list. Three areas therefore give the default holder and two entries. Without a store
// the controller is still made, with no glows assigned.
InteriorLightsController* BuildLights(eng::Engine& e, StoreLayout* store) {
    auto* lights = Make<InteriorLightsController>(e, "InteriorLightsController");
    if (!store) return lights;
    for (std::size_t area = 0; area < store->lightGlows.size(); ++area) {
        InteriorLightsHolder holder;
        for (eng::GameObject* glow : store->lightGlows[area]) holder.interiorLights.push_back({glow});
        if (area == 0) {
            lights->defaultInteriorLightsHolder = std::move(holder);
        } else {
            // Growing to the area's number makes index area - 1 valid before the assignment below.
            if (lights->interiorLightsHolders.size() < area) lights->interiorLightsHolders.resize(area);
            lights->interiorLightsHolders[area - 1] = std::move(holder);
        }
    }
    return lights;
}

// Turns the store's own board object into the sign. A null result is stored in the registry as it
// is, so users of OpenCloseStore have to allow for it.
OpenCloseSignInteractable* BuildSign(StoreLayout* store) {
    if (!store || !store->openCloseSign) {
        GM_ERROR("day: the store has no open/close sign");
        return nullptr;
    }
    eng::GameObject* board = store->openCloseSign;
    auto* sign = board->AddComponent<OpenCloseSignInteractable>();
    sign->openMesh = store->signOpenFace;
    sign->closeMesh = store->signClosedFace;
    sign->redColor = store->signRedColor;
    sign->greenColor = store->signGreenColor;
    // Starts in the closed colour and switched off; the sign recolours it later to match the saved
    // open state.
    auto* outline = board->AddComponent<eng::Highlight>(store->signGreenColor);
    outline->SetOn(false);
    sign->highlightState = board->AddComponent<HighlightState>();
    // The sign reaches its outline only through this link, so without it the highlight colour
    // would not follow the store's state.
    sign->highlightState->highlightEffect = outline;
    return sign;
}

// The open-store toggle: the track takes the taps; its slider only shows the switch's position,
// with the slider's handle as the knob.
void WireToggle(const ui::BuiltCanvas& hud, const ui::CanvasSpec& spec, DayController* day) {
    // OnTrack also receives the address of the controller's knobImg, which is why the knob can be
    // styled through that field further down.
    auto* toggle = ToggleSwitch::OnTrack(hud.Find("openStoreBtn"), hud.Get<ui::Slider>("openStoreBtn/Switch"), kKnobGap,
                                         &day->knobImg);
    if (!toggle) return;
    toggle->useToggleOff = false;
    // Only switching on has a listener here, and it goes to the controller rather than opening the
    // store directly.
    toggle->onToggleOn.AddListener([day] { day->OnOpenStorePressed(); });
    day->openStoreToggleSwitch = toggle;
    // Despite their names, offSprite and onSprite hold colours here; the knob has a single
    // picture, and only its tint tells off from on.
    day->offSprite = spec.ColorValue("knobOffColor", day->offSprite);
    day->onSprite = spec.ColorValue("knobOnColor", day->onSprite);
    if (day->knobImg) {
        day->knobImg->sprite = spec.TextValue("knobSprite");
        day->knobImg->preserveAspect = true;
        // Has to follow the reading of offSprite above, or the knob would start in the colour held
        // before the file was read.
        day->knobImg->color = day->offSprite;
    }
}

void BuildDayEndCanvas(eng::Engine& e, DayEndManager* stats, DayController* day) {
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(eng::AssetsDir(), kDayEndCanvasFile);
    // Errors are logged even when a spec was loaded; only a missing spec ends the build, leaving
    // the manager's dayEndUiCanvas untouched.
    for (const std::string& error : file.errors) GM_ERROR(error);
    if (!file.spec) return;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *file.spec);
    auto* canvas = built.root()->AddComponent<UICanvas>();
    canvas->scalingPanel = built.Find("Panel");
    stats->dayEndUiCanvas = canvas;
    ui::ApplyBindings(*stats, built.root(), DayEndBindings());
    // Must come after ApplyBindings, which fills nextDayBtn. The listener holds a plain pointer,
    // so the controller has to live as long as the button can be clicked.
    if (stats->nextDayBtn) stats->nextDayBtn->onClick.AddListener([day] { day->StartNewDay(); });
    stats->colorProfit = file.spec->ColorValue("colorProfit", stats->colorProfit);
    stats->colorLoss = file.spec->ColorValue("colorLoss", stats->colorLoss);
    for (const DayEndLabel& l : kDayEndLabels)
        if (auto* label = built.Get<ui::Text>(l.path)) label->setText(eng::loc::Text(l.term));
}

}  // namespace

// Runs all three checks into one list instead of stopping at the first problem, so a single pass
// reports everything wrong with the file.
std::vector<std::string> DayHudErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, DayHudBindings(), errors);
    ui::CheckBindings(spec, DayHudParts(), errors);
    ui::CheckValues(spec, kKnobValues, errors);
    return errors;
}

// The labels are checked as well as the bound fields, because BuildDayEndCanvas silently skips a
// label it cannot find.
std::vector<std::string> DayEndCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, DayEndBindings(), errors);
    ui::CheckBindings(spec, DayEndLabels(), errors);
    ui::CheckValues(spec, kDayEndValues, errors);
    return errors;
}

DayController* BuildDayCycle(eng::Engine& e, ReferenceManager& refs) {
    StoreLayout* store = StoreLayout::Find();

    // The managers the day calls into; one a builder before this one made is kept.
    auto ensure = [&e](auto*& field, const char* name) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
        // T is the class the registry field points to, so the field itself selects the component,
        // and assigning through the reference registers it.
        if (!field) field = Make<T>(e, name);
    };
    ensure(refs.CustomersPoolManager, "CustomersPoolManager");
    ensure(refs.CustomersManager, "CustomersManager");
    ensure(refs.ShoppingController, "ShoppingController");
    ensure(refs.PedestriansPoolManager, "PedestriansPoolManager");
    ensure(refs.DayNightSunCycle, "DayNightSunCycle");
    ensure(refs.CashierManager, "CashierManager");
    ensure(refs.CheckOutSystem, "CheckOutSystem");
    // Unlike the managers above, the lights and the sign are made on every call and replace
    // whatever the registry held.
    refs.InteriorLightsController = BuildLights(e, store);
    refs.OpenCloseStore = BuildSign(store);

    auto* day = Make<DayController>(e, "DayController");
    // The sign already exists at this point without a controller; it takes this one from the
    // registry itself in TakeReferences.
    refs.DayController = day;
    const DayCycleSettingsLoad settings = LoadDayCycleSettings();
    // Settings are applied even when errors were logged.
    for (const std::string& error : settings.errors) GM_ERROR(error);
    day->dayDuration = settings.settings.dayDuration;
    day->startTime = settings.settings.startTime;
    day->endTime = settings.settings.endTime;
    day->storeFrontPlayerPos = store ? store->storeFrontPlayerPos : nullptr;
    day->dayResetInst = eng::loc::Text("Day/dayResetInst");
    day->dealCustomersInst = eng::loc::Text("Day/dealCustomersInst");
    day->endDayInst = eng::loc::Text("Day/endDayInst");

    // The objective controller may come from an earlier builder; its welcome text is overwritten
    // either way.
    ensure(refs.ObjectiveController, "ObjectiveController");
    ObjectiveController* objectives = refs.ObjectiveController;
    objectives->welcomeObjectiveTxt = eng::loc::Text("Day/Welcome");

    // The clock, the day number, the day-end button and the toggle, on the HUD.
    if (!refs.GameplayCanvas) {
        // Returning here skips the statistics canvas as well as the clock, but the controller
        // already has its times and texts.
        GM_ERROR("day: no HUD to put the clock on");
        return day;
    }
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(eng::AssetsDir(), kDayHudFile);
    for (const std::string& error : file.errors) GM_ERROR(error);
    // A HUD file that fails to load costs only the HUD elements; the statistics canvas below is
    // still built.
    if (file.spec) {
        // The file's elements go into a rectangle spanning the HUD.
        ui::RectTransform* area = ui::CreateRect(refs.GameplayCanvas->gameObject()->transform(), file.spec->root.name);
        area->Stretch();
        // The file's root is built into the new rectangle itself, not as a child of it, so paths
        // such as "openStoreBtn" are looked up directly from that rectangle.
        ui::BuildElementInto(*area->gameObject(), file.spec->root);
        const ui::BuiltCanvas hud(area->gameObject());
        ui::ApplyBindings(*day, hud.root(), DayHudBindings());
        if (auto* dayEnd = hud.Get<ui::Button>("dayEndBtn")) dayEnd->onClick.AddListener([day] { day->DayEndPressed(); });
        WireToggle(hud, *file.spec, day);
    }

    // The day's statistics.
    if (refs.dayEndManager) BuildDayEndCanvas(e, refs.dayEndManager, day);
    return day;
}

}  // namespace garmora

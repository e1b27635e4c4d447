#include "store_operation/day/DayScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/render/Highlight.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/ToggleSwitch.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/HudLayout.h"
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

namespace {

constexpr int kDayEndSortOrder = 25;
const ui::Color kPanel{0.08f, 0.09f, 0.12f, 0.78f};
const ui::Color kButton{0.16f, 0.48f, 0.86f, 0.9f};
const ui::Color kHand{1.f, 0.85f, 0.2f, 0.95f};
const ui::Color kToggleTrack{0.12f, 0.14f, 0.18f, 0.85f};
const ui::Color kKnobOff{0.85f, 0.25f, 0.22f, 1.f};
const ui::Color kKnobOn{0.25f, 0.8f, 0.3f, 1.f};

template <class T>
T* Make(eng::Engine& e, const char* name) {
    return e.CreateObject(name)->AddComponent<T>();
}

void Place(eng::Component* c, const HudElementLayout& l) {
    if (auto* rt = c->GetComponent<ui::RectTransform>()) rt->SetAnchor(l.anchor, l.size, l.position);
}

ui::Text* Text(eng::Transform* parent, HudLayout& layout, const std::string& name, const std::string& text,
               float fontSize) {
    const HudElementLayout& l = layout.Of(name);
    ui::Text* t = ui::CreateText(parent, name, text.empty() ? l.label : text, l.size, eng::Vec2{0.f}, fontSize);
    Place(t, l);
    t->raycastTarget = false;
    t->color = ui::Color::White();
    return t;
}

ui::Image* Image(eng::Transform* parent, HudLayout& layout, const std::string& name, const ui::Color& color) {
    const HudElementLayout& l = layout.Of(name);
    ui::Image* img = ui::CreateImage(parent, name, color, l.size);
    Place(img, l);
    return img;
}

ui::Button* Button(eng::Transform* parent, HudLayout& layout, const std::string& name) {
    const HudElementLayout& l = layout.Of(name);
    ui::Button* b = ui::CreateButton(parent, name, l.label, l.size);
    Place(b, l);
    if (auto* img = b->GetComponent<ui::Image>()) img->color = kButton;
    return b;
}

InteriorLightsController* BuildLights(eng::Engine& e, StoreLayout* store) {
    auto* lights = Make<InteriorLightsController>(e, "InteriorLightsController");
    if (!store) return lights;
    for (std::size_t area = 0; area < store->lightGlows.size(); ++area) {
        InteriorLightsHolder holder;
        for (eng::GameObject* glow : store->lightGlows[area]) holder.interiorLights.push_back({glow});
        if (area == 0)
            lights->defaultInteriorLightsHolder = std::move(holder);
        else {
            if (lights->interiorLightsHolders.size() < area) lights->interiorLightsHolders.resize(area);
            lights->interiorLightsHolders[area - 1] = std::move(holder);
        }
    }
    return lights;
}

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
    auto* outline = board->AddComponent<eng::Highlight>(store->signGreenColor);
    outline->SetOn(false);
    sign->highlightState = board->AddComponent<HighlightState>();
    sign->highlightState->highlightEffect = outline;
    return sign;
}

// The open-store toggle: a track whose handle is the knob, and the two captions. Only the
// track takes taps: the slider shows the switch's position and is not dragged.
void BuildToggle(eng::Transform* hud, HudLayout& layout, DayController* day) {
    ui::Image* track = Image(hud, layout, "openStoreBtn", kToggleTrack);
    eng::GameObject* root = track->gameObject();
    const HudElementLayout& l = layout.Of("openStoreBtn");
    ui::Slider* slider = ui::CreateSlider(root->transform(), "Switch", l.size);
    slider->GetComponent<ui::RectTransform>()->Stretch();
    slider->interactable = false;
    for (ui::Graphic* g : slider->gameObject()->GetComponentsInChildren<ui::Graphic>(true)) {
        g->raycastTarget = false;
        g->color = ui::Color::Clear();
    }
    auto* toggle = root->AddComponent<ToggleSwitch>();
    toggle->_slider = slider;
    toggle->useToggleOff = false;
    toggle->onToggleOn.AddListener([day] { day->OnOpenStorePressed(); });
    day->openStoreToggleSwitch = toggle;
    if (ui::RectTransform* handle = slider->handleRect.Get()) {
        day->knobImg = handle->GetComponent<ui::Image>();
        // The knob slides between the track's ends, a small gap inside them.
        const HudElementLayout& knob = layout.Of("openStoreKnob");
        const float inset = knob.size.x * 0.5f + (l.size.y - knob.size.y) * 0.5f;
        if (auto* area = handle->transform()->parent()->gameObject()->GetComponent<ui::RectTransform>())
            area->Stretch(eng::Vec4{inset, 0.f, inset, 0.f});
        handle->sizeDelta = {knob.size.x, knob.size.y - l.size.y};
    }
    day->offSprite = kKnobOff;
    day->onSprite = kKnobOn;
    if (day->knobImg) day->knobImg->color = kKnobOff;
    day->offTitleObj = Text(root->transform(), layout, "openStoreOffTitle", "", 26)->gameObject();
    day->onTitleObj = Text(root->transform(), layout, "openStoreOnTitle", "", 26)->gameObject();
    day->onTitleObj->SetActive(false);
    day->openStoreBtn = root;
    root->SetActive(false);
}

void BuildDayEndCanvas(eng::Engine& e, HudLayout& layout, DayEndManager* stats, DayController* day) {
    eng::GameObject* root = ui::CreateCanvas(e, "DayEndCanvas", kDayEndSortOrder);
    auto* canvas = root->AddComponent<UICanvas>();
    ui::Image* panel = Image(root->transform(), layout, "dayEndPanel", kPanel);
    canvas->scalingPanel = panel->gameObject();
    eng::Transform* p = panel->transform();
    stats->dayEndUiCanvas = canvas;
    stats->dayTitleText = Text(p, layout, "dayEndTitle", eng::loc::Text("DayEnd/Title"), 44);
    stats->customersServedText = Text(p, layout, "dayEndCustomersServed", "", 30);
    stats->nextDayBtn = Button(p, layout, "nextDayBtn");
    stats->nextDayBtn->onClick.AddListener([day] { day->StartNewDay(); });
    root->SetActive(false);
}

}  // namespace

DayController* BuildDayCycle(eng::Engine& e, ReferenceManager& refs) {
    StoreLayout* store = StoreLayout::Find();
    HudLayout layout = LoadHudLayout();

    refs.CustomersPoolManager = Make<CustomersPoolManager>(e, "CustomersPoolManager");
    refs.CustomersManager = Make<CustomersManager>(e, "CustomersManager");
    refs.ShoppingController = Make<ShoppingController>(e, "ShoppingController");
    refs.PedestriansPoolManager = Make<PedestriansPoolManager>(e, "PedestriansPoolManager");
    refs.DayNightSunCycle = Make<DayNightSunCycle>(e, "DayNightSunCycle");
    refs.CashierManager = Make<CashierManager>(e, "CashierManager");
    refs.CheckOutSystem = Make<CheckOutSystem>(e, "CheckOutSystem");
    refs.InteriorLightsController = BuildLights(e, store);
    refs.OpenCloseStore = BuildSign(store);

    auto* day = Make<DayController>(e, "DayController");
    refs.DayController = day;
    const DayCycleSettingsLoad settings = LoadDayCycleSettings();
    for (const std::string& error : settings.errors) GM_ERROR(error);
    day->dayDuration = settings.settings.dayDuration;
    day->startTime = settings.settings.startTime;
    day->endTime = settings.settings.endTime;
    day->storeFrontPlayerPos = store ? store->storeFrontPlayerPos : nullptr;
    day->dayResetInst = eng::loc::Text("Day/dayResetInst");
    day->dealCustomersInst = eng::loc::Text("Day/dealCustomersInst");
    day->endDayInst = eng::loc::Text("Day/endDayInst");

    GameplayCanvas* gameplay = refs.GameplayCanvas;
    if (!gameplay) {
        GM_ERROR("day: no HUD to put the clock on");
        return day;
    }
    eng::Transform* hud = gameplay->gameObject()->transform();

    // The objective line.
    auto* objectives = Make<ObjectiveController>(e, "ObjectiveController");
    refs.ObjectiveController = objectives;
    ui::Image* objectivePanel = Image(hud, layout, "objectivePanel", kPanel);
    objectivePanel->raycastTarget = false;
    objectives->objectivePanel = objectivePanel->gameObject();
    objectives->objectiveText = ui::CreateText(objectivePanel->transform(), "objectiveText", "",
                                               layout.Of("objectivePanel").size, eng::Vec2{0.f}, 26);
    objectives->objectiveText->GetComponent<ui::RectTransform>()->Stretch();
    objectives->objectiveText->raycastTarget = false;
    objectives->objectiveText->color = ui::Color::White();
    objectives->welcomeObjective = eng::loc::Text("Day/Welcome");

    // The clock and the day number.
    ui::Image* dayPanel = Image(hud, layout, "dayDisplayText", kPanel);
    dayPanel->raycastTarget = false;
    const HudElementLayout& dayLayout = layout.Of("dayDisplayText");
    ui::Text* dayCaption = ui::CreateText(dayPanel->transform(), "dayCaption", dayLayout.label,
                                          {dayLayout.size.x * 0.5f, dayLayout.size.y},
                                          {-dayLayout.size.x * 0.25f, 0.f}, 24);
    dayCaption->raycastTarget = false;
    dayCaption->color = ui::Color::White();
    day->dayDisplayText = ui::CreateText(dayPanel->transform(), "dayText", "", {dayLayout.size.x * 0.5f, dayLayout.size.y},
                                         {dayLayout.size.x * 0.22f, 0.f}, 32);
    day->dayDisplayText->raycastTarget = false;
    day->dayDisplayText->color = ui::Color::White();
    ui::Image* clockPanel = Image(hud, layout, "timeDisplayText", kPanel);
    clockPanel->raycastTarget = false;
    day->timeDisplayText = ui::CreateText(clockPanel->transform(), "timeText", "", layout.Of("timeDisplayText").size,
                                          eng::Vec2{0.f}, 32);
    day->timeDisplayText->raycastTarget = false;
    day->timeDisplayText->color = ui::Color::White();

    // The day-end button with its hand, and the open-store toggle.
    ui::Button* dayEnd = Button(hud, layout, "dayEndBtn");
    dayEnd->onClick.AddListener([day] { day->DayEndPressed(); });
    day->dayEndBtn = dayEnd->gameObject();
    day->dayEndBtn->SetActive(false);
    ui::Image* hand = Image(hud, layout, "dayEndBtnHand", kHand);
    hand->raycastTarget = false;
    ui::Text* handText = ui::CreateText(hand->transform(), "Text", layout.Of("dayEndBtnHand").label,
                                        layout.Of("dayEndBtnHand").size, eng::Vec2{0.f}, 22);
    handText->color = ui::Color::Black();
    handText->raycastTarget = false;
    day->dayEndBtnHand = hand->gameObject();
    day->dayEndBtnHand->SetActive(false);
    BuildToggle(hud, layout, day);

    // The day's statistics.
    if (refs.dayEndManager) BuildDayEndCanvas(e, layout, refs.dayEndManager, day);
    return day;
}

}  // namespace garmora

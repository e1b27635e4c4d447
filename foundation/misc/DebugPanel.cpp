/*
 * Builds the debug panel from a canvas file and connects its buttons to helper components on the
 * same root object. The bindings fill the panel's fields first, since the helpers and listeners
 * are set up from them. A crash button stores its action in pending_ and shows the confirmation;
 * Confirm then runs or drops that action. The static instance pointer, set during the build and
 * cleared on destruction, lets ToggleDebugPanel reach the panel.
 */
#include "foundation/misc/DebugPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "foundation/misc/DebugHooks.h"
#include "foundation/misc/FPSDisplay.h"
#include "foundation/ui/GameCanvasFile.h"
#include "store_operation/customers/CustomersManager.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

// One table, made on the first call, serves both BuildDebugPanel and DebugPanelErrors, so the
// check covers the same paths the build binds.
const ui::BindingTable<DebugPanel>& Bindings() {
    static const ui::BindingTable<DebugPanel> table = {
        Bind("DebugPanel.fpsText", &DebugPanel::fpsText, "Panel/FpsText"),
        Bind("DebugPanel.timeScaleTxt", &DebugPanel::timeScaleTxt, "Panel/TimeScaleTxt"),
        Bind("DebugPanel.timeScaleStepBttn", &DebugPanel::timeScaleStepBttn, "Panel/TimeScaleStepBttn"),
        Bind("DebugPanel.timeScaleSingleBttn", &DebugPanel::timeScaleSingleBttn, "Panel/TimeScaleSingleBttn"),
        Bind("DebugPanel.decimalInput", &DebugPanel::decimalInput, "Panel/DecimalInput"),
        Bind("DebugPanel.decimalCheckBttn", &DebugPanel::decimalCheckBttn, "Panel/DecimalCheckBttn"),
        Bind("DebugPanel.customersDebugBttn", &DebugPanel::customersDebugBttn, "Panel/CustomersDebugBttn"),
        Bind("DebugPanel.crashExitBttn", &DebugPanel::crashExitBttn, "Panel/CrashExitBttn"),
        Bind("DebugPanel.threadCrashBttn", &DebugPanel::threadCrashBttn, "Panel/ThreadCrashBttn"),
        Bind("DebugPanel.confirm", &DebugPanel::confirm, "Panel/Confirm"),
        Bind("DebugPanel.yesBttn", &DebugPanel::yesBttn, "Panel/Confirm/YesBttn"),
        Bind("DebugPanel.noBttn", &DebugPanel::noBttn, "Panel/Confirm/NoBttn"),
    };
    return table;
}

// Gives null when the button, its "Text" child or the text component is absent.
ui::Text* LabelOf(ui::Button* button) {
    if (!button) return nullptr;
    eng::Transform* t = button->transform()->Find("Text");
    return t ? t->gameObject()->GetComponent<ui::Text>() : nullptr;
}

}  // namespace

void DebugPanel::OnDestroy() {
    // The comparison keeps a newer panel registered when an older one is destroyed after it.
    if (instance_ == this) instance_ = nullptr;
}

bool DebugPanel::shown() const { return gameObject()->activeSelf(); }

void DebugPanel::Toggle() {
    // Showing or hiding the panel drops an unanswered crash request, so it cannot be confirmed
    // later.
    if (confirm) confirm->SetActive(false);
    pending_ = nullptr;
    gameObject()->SetActive(!shown());
    // The flag is static in CustomersManager and can change apart from this label, so the label is
    // set again here.
    ShowCustomersDebug();
}

void DebugPanel::AskThenRun(std::function<void()> crash) {
    // One request is held at a time; a second replaces the first.
    pending_ = std::move(crash);
    if (confirm) confirm->SetActive(true);
}

void DebugPanel::ShowCustomersDebug() {
    if (ui::Text* label = LabelOf(customersDebugBttn))
        label->setText(CustomersManager::isDebugActive ? "Customers Debug: On" : "Customers Debug: Off");
}

void DebugPanel::Confirm(bool yes) {
    // The action is moved out and pending_ cleared before the call, so a request runs at most
    // once. The explicit null is needed because a moved-from std::function has an unspecified
    // state. The dialog is hidden first, as the action may end the process.
    std::function<void()> crash = std::move(pending_);
    pending_ = nullptr;
    if (confirm) confirm->SetActive(false);
    if (yes && crash) crash();
}

void BuildDebugPanel(eng::Engine& e) {
    const auto spec = ReadGameCanvas(kDebugPanelFile);
    // Without a readable canvas no panel is registered, and ToggleDebugPanel does nothing.
    if (!spec) return;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    if (!root) return;
    auto* panel = root->AddComponent<DebugPanel>();
    DebugPanel::instance_ = panel;
    // This must precede the copies of fpsText, timeScaleTxt and decimalInput below, which would
    // otherwise miss the bound objects.
    ui::ApplyBindings(*panel, root, Bindings());
    panel->fpsDisplay = root->AddComponent<FPSDisplay>();
    panel->fpsDisplay->fpsText = panel->fpsText;
    panel->fpsDisplay->timeScaleTxt = panel->timeScaleTxt;
    panel->dotComma = root->AddComponent<DotCommaCompare>();
    panel->dotComma->inputField = panel->decimalInput;
    panel->crashExit = root->AddComponent<SimulateCrashExit>();
    panel->threadCrash = root->AddComponent<BackgroundThreadCrash>();
    // Logs each time the panel is shown or hidden.
    root->AddComponent<EnableDebugger>();

    // The listeners capture this reference instead of the raw pointer and test it before using the
    // panel.
    eng::Ref<DebugPanel> ref(panel);
    auto on = [](ui::Button* b, std::function<void()> f) {
        // A button the bindings left null is skipped, so the others still work.
        if (b) b->onClick.AddListener(std::move(f));
    };
    on(panel->timeScaleStepBttn, [ref] {
        if (ref) ref->fpsDisplay->ShuffleTimeScaleAtYScaleStep();
    });
    on(panel->timeScaleSingleBttn, [ref] {
        if (ref) ref->fpsDisplay->ShuffleTimeScaleSingleStep();
    });
    on(panel->decimalCheckBttn, [ref] {
        if (ref) ref->dotComma->ReadDecimalInput();
    });
    on(panel->customersDebugBttn, [ref] {
        // The flag flips even when the panel is gone; just the label update depends on it.
        CustomersManager::isDebugActive = !CustomersManager::isDebugActive;
        if (ref) ref->ShowCustomersDebug();
    });
    on(panel->crashExitBttn, [ref] {
        // The inner function tests the reference again because it runs later, when Confirm is
        // answered.
        if (ref) ref->AskThenRun([ref] {
                if (ref) ref->crashExit->SimulateCrashExitBehaviour();
            });
    });
    on(panel->threadCrashBttn, [ref] {
        if (ref) ref->AskThenRun([ref] {
                if (ref) ref->threadCrash->SimulateThreadCrash();
            });
    });
    on(panel->yesBttn, [ref] {
        if (ref) ref->Confirm(true);
    });
    on(panel->noBttn, [ref] {
        if (ref) ref->Confirm(false);
    });
    panel->ShowCustomersDebug();
    root->SetActive(DebugPanel::shownAtStart);
}

void ToggleDebugPanel() {
    if (DebugPanel* panel = DebugPanel::Instance()) panel->Toggle();
}

std::vector<std::string> DebugPanelErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, Bindings(), errors);
    return errors;
}

}  // namespace garmora

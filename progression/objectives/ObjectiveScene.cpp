/*
 * Checks the objective canvas file, builds the objective line from it and reports the line's state
 * as JSON. One binding table serves both the check and the build, so the elements that are checked
 * are the ones that get bound. The build creates and registers the controller first, then reads
 * the canvas, binds its elements, adds the slide player and copies the file's values over the
 * controller's defaults. Without a canvas the controller stays, with its element pointers null,
 * which is why its methods test them.
 */
#include "progression/objectives/ObjectiveScene.h"

#include "engine/anim/ClipLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "progression/objectives/ObjectiveCanvas.h"
#include "progression/objectives/ObjectiveController.h"

namespace garmora {
namespace {

namespace ui = eng::ui;

// Pairs each controller pointer with the path of its element on the canvas. Renaming an element in
// the canvas file means changing its path here too. The table is built on first use and then
// shared.
const ui::BindingTable<ObjectiveController>& Bindings() {
    static const ui::BindingTable<ObjectiveController> table = {
        ui::Bind("ObjectiveController.ObjectivePanel", &ObjectiveController::ObjectivePanel, ""),
        ui::Bind("ObjectiveController.ObjectivePanelCanvas", &ObjectiveController::ObjectivePanelCanvas, ""),
        ui::Bind("ObjectiveController.titleTxt", &ObjectiveController::titleTxt, "Panel/Slide/TitleText"),
        ui::Bind("ObjectiveController.objectiveTxt", &ObjectiveController::objectiveTxt, "Panel/Slide/ObjectiveText"),
        ui::Bind("ObjectiveController.tick", &ObjectiveController::tick, "Panel/Slide/Tick"),
    };
    return table;
}

const std::vector<ui::ValueNeed> kValues = {
    {"localizedString_Objective", ui::ValueKind::Text}, {"localizedString_Tutorial", ui::ValueKind::Text},
    {"localizedString_Urgent", ui::ValueKind::Text},    {"color_Objective", ui::ValueKind::Color},
    {"color_Tutorial", ui::ValueKind::Color},           {"color_Urgent", ui::ValueKind::Color},
    {"slideInAnimName", ui::ValueKind::Text},           {"slideOutAnimName", ui::ValueKind::Text},
};
// Kept apart from kValues because these numbers also need a range check, which
// ObjectiveCanvasErrors does itself.
const char* const kSeconds[] = {"tickTime", "slideOutTime"};
// The error text spells this limit out as "0 to 10", so the two have to change together.
constexpr double kMaxSeconds = 10.0;
const char* const kTerms[] = {"localizedString_Objective", "localizedString_Tutorial", "localizedString_Urgent"};
const char* const kClips[] = {"slideInAnimName", "slideOutAnimName"};

// A missing value or one that is not a number gives the fallback. Only the type is tested here;
// the range is left to ObjectiveCanvasErrors.
float Seconds(const ui::CanvasSpec& spec, const char* name, float fallback) {
    const eng::json::Json* v = spec.Value(name);
    return v && v->is_number() ? v->get<float>() : fallback;
}

}  // namespace

std::vector<std::string> ObjectiveCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, Bindings(), errors);
    ui::CheckValues(spec, kValues, errors);
    for (const char* name : kSeconds) {
        const eng::json::Json* v = spec.Value(name);
        // The type is tested before the value is read, since converting a JSON text to a number
        // would throw. Both ends are allowed: 0 and 10 pass, 10.5 is reported.
        if (!v || !v->is_number() || !(v->get<double>() >= 0.0 && v->get<double>() <= kMaxSeconds))
            errors.push_back(spec.file + ": values." + name + ": must be a number of real seconds, 0 to 10");
    }
    return errors;
}

// Adds to the canvas check what needs other content: whether the named clips and title terms
// exist. Faults are collected, not stopped at the first, so one run lists them together.
std::vector<std::string> ObjectiveContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors;
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(assetsDir, kObjectiveCanvasFile);
    errors = file.errors;
    // Everything below reads the spec, so a file that gave none ends here with its load errors.
    if (!file.spec) return errors;
    for (std::string& e : ObjectiveCanvasErrors(*file.spec)) errors.push_back(std::move(e));
    // A local library filled from the given folder, so the check depends on that folder and not on
    // clips a running game has loaded.
    eng::anim::ClipLibrary clips;
    clips.LoadFolder(assetsDir / "anim" / "clips");
    for (const char* name : kClips) {
        const std::string clip = file.spec->TextValue(name);
        // An empty name is not looked up, which avoids a second, misleading message about a clip
        // called "".
        if (!clip.empty() && !clips.Find(clip))
            errors.push_back(file.spec->file + ": values." + name + ": no clip \"" + clip + "\" in anim/clips");
    }
    eng::loc::Localization texts(assetsDir / "localization");
    for (const char* name : kTerms) {
        const std::string term = file.spec->TextValue(name);
        // Only receives the lookup's result; what matters is whether the term was found.
        std::string text;
        if (!term.empty() && !texts.TryGet(term, &text))
            errors.push_back(file.spec->file + ": values." + name + ": no term \"" + term + "\" in localization");
    }
    return errors;
}

ObjectiveController* BuildObjectiveLine(eng::Engine& e, ReferenceManager& refs) {
    auto* objectives = e.CreateObject("ObjectiveController")->AddComponent<ObjectiveController>();
    // Registered before the canvas is read, so other code finds a controller even when the early
    // return below is taken.
    refs.ObjectiveController = objectives;
    const auto spec = ReadGameCanvas(kObjectiveCanvasFile);
    if (!spec) return objectives;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    ui::ApplyBindings(*objectives, built.root(), Bindings());
    auto* wrapper = built.root()->AddComponent<UICanvas>();
    wrapper->scalingPanel = built.Find("Panel");
    built.root()->AddComponent<ObjectiveCanvas>()->uiCanvas = wrapper;
    auto* clips = built.root()->AddComponent<eng::anim::ClipPlayer>();
    // The slides have to run on the same clock as the controller's real-second waits; on game time
    // they would freeze in a stopped game while the sequence went on without them.
    clips->unscaledTime = true;
    objectives->objPanelAnimation = clips;
    // Each value falls back to what the controller already holds, so a value left out of the file
    // keeps the default from the class.
    objectives->localizedString_Objective = spec->TextValue("localizedString_Objective", objectives->localizedString_Objective);
    objectives->localizedString_Tutorial = spec->TextValue("localizedString_Tutorial", objectives->localizedString_Tutorial);
    objectives->localizedString_Urgent = spec->TextValue("localizedString_Urgent", objectives->localizedString_Urgent);
    objectives->color_Objective = spec->ColorValue("color_Objective", objectives->color_Objective);
    objectives->color_Tutorial = spec->ColorValue("color_Tutorial", objectives->color_Tutorial);
    objectives->color_Urgent = spec->ColorValue("color_Urgent", objectives->color_Urgent);
    objectives->tickTime = Seconds(*spec, "tickTime", objectives->tickTime);
    objectives->slideOutTime = Seconds(*spec, "slideOutTime", objectives->slideOutTime);
    objectives->slideInAnimName = spec->TextValue("slideInAnimName", objectives->slideInAnimName);
    objectives->slideOutAnimName = spec->TextValue("slideOutAnimName", objectives->slideOutAnimName);
    // The group switches the canvas, while the controller switches the panel object. The two
    // states are separate, so hiding the HUD does not lose whether an objective is active.
    if (UICanvases* canvases = refs.UICanvases; canvases && objectives->ObjectivePanelCanvas)
        canvases->canvasesToTurnOffOn.push_back(objectives->ObjectivePanelCanvas);
    return objectives;
}

nlohmann::json ObjectiveSnapshot(eng::Engine&) {
    ReferenceManager* refs = ReferenceManager::Instance();
    const ObjectiveController* o = refs ? refs->ObjectiveController : nullptr;
    if (!o) return nlohmann::json();
    // Needs both the panel object and its canvas on. With the HUD group's canvases off during an
    // objective, "shown" is false while "active" can still be true.
    const bool shown = o->ObjectivePanel && o->ObjectivePanel->activeInHierarchy() &&
                       (!o->ObjectivePanelCanvas || o->ObjectivePanelCanvas->enabled());
    // Indexed by the integer value of ObjectiveType, so the order has to follow the enum's. A
    // value outside 0 to 2 is reported as "none".
    const char* kinds[] = {"objective", "tutorial", "urgent"};
    const int kind = static_cast<int>(o->currentObjType);
    return {{"shown", shown},
            {"active", GameConstants::isObjectiveActive},
            {"kind", kind >= 0 && kind < 3 ? kinds[kind] : "none"},
            {"title", o->titleTxt ? o->titleTxt->text() : std::string()},
            {"text", o->objectiveTxt ? o->objectiveTxt->text() : std::string()},
            {"tick", o->tick && o->tick->activeInHierarchy()},
            {"sequence", o->sequence()}};
}

}  // namespace garmora

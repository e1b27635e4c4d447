/*
 * Finds the tutorial pointers in the scene, works out what each one marks, and either taps that
 * element or lists it all as JSON. Pointer and mark lists come back sorted by ElementPath, so
 * their order does not hang on how the engine enumerates components. TapPointed rescans once a
 * frame until a single target is left, then clicks it as an interface element or hands it to
 * CheckoutDriver as a world object. TutorialGuideSnapshot uses the same two lists and adds the
 * checkout guide's state.
 */
#include "scene/TutorialPointers.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "progression/level/ShopLevelController.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialMark.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/InputKeyTut.h"
#include "store_operation/checkout/TutorialPointer.h"

namespace garmora {

// Two marks may point at one object, so a linear search drops repeats, and marks that show on
// nothing are skipped. Objects with equal paths have no fixed order between them.
std::vector<eng::GameObject*> MarkedObjects(eng::Engine& e) {
    std::vector<eng::GameObject*> out;
    for (TutorialMark* m : e.FindObjectsOfType<TutorialMark>())
        if (eng::GameObject* on = m->marked(); on && std::find(out.begin(), out.end(), on) == out.end()) out.push_back(on);
    std::sort(out.begin(), out.end(), [](const eng::GameObject* a, const eng::GameObject* b) {
        return ElementPath(a) < ElementPath(b);
    });
    return out;
}

// Unlike MarkedObjects this does not merge anything: the list has one entry per TutorialPointer
// component.
std::vector<eng::GameObject*> VisiblePointers(eng::Engine& e) {
    std::vector<eng::GameObject*> out;
    for (TutorialPointer* p : e.FindObjectsOfType<TutorialPointer>()) out.push_back(p->gameObject());
    std::sort(out.begin(), out.end(), [](const eng::GameObject* a, const eng::GameObject* b) {
        return ElementPath(a) < ElementPath(b);
    });
    return out;
}

eng::GameObject* PointerTarget(eng::GameObject* pointer) {
    if (!pointer) return nullptr;
    // An explicit mark wins. When it is empty, the hierarchy decides instead.
    if (auto* mark = pointer->GetComponent<TutorialPointer>(); mark && mark->marks) return mark->marks.Get();
    // The walk starts at the parent, so a Selectable on the pointer itself does not count. For
    // "CashPanel/OkBttn/Hand" with a Selectable on OkBttn, the result is OkBttn.
    for (eng::Transform* t = pointer->transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<eng::ui::Selectable>()) return t->gameObject();
    return nullptr;
}

// Climbs to the root and prepends each name: "Hand", then "OkBttn/Hand", and so on. Null gives an
// empty string. Siblings with the same name share a path, so it is a label and not a unique key.
std::string ElementPath(const eng::GameObject* go) {
    std::string path;
    for (const eng::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Result code 2 stands for a bad argument and 1 for a tap that could not be made; a default Result
// is success.
CheckoutDriver::Result TapPointed(eng::Engine& e, eng::PlayDriver& d, double seconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds > 0) || seconds > 86400) return {2, "SECONDS must be a number above 0 and at most 86400"};
    // Both wait loops below share this one deadline, so waiting for a panel to open does not add
    // time.
    const double deadline = e.time().timeAsDouble + seconds;
    std::vector<eng::GameObject*> targets;
    std::vector<std::string> shown;
    for (;;) {
        targets.clear();
        shown.clear();
        for (eng::GameObject* p : VisiblePointers(e)) {
            shown.push_back(ElementPath(p));
            eng::GameObject* t = PointerTarget(p);
            // A null target is kept as an entry: alone it ends the wait and leads to the "marks
            // nothing" error, and beside a real target it makes two.
            if (std::find(targets.begin(), targets.end(), t) == targets.end()) targets.push_back(t);
        }
        ReferenceManager* refs = ReferenceManager::Instance();
        const bool turning = refs && refs->TutorialController && refs->TutorialController->isTurning();
        // Tested after the scan, so at least one scan runs and the lists describe the current
        // frame on leaving. A turning tutorial delays the tap only until the deadline.
        if ((targets.size() == 1 && !turning) || e.time().timeAsDouble >= deadline || e.quitRequested()) break;
        d.Frames(1);
    }
    if (targets.empty()) return {1, "no pointer shows after " + std::to_string(seconds) + " s of game time"};
    if (targets.size() > 1) {
        std::string list;
        for (const std::string& s : shown) list += (list.empty() ? "" : ", ") + s;
        return {1, "several pointers show: " + list};
    }
    eng::GameObject* target = targets.front();
    if (!target) return {1, "the pointer " + shown.front() + " marks nothing that takes taps"};
    // An interface element is clicked where it shows (refused when covered); a world object is
    // tapped where it is drawn.
    if (target->GetComponent<eng::ui::RectTransform>()) {
        // A panel still opening shows its elements a moment later.
        for (;;) {
            // The click goes by name, not by object, so it can be ambiguous even though the target
            // is known.
            eng::PlayDriver::Result r = d.Click(target->name());
            if (r) return {};
            // Several elements of that name (one per card): the one inside what a text around
            // the marked one shows.
            if (r.error.find(" matches ") != std::string::npos)
                for (eng::Transform* up = target->transform()->parent(); up; up = up->parent()) {
                    // Goes outward from the nearest ancestor and tries each non-empty text as the
                    // qualifier, so a button on a card reading "Milk" is clicked as that name
                    // inside "Milk".
                    for (eng::ui::Text* text : up->gameObject()->GetComponentsInChildren<eng::ui::Text>())
                        if (!text->text().empty() && (r = d.Click(target->name(), text->text()))) return {};
                    // Looks at the latest attempt's error; once it is no longer about ambiguity,
                    // wider ancestors are not tried.
                    if (r.error.find(" matches ") == std::string::npos) break;
                }
            // Only an element that is not visible yet is worth another frame; other errors are
            // returned at once.
            if (r.error.find("no visible element") == std::string::npos || e.time().timeAsDouble >= deadline ||
                e.quitRequested())
                return {1, r.error};
            d.Frames(1);
        }
    }
    return CheckoutDriver(e, d).TapObject(target);
}

// The keys are the same in every state: without an engine or registry the lists are empty, the
// numbers 0 and the optional values null.
nlohmann::json TutorialGuideSnapshot() {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json pointers = nlohmann::json::array();
    eng::Engine* e = eng::Engine::HasCurrent() ? &eng::Engine::Current() : nullptr;
    if (e)
        for (eng::GameObject* p : VisiblePointers(*e)) pointers.push_back(ElementPath(p));
    out["pointers"] = pointers;
    nlohmann::json marked = nlohmann::json::array();
    if (e)
        for (eng::GameObject* m : MarkedObjects(*e)) marked.push_back(ElementPath(m));
    out["marked"] = marked;
    ReferenceManager* refs = ReferenceManager::Instance();
    CheckOutSystem* system = refs ? refs->CheckOutSystem : nullptr;
    nlohmann::json guide = nlohmann::json::object();
    guide["active"] = system && system->isGiveChangeTutActive();
    guide["track"] = system ? nlohmann::json(system->tutorialTrack) : nlohmann::json::array();
    guide["at"] = system ? system->changeTutStepCounter : 0;
    std::string expects;
    // An empty track means no input is awaited, so "expects" stays null. Otherwise the value is
    // matched exactly against the ok, undo and separator values before it is treated as an
    // ordinary input.
    if (system && !system->tutorialTrack.empty()) {
        const float v = system->currentReqInput;
        expects = v == system->okReqValue     ? "ok"
                  : v == system->undoReqValue ? "undo"
                  : v == system->dotReqValue  ? "separator"
                                              : CheckOutSystem::GuideText(v);
    }
    guide["expects"] = expects.empty() ? nlohmann::json() : nlohmann::json(expects);
    guide["wrong"] = system ? system->wrongInputCounter : 0;
    out["guide"] = guide;
    TutorialController* tutorial = refs ? refs->TutorialController : nullptr;
    // The controller is needed as well as the flag, because the total comes from it.
    const bool counting = GameConstants::isTutorial && tutorial;
    out["count"] = counting ? nlohmann::json(std::to_string(ShopLevelController::tutorialCustomersServed) + "/" +
                                             std::to_string(tutorial->tutorialCheckOuts))
                            : nlohmann::json();
    return out;
}

}  // namespace garmora

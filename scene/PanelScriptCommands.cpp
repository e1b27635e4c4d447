/*
 * Supplies two input-script commands, each as a name, a usage line, a function that checks the
 * arguments and returns an error text, and a function that runs the step. The slide step finds the
 * slider through the UI system, works out the start and end points of the drag on screen, and
 * hands them to the play driver, so the slider moves by simulated input and its value is not set
 * directly. The state dump goes through the engine's snapshot module.
 */
#include "scene/PanelScriptCommands.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/Script.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace garmora {

namespace {

constexpr double kDefaultSlideSeconds = 0.3;
constexpr double kOpeningWait = 2.0;  // game seconds a panel may take to open, as click waits

struct SlideArgs {
    std::string name;
    double fraction = 0;
    double seconds = kDefaultSlideSeconds;
};

// The whole word must be a number: "0.5x" stops early and is refused. from_chars also accepts
// "inf" and "nan", and a NaN would slip through the callers' range comparisons, hence the isfinite
// test.
bool Number(const std::string& word, double& out) {
    const char* b = word.data();
    auto r = std::from_chars(b, b + word.size(), out);
    return r.ec == std::errc() && r.ptr == b + word.size() && std::isfinite(out);
}

// Returns an empty string when the arguments are good, otherwise the error text. Words split at
// white space, so NAME is a single word. Both the check and the run use this function and so read
// a line the same way.
std::string ParseSlide(const std::string& args, SlideArgs& out) {
    std::istringstream in(args);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() < 2) return "needs NAME and FRACTION";
    if (words.size() > 3) return "too many arguments";
    out.name = words[0];
    if (!Number(words[1], out.fraction) || out.fraction < 0 || out.fraction > 1) return "FRACTION must be a number from 0 to 1";
    if (words.size() == 3 && (!Number(words[2], out.seconds) || out.seconds <= 0 || out.seconds > 60))
        return "SECONDS must be a number above 0 and at most 60";
    return {};
}

eng::ScriptStepResult Fail(const std::string& why) { return {eng::kScriptFailed, "slide: " + why}; }

eng::ScriptStepResult Slide(eng::Engine& e, eng::PlayDriver& d, const std::string& args) {
    SlideArgs a;
    ParseSlide(args, a);
    auto* u = e.GetModule<eng::ui::UiSystem>();
    if (!u) return Fail("no UI system");
    auto target = u->FindClickTarget(a.name);
    const double until = e.time().timeAsDouble + kOpeningWait;
    // Waits only while the lookup reports an inert target; a name that is simply not found fails
    // at once. Each pass runs one frame and looks again, and a quit request ends the wait early.
    while (!target.target && target.inert && e.time().timeAsDouble < until && !e.quitRequested()) {
        d.Frames(1);
        target = u->FindClickTarget(a.name);
    }
    if (!target.target) return Fail(target.error + (target.inert ? "; waited 2 s of game time" : ""));
    auto* slider = target.target->GetComponent<eng::ui::Slider>();
    if (!slider) return Fail("\"" + a.name + "\" is not a slider");
    const eng::ui::RectTransform* track = slider->GetComponent<eng::ui::RectTransform>();
    eng::ui::RectTransform* handle = slider->handleRect.Get();
    // The handle's parent is preferred as the track, because it can be narrower than the slider;
    // the slider's own rectangle is the fallback.
    if (handle)
        if (eng::Transform* p = handle->transform()->parent())
            if (auto* prt = p->gameObject()->GetComponent<eng::ui::RectTransform>()) track = prt;
    if (!track) return Fail("\"" + a.name + "\" has no track");
    const eng::ui::Rect r = track->screenRect();
    using Dir = eng::ui::Slider::Direction;
    const bool horizontal = slider->direction == Dir::LeftToRight || slider->direction == Dir::RightToLeft;
    const bool reversed = slider->direction == Dir::RightToLeft || slider->direction == Dir::TopToBottom;
    // Measured from the track's left or bottom edge. For RightToLeft, FRACTION 0.25 gives t =
    // 0.75; on a track from x = 100 with width 200 the drag ends at x = 250.
    const float t = static_cast<float>(reversed ? 1 - a.fraction : a.fraction);
    // A slider without a handle is dragged from the point a click would hit.
    const eng::Vec2 from = handle ? handle->screenRect().center() : target.point;
    const eng::Vec2 to = horizontal ? eng::Vec2{r.min.x + t * r.width(), r.center().y}
                                    : eng::Vec2{r.center().x, r.min.y + t * r.size.y};
    d.Drag(from, to, a.seconds);
    return {};
}

}  // namespace

eng::ScriptExtraCommand SlideCommand() {
    return {"slide", "slide NAME FRACTION [SECONDS]",
            [](const std::string& args) {
                SlideArgs a;
                return ParseSlide(args, a);
            },
            Slide};
}

eng::ScriptExtraCommand DumpStateCommand() {
    return {"dump-state", "dump-state PATH",
            [](const std::string& args) -> std::string {
                std::istringstream in(args);
                std::string path, more;
                if (!(in >> path)) return "needs PATH";
                if (in >> more) return "takes one PATH";
                return {};
            },
            [](eng::Engine& e, eng::PlayDriver&, const std::string& args) -> eng::ScriptStepResult {
                std::istringstream in(args);
                std::string path;
                in >> path;
                auto* snapshot = e.GetModule<eng::StateSnapshot>();
                if (!snapshot) return {eng::kScriptFailed, "dump-state: this engine has no state snapshot"};
                std::string error;
                if (!snapshot->WriteTo(path, &error)) return {eng::kScriptFailed, "dump-state: " + error};
                return {};
            }};
}

}  // namespace garmora

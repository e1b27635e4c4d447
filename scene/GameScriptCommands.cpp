/*
 * Gives play scripts their game-level commands: walking and turning the player, serving at the
 * checkout, tapping and steering ads. Each command is a table entry with a usage text, an argument
 * check and an action; the action parses the same text again, relying on the check having passed.
 * Movement is closed-loop: the code reads the player's position and view, sends a look drag or
 * joystick push, lets frames run and measures again. No position is set directly, so a walk
 * succeeds only when the game's own crosshair targeting finds the object. Time limits are in game
 * time.
 */
#include "scene/GameScriptCommands.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptCommands.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "scene/CheckoutDriver.h"
#include "scene/PanelScriptCommands.h"
#include "scene/ServeUntil.h"
#include "services/ads/AdsScene.h"
#include "services/analytics/AnalyticsHarness.h"
#include "scene/TutorialPointers.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {

constexpr float kDefaultSeconds = 30.f;
// Metres between the player and what it walks to: first the usual distance; when something else
// takes the crosshair, nearer (past what stands between) and farther (a flatter view past what
// hangs above it), in turn.
constexpr float kStandOffs[] = {1.4f, 1.1f, 0.8f, 0.6f, 1.8f, 2.2f, 2.6f};

// NAME [SECONDS]: walk-to's time limit, tap-on's rest of the finger.
struct NameSecondsArgs {
    std::string name;
    float seconds = kDefaultSeconds;
};

// Returns an empty string on success and otherwise the message to show. Splitting on blanks means
// that a name can't contain one. When SECONDS is left out, out.seconds keeps the value the caller
// put there, which is how commands get different defaults.
std::string ParseNameSeconds(const std::string& args, NameSecondsArgs& out) {
    std::istringstream in(args);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return "missing argument";
    if (words.size() > 2) return "too many arguments";
    out.name = words[0];
    if (words.size() == 2) {
        double v = 0;
        const char* b = words[1].data();
        auto r = std::from_chars(b, b + words[1].size(), v);
        // The whole word has to be consumed: "5s" stops at the "s" and is refused. from_chars also
        // accepts "inf" and "nan", and a NaN would pass both range comparisons, so isfinite is
        // needed.
        if (r.ec != std::errc() || r.ptr != b + words[1].size() || !std::isfinite(v) || v <= 0 || v > 86400)
            return "SECONDS must be a number above 0 and at most 86400";
        out.seconds = static_cast<float>(v);
    }
    return {};
}

// Climbs from the hit object towards the root, so a collider on a child counts as hitting the
// target. A null object gives false.
bool IsOrUnder(const eng::GameObject* go, const eng::GameObject* target) {
    for (const eng::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

// The point to look at: the collider centre of the first interactable at or under the object.
// Where the crosshair aims: the middle of the object's interactable collider, or (part -1, +1) its
// lower or upper part, for an object whose middle a neighbour hides.
eng::Vec3 AimPoint(eng::GameObject* target, int part = 0) {
    // A queue for a breadth-first search: a shallower interactable is found before a deeper one,
    // and siblings are taken in order.
    std::vector<eng::Transform*> open{target->transform()};
    while (!open.empty()) {
        eng::Transform* t = open.front();
        open.erase(open.begin());
        if (t->gameObject()->GetComponent<Interactable>()) {
            // The shift is applied in local space, before the transform, so it follows the
            // object's rotation and scale. On a box 2 high, part 1 aims 0.7 above the centre and
            // part -1 aims 0.7 below it.
            if (auto* c = t->gameObject()->GetComponent<eng::BoxCollider>())
                return t->gameObject()->transform()->TransformPoint(
                    c->center() + eng::Vec3{0.f, 0.35f * static_cast<float>(part) * c->size().y, 0.f});
            // Without a box collider there is no height to divide, so every part gives the same
            // point.
            return t->position();
        }
        // Inactive branches are skipped. The target itself is not tested here; callers deal with
        // that.
        for (eng::Transform* c : t->children())
            if (c->gameObject()->activeInHierarchy()) open.push_back(c);
    }
    // No interactable was found in the active part of the tree, so the object's own position has
    // to do.
    return target->transform()->position();
}

// Brings an angle difference into -180 to 180 so that the view turns the short way: from yaw 350
// to yaw 10 the raw difference is -340, which becomes 20.
float WrapDegrees(float d) {
    while (d > 180.f) d -= 360.f;
    while (d < -180.f) d += 360.f;
    return d;
}

// Turns the view by look drags until the crosshair points at p (within a degree or so). A drag
// sets the view's target at once; the camera then eases into it, so the drags follow each other
// a frame apart and only the last one is waited out.
void Face(eng::PlayDriver& d, PlayerController& player, const eng::Vec3& p, bool pitch) {
    const eng::Vec2 screen{static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
    bool turned = false;
    // The pass limit ends the turning even if the view never settles on the point, so callers have
    // to check what the crosshair hit.
    for (int i = 0; i < 64; ++i) {
        // Read again on each pass, because the eye can move while the frames run.
        const eng::Vec3 eye = player.playerCam ? player.playerCam->transform()->position() : player.transform()->position();
        const eng::Vec3 to = p - eye;
        // Yaw 0 looks along +z and yaw 90 along +x, hence x before z. Pitch is negated because
        // looking up is negative: a point above the eye gives a pitch below zero.
        const float wantYaw = glm::degrees(std::atan2(to.x, to.z));
        const float wantPitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
        const float dyaw = WrapDegrees(wantYaw - player.yrot);
        // With pitch off the height of p has no effect, and the view keeps its current tilt while
        // walking.
        const float dpitch = pitch ? wantPitch - player.xrot : 0.f;
        if (std::fabs(dyaw) < 0.8f && std::fabs(dpitch) < 0.8f) break;
        // yaw grows by sensx per half-screen drag to the right; pitch falls by sensy per half-screen drag up.
        const float dx = std::clamp(dyaw / player.sensx * screen.x * 0.5f, -screen.x * 0.2f, screen.x * 0.2f);
        // Both drags are capped, and the next pass makes up the rest. With sensx 90 on a screen
        // 1000 wide, a turn of 45 degrees asks for 250 pixels but is cut to 200, which turns 36
        // degrees and leaves 9.
        const float dy = std::clamp(-dpitch / player.sensy * screen.y * 0.5f, -screen.y * 0.4f, screen.y * 0.4f);
        d.Look({dx, dy});
        d.Frames(1);
        turned = true;
    }
    // Skipped when the view was already right, so a repeated call costs no frames.
    if (turned) d.Frames(12);  // the camera eases into the new view
}

// Walks until the crosshair targets the object or one of its children, for seconds of game time.
eng::ScriptStepResult WalkToObject(eng::Engine& e, eng::PlayDriver& d, eng::GameObject* target, double seconds) {
    // Copies the name, because the failure messages need it after the object may have been
    // destroyed.
    const NameSecondsArgs a{.name = target->name(), .seconds = static_cast<float>(seconds)};
    ReferenceManager* refs = ReferenceManager::Instance();
    PlayerController* player = refs ? refs->PlayerController : nullptr;
    InteractionManager* im = refs ? refs->InteractionManager : nullptr;
    if (!player || !im) return {eng::kScriptFailed, "no player in this scene"};
    eng::NavMeshModule* nav = e.GetModule<eng::NavMeshModule>();
    // Frames run inside the loop and the object can vanish in any of them, so from here on it is
    // reached through this reference and not through the raw pointer.
    eng::Ref<eng::GameObject> ref(target);
    const double deadline = e.time().timeAsDouble + a.seconds;
    auto targeted = [&] {
        return im->currentHitObject && ref && IsOrUnder(im->currentHitObject->gameObject(), ref.Get());
    };
    // Targeting runs on the physics step and the hint follows in the frame after: end on a frame
    // that shows what the crosshair found.
    auto settled = [&] {
        if (!targeted()) return false;
        d.Frames(1);
        return targeted();
    };
    std::size_t standOffIndex = 0;
    float standOff = kStandOffs[0];
    while (e.time().timeAsDouble < deadline && !e.quitRequested()) {
        if (!ref || !ref->activeInHierarchy()) return {eng::kScriptFailed, "\"" + a.name + "\" is gone"};
        // Tested before any movement, so a crosshair that meets the target on the way ends the
        // walk early.
        if (settled()) return {};
        const eng::Vec3 aim = AimPoint(ref.Get());
        // The player's position is the middle of the body; paths and distances are measured at the
        // feet.
        const eng::Vec3 feet = player->transform()->position() - eng::Vec3{0.f, PlayerController::kBodyCentreHeight, 0.f};
        eng::Vec3 away{feet.x - aim.x, 0.f, feet.z - aim.z};
        // Standing right above or below the aim point leaves no direction to normalise, so one is
        // picked.
        if (glm::length(away) < 1e-3f) away = {0.f, 0.f, -1.f};
        // Picks a spot on the side where the player already is. With the aim at the origin, feet
        // at z = -5 and a stand-off of 1.4, the spot is z = -1.4.
        eng::Vec3 stand = eng::Vec3{aim.x, feet.y, aim.z} + glm::normalize(away) * standOff;
        eng::Vec3 onMesh = stand;
        // Moves the spot onto the walkable mesh when the mesh is found within 2 units. Otherwise,
        // or with no mesh module, the computed point is used as it is.
        if (nav && nav->SamplePosition(stand, &onMesh, 2.f)) stand = onMesh;
        const eng::Vec3 flat{stand.x - feet.x, 0.f, stand.z - feet.z};
        const float distance = glm::length(flat);
        // Within a quarter of a unit counts as arrived; farther away, the player takes one short
        // step and the loop measures again.
        if (distance > 0.25f) {
            eng::Vec3 next = stand;
            std::vector<eng::Vec3> corners;
            eng::Vec3 from = feet;
            // The first corner is where the path starts, so the second is the next point to head
            // for. Without a path the player heads straight for the spot.
            if (nav && nav->SamplePosition(feet, &from, 2.f) && nav->CalculatePath(from, stand, corners) &&
                corners.size() > 1)
                next = corners[1];
            Face(d, *player, eng::Vec3{next.x, feet.y + 1.5f, next.z}, false);
            // Longer distances get longer pushes, within limits: 0.7 units gives 0.2 s, while 5
            // units is capped at 0.25 s so that the route is worked out again often.
            const float step = std::clamp(glm::length(eng::Vec3{next.x - feet.x, 0.f, next.z - feet.z}) / 3.5f, 0.05f, 0.25f);
            d.Joystick({0.f, 1.f}, step);
            d.Frames(6);
            continue;
        }
        Face(d, *player, aim, true);
        d.Frames(3);  // targeting runs on the physics step
        if (settled()) return {};
        // The middle may be hidden by a neighbour, so the lower part is tried next and then the
        // upper one, before the player moves.
        for (int part : {-1, 1}) {
            Face(d, *player, AimPoint(ref.Get(), part), true);
            d.Frames(3);
            if (settled()) return {};
        }
        // Reached only after all three aims failed from this spot. The index wraps, so 2.6 is
        // followed by 1.4 again until the time is up.
        standOffIndex = (standOffIndex + 1) % std::size(kStandOffs);  // something is in the way
        standOff = kStandOffs[standOffIndex];
    }
    // The target may have come under the crosshair in the last frames before the deadline.
    if (settled()) return {};
    return {eng::kScriptFailed, "the crosshair did not reach \"" + a.name + "\" in " + std::to_string(a.seconds) +
                                    " s of game time"};
}

eng::ScriptStepResult WalkTo(eng::Engine& e, eng::PlayDriver& d, const std::string& args) {
    NameSecondsArgs a;
    // Bad arguments give kScriptBad, while a missing object or an unfinished walk gives
    // kScriptFailed, so a script can tell a typing error from a game state.
    if (const std::string err = ParseNameSeconds(args, a); !err.empty()) return {eng::kScriptBad, err};
    eng::GameObject* target = e.Find(a.name);
    if (!target) return {eng::kScriptFailed, "no active object named \"" + a.name + "\""};
    return WalkToObject(e, d, target, a.seconds);
}

// Turns the view (look drags only, yaw and pitch) to face the active object NAME where it stands.
eng::ScriptStepResult TurnTo(eng::Engine& e, eng::PlayDriver& d, const std::string& args) {
    std::istringstream in(args);
    std::string name, more;
    in >> name >> more;
    if (name.empty() || !more.empty()) return {eng::kScriptBad, "takes one object name"};
    eng::GameObject* target = e.Find(name);
    if (!target) return {eng::kScriptFailed, "no active object named \"" + name + "\""};
    ReferenceManager* refs = ReferenceManager::Instance();
    PlayerController* player = refs ? refs->PlayerController : nullptr;
    if (!player) return {eng::kScriptFailed, "no player in this scene"};
    // Succeeds once the turn has been made, without checking what the crosshair hits; walk-to is
    // the command that checks.
    Face(d, *player, AimPoint(target), true);
    return {};
}

// Waits for the tutorial's mark on one world object with no camera turn running, then walks to it.
eng::ScriptStepResult WalkToMarked(eng::Engine& e, eng::PlayDriver& d, double seconds) {
    const double deadline = e.time().timeAsDouble + seconds;
    std::vector<eng::GameObject*> marked;
    for (;;) {
        marked = MarkedObjects(e);
        ReferenceManager* refs = ReferenceManager::Instance();
        const TutorialController* tutorial = refs ? refs->TutorialController : nullptr;
        const bool turning = tutorial && tutorial->isTurning();
        // Several marks keep the wait going, since they may shrink to one. At the deadline a
        // single mark is accepted even if the camera is still turning.
        if ((marked.size() == 1 && !turning) || e.time().timeAsDouble >= deadline || e.quitRequested()) break;
        d.Frames(1);
    }
    if (marked.empty()) return {eng::kScriptFailed, "no tutorial mark shows after " + std::to_string(seconds) + " s of game time"};
    if (marked.size() > 1) {
        std::string list;
        for (const eng::GameObject* m : marked) list += (list.empty() ? "" : ", ") + ElementPath(m);
        return {eng::kScriptFailed, "marks show on several objects: " + list};
    }
    return WalkToObject(e, d, marked.front(), seconds);
}

// Translates the checkout driver's result: code 2 means bad arguments, and any other failure is
// one of the game.
eng::ScriptStepResult FromCheckout(const CheckoutDriver::Result& r) {
    if (r) return {};
    return {r.code == 2 ? eng::kScriptBad : eng::kScriptFailed, r.error};
}

// Blanks and tabs alone count as no arguments.
std::string NoArguments(const std::string& args) {
    return args.find_first_not_of(" \t") == std::string::npos ? "" : "takes no arguments";
}

// Sets seconds to the default first, so an empty argument text succeeds with it. After an error
// the value must not be used.
std::string ParseServeSeconds(const std::string& args, double& seconds, double defaultSeconds = 60) {
    std::istringstream in(args);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    seconds = defaultSeconds;
    if (words.empty()) return {};
    if (words.size() > 1) return "too many arguments";
    const char* b = words[0].data();
    auto r = std::from_chars(b, b + words[0].size(), seconds);
    if (r.ec != std::errc() || r.ptr != b + words[0].size() || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400)
        return "SECONDS must be a number above 0 and at most 86400";
    return {};
}

// A command taking an optional SECONDS: "NAME [SECONDS]".
void AddSecondsCommand(eng::ScriptCommands& table, const std::string& name, double defaultSeconds,
                       CheckoutDriver::Result (*run)(eng::Engine&, eng::PlayDriver&, double)) {
    // The check only needs to know whether the text is valid, so its parsed value is dropped. The
    // action parses again with this command's own default and ignores the message, which the check
    // has already ruled out.
    table.Add({name, name + " [SECONDS]",
               [](const std::string& args) {
                   double s = 0;
                   return ParseServeSeconds(args, s);
               },
               [defaultSeconds, run](eng::Engine& e, eng::PlayDriver& d, const std::string& args) {
                   double s = defaultSeconds;
                   ParseServeSeconds(args, s, defaultSeconds);
                   return FromCheckout(run(e, d, s));
               }});
}

}  // namespace

// An engine without the command table gets no commands, and that is not an error.
void AddGameScriptCommands(eng::Engine& engine) {
    auto* table = engine.GetModule<eng::ScriptCommands>();
    if (!table) return;
    table->Add(SlideCommand());
    table->Add(DumpStateCommand());
    table->Add({"walk-to", "walk-to NAME [SECONDS]",
                [](const std::string& args) {
                    NameSecondsArgs a;
                    return ParseNameSeconds(args, a);
                },
                WalkTo});
    table->Add({"turn-to", "turn-to NAME",
                [](const std::string& args) {
                    std::istringstream in(args);
                    std::string name, more;
                    in >> name >> more;
                    return name.empty() || !more.empty() ? std::string("takes one object name") : std::string();
                },
                TurnTo});
    table->Add({"walk-to-marked", "walk-to-marked [SECONDS]",
                [](const std::string& args) {
                    double s = 0;
                    return ParseServeSeconds(args, s);
                },
                [](eng::Engine& e, eng::PlayDriver& d, const std::string& args) {
                    double s = 30;
                    ParseServeSeconds(args, s, 30);
                    return WalkToMarked(e, d, s);
                }});
    table->Add({"tap-on", "tap-on NAME [SECONDS]",
                [](const std::string& args) {
                    NameSecondsArgs a;
                    return ParseNameSeconds(args, a);
                },
                [](eng::Engine& e, eng::PlayDriver& d, const std::string& args) {
                    // Starts from 0 instead of the struct's 30, so tap-on without SECONDS passes
                    // no rest time for the finger.
                    NameSecondsArgs a{.seconds = 0.f};
                    ParseNameSeconds(args, a);
                    return FromCheckout(CheckoutDriver(e, d).TapOn(a.name, a.seconds));
                }});
    // A new driver is made for each command, so it carries nothing over from one script step to
    // the next.
    table->Add({"give-change", "give-change", NoArguments, [](eng::Engine& e, eng::PlayDriver& d, const std::string&) {
                    return FromCheckout(CheckoutDriver(e, d).GiveChange());
                }});
    table->Add({"type-amount", "type-amount", NoArguments, [](eng::Engine& e, eng::PlayDriver& d, const std::string&) {
                    return FromCheckout(CheckoutDriver(e, d).TypeAmount());
                }});
    AddSecondsCommand(*table, "serve", 60, [](eng::Engine& e, eng::PlayDriver& d, double s) {
        return CheckoutDriver(e, d).Serve(s);
    });
    table->Add({"ad-next", "ad-next watch|close|nofill|fail [COUNT]", CheckAdNext,
                [](eng::Engine& e, eng::PlayDriver&, const std::string& args) {
                    // The step counts as done as soon as the choice is applied; it doesn't wait
                    // for an ad to be asked for.
                    ApplyAdNext(e, args);
                    return eng::ScriptStepResult{};
                }});
    AddSecondsCommand(*table, "serve-guided", 60, [](eng::Engine& e, eng::PlayDriver& d, double s) {
        return CheckoutDriver(e, d).ServeGuided(s);
    });
    // Its default is 5 seconds, where the two serve commands get 60.
    AddSecondsCommand(*table, "tap-pointed", 5, [](eng::Engine& e, eng::PlayDriver& d, double s) {
        return TapPointed(e, d, s);
    });
    table->Add({"ad-paid", "ad-paid banner|interstitial|rewarded REVENUE [COUNT]",
                [](const std::string& args) {
                    AdPaidArgs a;
                    return ParseAdPaid(args, a);
                },
                [](eng::Engine& e, eng::PlayDriver&, const std::string& args) {
                    AdPaidArgs a;
                    ParseAdPaid(args, a);
                    // Well-formed arguments can still be refused when applied, and the reason then
                    // becomes the step's failure text.
                    const std::string why = ApplyAdPaid(e, a);
                    return why.empty() ? eng::ScriptStepResult{} : eng::ScriptStepResult{1, "ad-paid: " + why};
                }});
    // Both TEXT and SECONDS are expected here, so there is no default time as in the commands
    // above.
    table->Add({"serve-until", "serve-until TEXT SECONDS",
                [](const std::string& args) {
                    std::string text;
                    double s = 0;
                    return ParseServeUntilArgs(args, text, s);
                },
                [](eng::Engine& e, eng::PlayDriver& d, const std::string& args) {
                    std::string text;
                    double s = 0;
                    ParseServeUntilArgs(args, text, s);
                    return FromCheckout(ServeUntil(e, d, text, s));
                }});
}

}  // namespace garmora

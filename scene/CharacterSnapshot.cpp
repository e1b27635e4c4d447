/*
 * Turns each Character the engine finds into a JSON entry, with helpers for points, agent and
 * animator that write null where a part is absent. Numbers are rounded on the way, so tiny float
 * differences seldom show in the output.
 */
#include "scene/CharacterSnapshot.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/script/Snapshot.h"
#include "store_operation/characters/Character.h"

namespace garmora {
namespace {

using nlohmann::json;

// The value is widened to double before rounding, so 1.234f comes out as 1.23; rounding in float
// would leave a tail such as 1.2300000190734863.
double Cm(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
json Point(const eng::Vec3& p) { return json::array({Cm(p.x), Cm(p.y), Cm(p.z)}); }
// Parameters to the thousandth, as a player could tell them apart.
double Milli(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

json AgentOf(const eng::NavMeshAgent* a) {
    if (!a) return nullptr;
    // JSON has no infinity or NaN, so a distance that isn't finite is written as null.
    const float remaining = a->remainingDistance();
    return {{"destination", Point(a->destination())},
            {"pathPending", a->pathPending()},
            {"remaining", std::isfinite(remaining) ? json(Cm(remaining)) : json(nullptr)},
            {"stopped", a->isStopped}};
}

// Follows the controller's own parameter list, so a new parameter shows up without a change here.
// Triggers are read through GetBool, like bools.
json AnimatorOf(const eng::anim::Animator* a) {
    if (!a || !a->controller()) return nullptr;
    json params = json::object();
    for (const auto& p : a->controller()->parameters) {
        switch (p.type) {
            case eng::anim::ParameterType::Float: params[p.name] = Milli(a->GetFloat(p.name)); break;
            case eng::anim::ParameterType::Int: params[p.name] = a->GetInteger(p.name); break;
            case eng::anim::ParameterType::Bool:
            case eng::anim::ParameterType::Trigger: params[p.name] = a->GetBool(p.name); break;
        }
    }
    return {{"controller", a->controller()->name}, {"state", a->currentState()}, {"parameters", params}};
}

// Entries are keyed by object name, so of two characters with the same name the one found later
// replaces the earlier. Without an animator, events is an empty object and lookAt is 0.
json CharactersSection(eng::Engine& e) {
    json out = json::object();
    for (Character* c : e.FindObjectsOfType<Character>()) {
        auto* animator = c->GetComponent<eng::anim::Animator>();
        json events = json::object();
        if (animator)
            for (const auto& [fn, n] : animator->firedEvents()) events[fn] = n;
        out[c->gameObject()->name()] = {{"template", c->templateName},
                                        {"position", Point(c->transform()->position())},
                                        {"agent", AgentOf(c->GetComponent<eng::NavMeshAgent>())},
                                        {"animator", AnimatorOf(animator)},
                                        {"events", events},
                                        {"lookAt", animator ? Milli(animator->appliedLookAtWeight()) : 0.0}};
    }
    return out;
}

}  // namespace

void AddCharactersSnapshotSection(eng::Engine& engine) {
    if (auto* snapshot = engine.GetModule<eng::StateSnapshot>()) snapshot->AddSection("characters", CharactersSection);
}

}  // namespace garmora

/*
 * Registers a parser under each kind name that content files can attach. A parser reads and checks
 * its fields, reports errors through BehaviourFields and returns a closure holding the parsed
 * values. The closure later adds the component to the object it is given, so lookups by path wait
 * until that object is there. Fields first read in Start are assigned after AddComponent, while
 * values needed by OnEnable go in through the constructor.
 */
#include "foundation/behaviours/SceneBehaviours.h"

#include <mutex>

#include "engine/core/Behaviours.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/behaviours/ObjectActivator.h"
#include "foundation/behaviours/OffAfterTime.h"
#include "foundation/behaviours/ScrollVisibilityController.h"
#include "foundation/behaviours/TurnOnOffOnActivation.h"
#include "foundation/behaviours/UVScroller_C.h"
#include "foundation/effects/ExplodeMe.h"
#include "foundation/effects/ExplosionEffect.h"
#include "foundation/effects/QuickStart.h"
#include "foundation/misc/DebugHooks.h"
#include "foundation/misc/NameDisplay.h"

namespace garmora {

namespace {

using eng::BehaviourAttach;
using eng::BehaviourFields;
using eng::GameObject;

// A failed lookup logs a warning and gives an empty reference, so callers can store the result
// without checking it.
eng::Ref<GameObject> Named(const GameObject& from, const std::string& path, const char* kind) {
    GameObject* go = eng::FindNear(from, path);
    if (!go) GM_WARN(kind, " on ", from.name(), ": no object ", path, " near it");
    return eng::Ref<GameObject>(go);
}

// A negative value is reported under its key but still returned, so the parser goes on to its
// remaining fields. Zero is accepted.
float NotBelowZero(BehaviourFields& f, std::string_view key, float fallback) {
    const float v = f.Number(key, fallback);
    if (v < 0) f.Error(key, "cannot be negative");
    return v;
}

// Serves the kinds without fields: the list of accepted keys is empty and the closure just adds a
// T.
template <class T>
BehaviourAttach Plain(BehaviourFields& f) {
    f.Only({});
    return [](GameObject& go) { go.AddComponent<T>(); };
}

void RegisterAll() {
    eng::RegisterBehaviour("ObjectActivator", [](BehaviourFields& f) -> BehaviourAttach {
        f.Only({"objectsToActivate", "minDelay", "maxDelay"});
        std::vector<std::string> paths = f.Texts("objectsToActivate");
        const float minDelay = NotBelowZero(f, "minDelay", 1.f), maxDelay = NotBelowZero(f, "maxDelay", 3.f);
        // Equal bounds pass and give a fixed wait. The defaults take part in the check: minDelay 5
        // with no maxDelay is an error, because 3 is below 5.
        if (maxDelay < minDelay) f.Error("maxDelay", "cannot be below minDelay");
        return [paths, minDelay, maxDelay](GameObject& go) {
            // The fields are filled in after AddComponent, which relies on Start, their first
            // reader, running later than this closure.
            auto* a = go.AddComponent<ObjectActivator>();
            a->minDelay = minDelay;
            a->maxDelay = maxDelay;
            // A path that finds nothing still adds an empty entry, which ObjectActivator passes
            // over after its usual wait.
            for (const std::string& p : paths) a->objectsToActivate.push_back(Named(go, p, "ObjectActivator"));
        };
    });
    eng::RegisterBehaviour("OffAfterTime", [](BehaviourFields& f) -> BehaviourAttach {
        f.Only({"offTime"});
        // Presence is tested separately because the fallback 0 cannot be told from a written 0.
        if (!f.Has("offTime")) f.Error("offTime", "missing");
        const float offTime = NotBelowZero(f, "offTime", 0.f);
        // The time goes through the constructor because OnEnable starts the coroutine that reads
        // it.
        return [offTime](GameObject& go) { go.AddComponent<OffAfterTime>(offTime); };
    });
    eng::RegisterBehaviour("TurnOnOffOnActivation", [](BehaviourFields& f) -> BehaviourAttach {
        f.Only({"object_", "useOnDisable", "onDisableState", "useOnEnable", "onEnableState", "useDelay", "delayTime"});
        const std::string target = f.Text("object_");
        TurnOnOffSettings s;
        s.useOnDisable = f.Bool("useOnDisable", false);
        s.onDisableState = f.Bool("onDisableState", false);
        s.useOnEnable = f.Bool("useOnEnable", false);
        s.onEnableState = f.Bool("onEnableState", false);
        s.useDelay = f.Bool("useDelay", false);
        s.delayTime = f.Int("delayTime", 0);
        if (s.delayTime < 0) f.Error("delayTime", "cannot be negative");
        return [target, s](GameObject& go) {
            // The captured settings are const inside the closure, so each attach fills in a copy
            // with the target found near its own object.
            TurnOnOffSettings set = s;
            // Without object_ there is no lookup and no warning; the reference stays empty and the
            // switches have no effect.
            if (!target.empty()) set.object_ = Named(go, target, "TurnOnOffOnActivation");
            go.AddComponent<TurnOnOffOnActivation>(std::move(set));
        };
    });
    eng::RegisterBehaviour("ScrollVisibilityController", [](BehaviourFields& f) -> BehaviourAttach {
        f.Only({"visibleImageCount"});
        const int visible = f.Int("visibleImageCount", 4);
        return [visible](GameObject& go) {
            auto* c = go.AddComponent<ScrollVisibilityController>();
            c->visibleImageCount = visible;
            // Without a ScrollRect the component stays attached with empty references: its Start
            // then adds no images and no listener, and Refresh returns at once.
            if (auto* scroll = go.GetComponent<eng::ui::ScrollRect>()) {
                c->scrollRect = scroll;
                c->content = scroll->content;
            } else {
                GM_WARN("ScrollVisibilityController on ", go.name(), ": not a scroll view");
            }
        };
    });
    eng::RegisterBehaviour("UVScroller_C", [](BehaviourFields& f) -> BehaviourAttach {
        f.Only({"scrollSpeed", "MainoffsetX", "MainoffsetY", "UseCustomTex", "CustomTexName"});
        const float speed = f.Number("scrollSpeed", 1.f), x = f.Number("MainoffsetX", 0.f), y = f.Number("MainoffsetY", 0.f);
        const bool custom = f.Bool("UseCustomTex", false);
        const std::string name = f.Text("CustomTexName");
        return [=](GameObject& go) {
            auto* s = go.AddComponent<UVScroller_C>();
            s->scrollSpeed = speed;
            s->MainoffsetX = x;
            s->MainoffsetY = y;
            s->UseCustomTex = custom;
            s->CustomTexName = name;
        };
    });
    eng::RegisterBehaviour("ExplosionEffect", [](BehaviourFields& f) -> BehaviourAttach {
        f.Only({"explosionForce", "explosionRadius", "upwardsModifier"});
        ExplosionSettings s;
        // The fallbacks are the initial values in ExplosionSettings, so an absent field keeps 10
        // for the force, 5 for the radius and 1.75 for the upwards modifier.
        s.explosionForce = f.Number("explosionForce", s.explosionForce);
        s.explosionRadius = NotBelowZero(f, "explosionRadius", s.explosionRadius);
        s.upwardsModifier = f.Number("upwardsModifier", s.upwardsModifier);
        return [s](GameObject& go) {
            // The bodies are gathered before the component wakes, so its first blast reaches them.
            ExplosionSettings set = s;
            set.affectedRigidbodies = ExplosionEffect::RigidbodiesIn(go);
            go.AddComponent<ExplosionEffect>(std::move(set));
        };
    });
    eng::RegisterBehaviour("ExplodeMe", Plain<ExplodeMe>);
    eng::RegisterBehaviour("QuickStart", Plain<QuickStart>);
    eng::RegisterBehaviour("EnableDebugger", Plain<EnableDebugger>);
    eng::RegisterBehaviour("NameDisplay", [](BehaviourFields& f) -> BehaviourAttach {
        f.Only({"nameString"});
        const std::string name = f.Text("nameString");
        return [name](GameObject& go) {
            auto* label = go.AddComponent<NameDisplay>();
            label->nameString = name;
            label->nameTextMesh = go.GetComponent<eng::TextMesh>();
            if (!label->nameTextMesh) label->nameTextMesh = go.AddComponent<eng::TextMesh>();
        };
    });
}

}  // namespace

void RegisterSceneBehaviours() {
    static std::once_flag once;
    // A concurrent caller waits here until the registration is complete. If RegisterAll throws,
    // the flag stays unset and the next call tries again.
    std::call_once(once, RegisterAll);
}

}  // namespace garmora

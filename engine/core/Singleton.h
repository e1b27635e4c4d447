#pragma once
// Singleton patterns of the scene objects.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace eng {

// Long-lived service objects: the first one keeps the static Instance field and survives scene
// changes; a later duplicate is discarded (its object destroyed) and logged with both names.
// Call from Awake; returns false for a duplicate, which should then do nothing more.
template <class T>
bool ClaimInstance(T*& instance, T* self, bool keepAcrossScenes = true) {
    if (instance && instance != self) {
        GM_WARN("duplicate ", typeid(T).name(), " on '", self->name(), "' discarded; '", instance->name(),
                "' is kept");
        self->engine().Destroy(self->gameObject());
        return false;
    }
    instance = self;
    if (keepAcrossScenes) self->engine().DontDestroyOnLoad(self->gameObject());
    return true;
}
// Call from OnDestroy so the field never points at a destroyed object.
template <class T>
void ReleaseInstance(T*& instance, T* self) {
    if (instance == self) instance = nullptr;
}

// Scene managers: Instance() is the cached instance, else the first active object of type T in
// the loaded scene; nothing is created. The cache is cleared whenever statics are reset.
template <class T>
class SceneSingleton : public Component {
public:
    static T* Instance() {
        if (T* t = Cache().Get()) return t;
        if (!Engine::HasCurrent()) return nullptr;
        T* found = Engine::Current().FindObjectOfType<T>();
        Cache() = Ref<T>(found);
        return found;
    }

private:
    static Ref<T>& Cache() {
        static Ref<T> cache;
        static const int reset = AddSceneStaticReset([] { cache = Ref<T>(); });
        (void)reset;
        return cache;
    }
};

}  // namespace eng

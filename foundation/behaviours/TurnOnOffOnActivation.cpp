#include "foundation/behaviours/TurnOnOffOnActivation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace garmora {

namespace {

// Keeps the delayed switches of the scene: it stays active, so its waits outlive the objects
// that asked for them.
class DelayedSwitches : public eng::Component {
public:
    static DelayedSwitches& Of(eng::Engine& e) {
        if (auto* runner = e.FindObjectOfType<DelayedSwitches>(true)) return *runner;
        return *e.CreateObject("DelayedSwitches")->AddComponent<DelayedSwitches>();
    }
    void After(int milliseconds, eng::Ref<eng::GameObject> target, bool state) {
        StartCoroutine(Switch(milliseconds, std::move(target), state));
    }

private:
    static eng::Routine Switch(int milliseconds, eng::Ref<eng::GameObject> target, bool state) {
        co_await eng::WaitRealSeconds{static_cast<float>(milliseconds) / 1000.f};
        if (eng::GameObject* go = target.Get()) go->SetActive(state);
    }
};

}  // namespace

void TurnOnOffOnActivation::OnEnable() {
    if (useOnEnable) Switch(onEnableState);
}

void TurnOnOffOnActivation::OnDisable() {
    // A scene being torn down switches nothing.
    if (useOnDisable && !engine().tearingDown()) Switch(onDisableState);
}

void TurnOnOffOnActivation::Switch(bool state) {
    if (!useDelay) {
        if (eng::GameObject* go = object_.Get()) go->SetActive(state);
        return;
    }
    DelayedSwitches::Of(engine()).After(delayTime, object_, state);
}

}  // namespace garmora

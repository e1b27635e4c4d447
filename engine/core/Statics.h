#pragma once
// Process-wide state of the game (static events, singleton caches, run-time flags) is put back
// to its declared values in one place, so nothing survives from one scene or one engine to the
// next. The game hands its reset to the engine (Engine::SetStaticsReset):
//   - StaticScope::Engine values are reset when the reset is set, as a new process starts, so
//     state that one scene hands to the next (the splash to the gameplay scene) keeps its value;
//   - StaticScope::Scene values are reset then and before every scene registered as resetting
//     statics (the gameplay scene).
// Static events (StaticEvent) and SceneSingleton caches register themselves in the scene scope.
#include <functional>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

enum class StaticScope { Engine, Scene };

// A set of static variables, each restored to the value it held when it was added. Build it
// during static initialisation, after the variables it names, so it captures their declared
// values.
class DeclaredValues {
public:
    template <class T>
    DeclaredValues& Add(T& variable) {
        restores_.push_back([&variable, declared = variable] { variable = declared; });
        return *this;
    }
    void Restore() const {
        for (const auto& r : restores_) r();
    }

private:
    std::vector<std::function<void()>> restores_;
};

// Registers a reset run with every reset of the scene scope (and so also of the engine scope);
// returns its id for RemoveSceneStaticReset.
int AddSceneStaticReset(std::function<void()> reset);
void RemoveSceneStaticReset(int id);
// Runs the self-registered resets (static events, singleton caches).
void ResetRegisteredStatics();

// An event held in a static field: it loses its subscribers whenever statics are reset.
template <class... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() : resetId_(AddSceneStaticReset([this] { this->Clear(); })) {}
    ~StaticEvent() { RemoveSceneStaticReset(resetId_); }
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

private:
    int resetId_;
};

}  // namespace eng

#pragma once
// What the two movers ask of a navigation agent.
#include "engine/nav/NavMeshAgent.h"

namespace garmora {

// The agent has walked its path: no path is being computed and nothing is left to walk.
inline bool ReachedEnd(const eng::NavMeshAgent& a) {
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance + 1e-3f;
}
// Stopped and at once released: the movement in progress is dropped, the agent may walk again.
inline void ReleaseAgent(eng::NavMeshAgent* a) {
    if (!a) return;
    a->ResetPath();
    a->isStopped = false;
}
// Stopped where it stands.
inline void StopAgent(eng::NavMeshAgent* a) {
    if (!a) return;
    a->ResetPath();
    a->isStopped = true;
}

}  // namespace garmora

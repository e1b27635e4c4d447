#pragma once
// Walks its character's navigation agent through the points of a path object one after the
// other, once or in a loop, waiting `delay` game seconds at each; a walk that does not loop
// raises OnReachEnd once, after its last point. Owners subscribe a handler before a walk and
// remove it in that handler.
//   awake: takes the agent of its object.   update: walks (while TriggerWalk and there are points).
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class NavMeshAgent;
}

namespace garmora {

class MoveOnPath : public eng::Component {
public:
    eng::Ref<eng::GameObject> Path;
    std::vector<eng::Ref<eng::GameObject>> targets;  // the path's active points, hierarchy order
    bool Loop = false;
    float delay = 0;  // template: seconds at each point
    int index = -1;
    eng::NavMeshAgent* agent = nullptr;
    double switchTime = std::numeric_limits<double>::infinity();
    bool TriggerWalk = false;
    eng::Event<> OnReachEnd;

    void MoveOnThisPath(eng::GameObject* path, bool isLoop);
    void SetSpeed(float speed);
    // Stops the agent, ends the walk and raises OnReachEnd.
    void Stop();
    // Back to the start of the current path, idle, with every end handler removed.
    void ResetIt();

    // The active points below a path object, depth first, parents before children, without
    // the path object itself.
    static std::vector<eng::Ref<eng::GameObject>> PointsOf(eng::GameObject* path);

protected:
    void Awake() override;
    void Update() override;
};

// Reports (as warnings) every path object among `paths` without active points: a walk along it
// would never end. Returns their names.
std::vector<std::string> ReportEmptyPaths(const std::vector<eng::GameObject*>& paths);
// The same for every placed path (WaypointPath without points of its own) of the engine's scene,
// active or not; a scene calls it once it is built.
std::vector<std::string> ReportEmptyWaypointPaths(eng::Engine& engine);

}  // namespace garmora

/*
 * MoveOnThisPath collects the points and arms the walk, and the update then sends the agent from
 * point to point. In switchTime, infinity means that no wait is running, and any other value is
 * the time at which to go on. Stop ends a walk and raises the event, while ResetIt ends it
 * silently.
 */
#include "store_operation/movers/MoveOnPath.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointPath.h"
#include "store_operation/movers/AgentSteps.h"

namespace garmora {
namespace {

void Collect(eng::Transform* t, std::vector<eng::Ref<eng::GameObject>>& out) {
    for (eng::Transform* ch : t->children()) {
        // An inactive child is left out with everything below it, so switching off one object
        // removes its whole branch from the walk.
        if (!ch->gameObject()->activeSelf()) continue;
        out.emplace_back(ch->gameObject());
        Collect(ch, out);
    }
}

}  // namespace

std::vector<eng::Ref<eng::GameObject>> MoveOnPath::PointsOf(eng::GameObject* path) {
    std::vector<eng::Ref<eng::GameObject>> out;
    if (path) Collect(path->transform(), out);
    return out;
}

std::vector<std::string> ReportEmptyPaths(const std::vector<eng::GameObject*>& paths) {
    std::vector<std::string> empty;
    for (eng::GameObject* p : paths)
        if (p && MoveOnPath::PointsOf(p).empty()) {
            GM_WARN("path ", p->name(), " has no active points: a walk along it never ends");
            empty.push_back(p->name());
        }
    return empty;
}

std::vector<std::string> ReportEmptyWaypointPaths(eng::Engine& engine) {
    std::vector<eng::GameObject*> paths;
    for (eng::WaypointPath* p : engine.FindObjectsOfType<eng::WaypointPath>(true))
        if (p->points.empty()) paths.push_back(p->gameObject());
    return ReportEmptyPaths(paths);
}

void MoveOnPath::Awake() {
    if (!agent) agent = GetComponent<eng::NavMeshAgent>();
}

void MoveOnPath::MoveOnThisPath(eng::GameObject* path, bool isLoop) {
    // One before the first point, because the update counts up before it reads targets.
    index = -1;
    // A time already past, so the next update heads for the first point without waiting out the
    // delay.
    switchTime = -std::numeric_limits<double>::infinity();
    if (!agent) agent = GetComponent<eng::NavMeshAgent>();
    ReleaseAgent(agent);
    Path = path;
    Loop = isLoop;
    targets = PointsOf(path);
    if (targets.empty())
        GM_WARN("walker ", gameObject()->name(), ": path ", path ? path->name() : std::string("(none)"),
                " has no active points");
    TriggerWalk = true;
}

void MoveOnPath::SetSpeed(float speed) {
    if (agent) agent->speed = speed;
}

void MoveOnPath::Stop() {
    StopAgent(agent);
    Path.Reset();
    // Idle before the callback, so the walk never reads past its last point and a handler may
    // start the next walk at once.
    TriggerWalk = false;
    switchTime = std::numeric_limits<double>::infinity();
    OnReachEnd.Invoke();
}

void MoveOnPath::ResetIt() {
    index = -1;
    StopAgent(agent);
    OnReachEnd.Clear();
    TriggerWalk = false;
    // Collected afresh, so points switched on or off since the walk began are taken into account.
    // After Stop the path is gone and the list becomes empty.
    targets = PointsOf(Path.Get());
    switchTime = std::numeric_limits<double>::infinity();
}

void MoveOnPath::Update() {
    if (!TriggerWalk || targets.empty() || !agent) return;
    const double now = engine().time().timeAsDouble;
    // Set only while no wait is running; otherwise each frame at the point would push the time
    // further back. With a delay of 2, an arrival at 10 s moves on at 12 s.
    if (ReachedEnd(*agent) && switchTime == std::numeric_limits<double>::infinity()) switchTime = now + delay;
    if (now < switchTime) return;
    switchTime = std::numeric_limits<double>::infinity();
    ++index;
    const int count = static_cast<int>(targets.size());
    if (Loop) {
        // With three points, index 3 becomes 0 again, so a loop does not get to the Stop below.
        index %= count;
    } else if (index >= count) {
        // Reached once the wait at the last point is over: with three points, when index becomes
        // 3.
        Stop();
        return;
    }
    eng::GameObject* point = targets[index].Get();
    if (!point) {  // a point destroyed on the way: the next one
        // Lets the next update pass the time test at once, so a lost point costs one frame and no
        // delay.
        switchTime = now;
        return;
    }
    agent->SetDestination(point->transform()->position());
}

}  // namespace garmora

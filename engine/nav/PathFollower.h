#pragma once
// Moves its object along a WaypointPath: at a speed, or over a travel time for the whole path,
// with easing, optionally facing the way it goes. Raises onStart when a move begins and onEnd
// once when it reaches the end of the path.
//   Update  advances by the frame's game time (a stopped clock holds it).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/nav/WaypointPath.h"

namespace eng {

enum class PathTimeMode {
    Speed,  // speedValue is world units per second
    Time,   // speedValue is the travel time of the whole path in seconds
};

enum class PathEase { Linear, EaseIn, EaseOut, EaseInOut };

class PathFollower : public Component {
public:
    float speedValue = 5.f;
    PathTimeMode timeMode = PathTimeMode::Speed;
    PathEase easing = PathEase::Linear;
    bool orientToPath = true;  // face the direction of travel

    Event<> onStart;
    Event<> onEnd;

    WaypointPath* path() const { return path_.Get(); }
    // Swaps the path; a move in progress starts again from the new path's beginning.
    void SetPath(WaypointPath* p);
    // Starts from the beginning of the path: jumps to its first point and raises onStart.
    // Refused (logged) without a path with points or with a non-positive speed.
    void StartMove();
    // Stops where it is, without onEnd.
    void Stop();
    void Pause();
    void Resume();
    // A new speed value; a move in progress keeps the fraction of the path it has done.
    void ChangeSpeed(float value);

    bool isMoving() const { return moving_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Fraction of the travel time done, 0 to 1 (1 once arrived).
    float progress() const;
    // Index of the last waypoint passed.
    int currentPoint() const;
    // Seconds the whole path takes at the present speed value.
    float Duration() const;

protected:
    void Update() override;

private:
    void Place(float t);

    Ref<WaypointPath> path_;
    float elapsed_ = 0;
    bool moving_ = false;
    bool paused_ = false;
    bool arrived_ = false;
};

}  // namespace eng

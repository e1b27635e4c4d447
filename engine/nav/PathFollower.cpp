/*
 * Turns elapsed game time into a place on a path. Update adds the frame's time to elapsed_ and
 * divides by Duration for a fraction t; Place eases t, scales it by the path's length and puts the
 * object at that distance. Duration and length are worked out afresh at each step, so a path that
 * changes shape during a move is followed as it now stands. Update does nothing until StartMove
 * has accepted the path and speed.
 */
#include "engine/nav/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
// Each curve keeps 0 at 0 and 1 at 1, so easing never shifts the ends. At t = 0.25 EaseIn gives
// 0.0625 and EaseOut 0.4375.
float Ease(PathEase e, float t) {
    t = Clamp01(t);
    switch (e) {
        case PathEase::Linear: return t;
        case PathEase::EaseIn: return t * t;
        case PathEase::EaseOut: return 1.f - (1.f - t) * (1.f - t);
        case PathEase::EaseInOut: return 0.5f - 0.5f * std::cos(t * 3.14159265358979f);
    }
    return t;
}
}  // namespace

float PathFollower::Duration() const {
    if (timeMode == PathTimeMode::Time) return std::max(0.f, speedValue);
    WaypointPath* p = path_.Get();
    if (!p || speedValue <= 0) return 0;
    return p->Length() / speedValue;
}

float PathFollower::progress() const {
    if (arrived_) return 1.f;
    const float d = Duration();
    return d > 0 ? Clamp01(elapsed_ / d) : 0.f;
}

int PathFollower::currentPoint() const {
    WaypointPath* p = path_.Get();
    if (!p) return 0;
    return p->SegmentAt(Ease(easing, progress()) * p->Length());
}

void PathFollower::SetPath(WaypointPath* p) {
    const bool wasMoving = moving_;
    path_ = p;
    if (wasMoving) StartMove();
}

void PathFollower::StartMove() {
    WaypointPath* p = path_.Get();
    if (!p || p->WorldPoints().empty()) {
        GM_WARN("path follower on ", gameObject()->name(), ": no path with points to follow");
        return;
    }
    if (!std::isfinite(speedValue) || (timeMode == PathTimeMode::Speed && speedValue <= 0)) {
        GM_WARN("path follower on ", gameObject()->name(), ": speed ", speedValue, " cannot move it");
        return;
    }
    elapsed_ = 0;
    moving_ = true;
    paused_ = false;
    arrived_ = false;
    Place(0);
    onStart.Invoke();
}

void PathFollower::Stop() {
    moving_ = false;
    paused_ = false;
}

void PathFollower::Pause() {
    if (moving_) paused_ = true;
}

void PathFollower::Resume() { paused_ = false; }

void PathFollower::ChangeSpeed(float value) {
    if (!std::isfinite(value)) {
        GM_WARN("path follower on ", gameObject()->name(), ": speed must be finite");
        return;
    }
    // Must be read before speedValue changes, as Duration depends on it. On 20 units at speed 5,
    // one second in is 1/4 done; at speed 10 the duration is 2, so elapsed_ becomes 0.5.
    const float done = progress();
    speedValue = value;
    if (moving_) {
        if (timeMode == PathTimeMode::Speed && value <= 0) {
            GM_WARN("path follower on ", gameObject()->name(), ": speed ", value, " holds it where it is");
            paused_ = true;
            return;
        }
        elapsed_ = done * Duration();
    }
}

void PathFollower::Place(float t) {
    WaypointPath* p = path_.Get();
    if (!p) return;
    Vec3 dir;
    const Vec3 at = p->PointAt(Ease(easing, t) * p->Length(), &dir);
    transform()->setPosition(at);
    if (orientToPath && glm::length(dir) > 1e-6f) transform()->setRotation(LookRotation(dir));
}

void PathFollower::Update() {
    if (!moving_ || paused_) return;
    if (!path_) {
        moving_ = false;  // the path was destroyed under it: stop quietly
        return;
    }
    elapsed_ += Time::deltaTime();
    const float d = Duration();
    const float t = d > 0 ? elapsed_ / d : 1.f;
    if (t + 1e-6f >= 1.f) {
        Place(1.f);
        // The state is settled before onEnd, so a handler may call StartMove and the new move
        // stands.
        moving_ = false;
        arrived_ = true;
        onEnd.Invoke();
        return;
    }
    Place(t);
}

}  // namespace eng

#pragma once
// An animation clip: keyed local poses (position, rotation, scale) of named nodes below the object
// that plays it, and events that call a method by name on that object's components at set times.
//
// Node names are looked up among the player's descendants, depth first; a name holding '/' is a
// path from the player's object, and "" is the object itself. Between keys the pose is
// interpolated (linearly; rotations along the shortest arc); before the first key and after the
// last it holds.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Transform;

namespace anim {

struct VecKey {
    float time = 0;
    Vec3 value{0.f};
};
struct RotKey {
    float time = 0;
    Quat value = kIdentityQuat;
};

struct ClipTrack {
    std::string node;
    std::vector<VecKey> position;
    std::vector<RotKey> rotation;
    std::vector<VecKey> scale;
};

struct ClipEvent {
    float time = 0;
    std::string function;
    int intParameter = 0;
};

// A sampled local pose; a channel the clip does not key is left empty.
struct NodePose {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
};

struct Clip {
    std::string name;
    float length = 0;  // seconds, > 0
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // by time

    // The clip's own time for a play time (seconds since it started): wrapped when looping,
    // held at the end otherwise.
    float LocalTime(double playTime) const;
    NodePose Sample(const ClipTrack& track, float localTime) const;
    // Every event passed while the play time went from `from` to `to` (from <= to), in order:
    // each key time in [from, to), once per pass of a loop; a clip that does not loop also
    // fires its events at its very end once the play time reaches it. Nothing when from == to.
    template <class F>
    void ForEachEventBetween(double from, double to, F&& fire) const;
};

// The node a track keys, below root (see above); null when there is none.
Transform* FindNode(Transform& root, const std::string& node);

// Applies a pose to a transform (the channels it holds).
void ApplyPose(Transform& t, const NodePose& pose);

template <class F>
void Clip::ForEachEventBetween(double from, double to, F&& fire) const {
    if (!(to > from) || events.empty() || length <= 0) return;
    if (!loop) {
        const double f = from < length ? from : length;
        const double t = to < length ? to : length;
        for (const ClipEvent& e : events) {
            const bool inside = f <= e.time && e.time < t;
            const bool atEnd = e.time >= length && f < length && t >= length;
            if (inside || atEnd) fire(e);
        }
        return;
    }
    long long pass = static_cast<long long>(from / length);
    if (pass < 0) pass = 0;
    for (;; ++pass) {
        const double base = static_cast<double>(pass) * length;
        if (base >= to) break;
        for (const ClipEvent& e : events) {
            const double at = base + (e.time >= length ? 0.0 : e.time);
            if (from <= at && at < to) fire(e);
        }
    }
}

}  // namespace anim
}  // namespace eng

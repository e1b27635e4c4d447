/*
 * Samples keyed tracks into local poses and applies them to the transforms they name. A player
 * turns its play time into clip time with LocalTime, passes that to Sample for each track, finds
 * the target with FindNode and writes the pose with ApplyPose. Channels without keys stay empty
 * and leave the transform's own value alone.
 */
#include "engine/anim/Clip.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng::anim {
namespace {

// Needs at least one key, in rising time order. The two early returns ensure the loop stops inside
// the list. Keys at 1 and 3 sampled at 1.5 give a weight of 0.25.
template <class Key, class Lerp>
auto SampleKeys(const std::vector<Key>& keys, float t, Lerp lerp) -> decltype(keys.front().value) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    return lerp(a.value, b.value, span > 0 ? (t - a.time) / span : 1.f);
}

Transform* FindByName(Transform& at, const std::string& name) {
    for (Transform* ch : at.children()) {
        if (ch->gameObject()->name() == name) return ch;
        if (Transform* found = FindByName(*ch, name)) return found;
    }
    return nullptr;
}

}  // namespace

// With length 2, a play time of 5 gives 1 when looping and 2 otherwise.
float Clip::LocalTime(double playTime) const {
    if (length <= 0 || playTime <= 0) return 0;
    if (!loop) return playTime >= length ? length : static_cast<float>(playTime);
    return static_cast<float>(std::fmod(playTime, static_cast<double>(length)));
}

NodePose Clip::Sample(const ClipTrack& track, float t) const {
    NodePose pose;
    auto lerpVec = [](const Vec3& a, const Vec3& b, float k) { return a + (b - a) * k; };
    if (!track.position.empty()) pose.position = SampleKeys(track.position, t, lerpVec);
    if (!track.rotation.empty())
        pose.rotation = SampleKeys(track.rotation, t, [](const Quat& a, const Quat& b, float k) {
            // A quaternion and its negative are the same rotation; flipping b picks the shorter
            // arc.
            return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, k));
        });
    if (!track.scale.empty()) pose.scale = SampleKeys(track.scale, t, lerpVec);
    return pose;
}

Transform* FindNode(Transform& root, const std::string& node) {
    if (node.empty()) return &root;
    if (node.find('/') != std::string::npos) return root.Find(node);
    return FindByName(root, node);
}

void ApplyPose(Transform& t, const NodePose& pose) {
    if (pose.position) t.setLocalPosition(*pose.position);
    if (pose.rotation) t.setLocalRotation(*pose.rotation);
    if (pose.scale) t.setLocalScale(*pose.scale);
}

}  // namespace eng::anim

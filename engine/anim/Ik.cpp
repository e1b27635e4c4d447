/*
 * Adjusts transforms that already hold a pose. SolveLookAt finds the shortest turn from the face
 * to the target, limits it, then scales it by weight. SolveTwoBone treats the limb as a triangle
 * with two fixed sides and works out the angles that put its end at the goal.
 */
#include "engine/anim/Ik.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng::anim {
namespace {

float SafeAcos(float v) { return std::acos(std::clamp(v, -1.f, 1.f)); }

Vec3 SafeNormal(const Vec3& v, const Vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

void SolveLookAt(Transform& head, const Vec3& target, float weight, float clamp) {
    weight = std::clamp(weight, 0.f, 1.f);
    if (weight <= 0) return;
    const Vec3 to = target - head.position();
    if (glm::length(to) < 1e-4f) return;
    const Quat now = head.rotation();
    const Vec3 face = glm::normalize(now * Vec3{0, 0, 1});
    Quat turn = glm::rotation(face, glm::normalize(to));
    const float angle = glm::angle(turn);
    const float limit = (1.f - std::clamp(clamp, 0.f, 1.f)) * glm::pi<float>();
    // With clamp 0.5 the limit is 90 degrees. A target 120 degrees away takes 90/120 = 0.75 of the
    // turn, and a weight of 0.5 then leaves 45.
    if (angle > limit) turn = angle > 0 ? glm::slerp(kIdentityQuat, turn, limit / angle) : kIdentityQuat;
    turn = glm::slerp(kIdentityQuat, turn, weight);
    head.setRotation(glm::normalize(turn * now));
}

void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& goal, float positionWeight,
                  const Quat& goalRotation, float rotationWeight, const Vec3& bendAxis) {
    positionWeight = std::clamp(positionWeight, 0.f, 1.f);
    rotationWeight = std::clamp(rotationWeight, 0.f, 1.f);
    if (positionWeight > 0) {
        const Vec3 a = upper.position(), b = lower.position(), c = end.position();
        const Vec3 t = c + (goal - c) * positionWeight;
        const float lab = glm::length(b - a), lcb = glm::length(c - b);
        if (lab > 1e-5f && lcb > 1e-5f) {
            // Keeps the distance just short of the stretched limb, so that a triangle exists. With
            // bones of 1 and 1 and a goal 3 away, it becomes 1.9999.
            const float lat = std::clamp(glm::length(t - a), 1e-4f, lab + lcb - 1e-4f);
            const Vec3 ac = SafeNormal(c - a, Vec3{0, -1, 0});
            const Vec3 ab = SafeNormal(b - a, ac);
            const Vec3 at = SafeNormal(t - a, ac);
            const float ac_ab0 = SafeAcos(glm::dot(ac, ab));
            const float ba_bc0 = SafeAcos(glm::dot(SafeNormal(a - b, -ab), SafeNormal(c - b, ab)));
            const float ac_at0 = SafeAcos(glm::dot(ac, at));
            // Law of cosines, for the angle at upper here and at lower below. Sides of 1, 1 and 1
            // give 0.5, so 60 degrees each.
            const float ac_ab1 = SafeAcos((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat));
            const float ba_bc1 = SafeAcos((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb));
            const Vec3 hinge = SafeNormal(bendAxis, Vec3{1, 0, 0});
            // A straight limb has no plane of its own and its cross product vanishes, so the given
            // hinge decides which way it bends.
            const Vec3 axis0 = SafeNormal(glm::cross(c - a, b - a), hinge);
            const Vec3 axis1 = SafeNormal(glm::cross(c - a, t - a), axis0);
            const Quat aw = upper.rotation(), bw = lower.rotation();
            const Quat r0 = glm::angleAxis(ac_ab1 - ac_ab0, glm::normalize(glm::inverse(aw) * axis0));
            const Quat r1 = glm::angleAxis(ba_bc1 - ba_bc0, glm::normalize(glm::inverse(bw) * axis0));
            const Quat r2 = glm::angleAxis(ac_at0, glm::normalize(glm::inverse(aw) * axis1));
            // The axes were brought into each bone's own frame, so the turns multiply on the
            // right: r0 bends first, then r2 swings the limb to the goal.
            upper.setLocalRotation(upper.localRotation() * (r2 * r0));
            lower.setLocalRotation(lower.localRotation() * r1);
        }
    }
    // Done last, since turning the bones above also turns end.
    if (rotationWeight > 0) end.setRotation(glm::slerp(end.rotation(), goalRotation, rotationWeight));
}

}  // namespace eng::anim

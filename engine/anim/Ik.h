#pragma once
// Inverse kinematics on transforms, applied after a pose: turning a head towards a point, and
// the two-bone solve that brings a hand or a foot to a goal by bending its elbow or knee.
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace eng::anim {

// Turns head (whose local +Z is its face) towards target by weight (0..1); clamp (0..1) limits
// the turn to (1 - clamp) x 180 degrees from the animated pose.
void SolveLookAt(Transform& head, const Vec3& target, float weight, float clamp);

// Bends upper (shoulder or hip), lower (elbow or knee) and end (hand or foot) so that end moves
// weight of the way to goal (out of reach: as near as the limb stretches). bendAxis (world) is the
// hinge used when the limb is straight. With rotationWeight > 0, end turns that far to goalRotation.
void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& goal, float positionWeight,
                  const Quat& goalRotation, float rotationWeight, const Vec3& bendAxis);

}  // namespace eng::anim

#pragma once
// Vector and rotation types. World axes: +Y up, +Z forward, +X right; a positive rotation about
// Y turns forward towards right, a positive rotation about X tips forward downwards.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

inline const Quat kIdentityQuat{1.f, 0.f, 0.f, 0.f};

// Rotation from Euler angles in degrees, applied about Z, then X, then Y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler.
Vec3 EulerAngles(const Quat& q);
// Rotation that looks along forward with the given up.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0, 1, 0});

float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Round-half-to-even to the cent, as money is rounded everywhere, of the decimal value the float
// shows (2.675f, stored as 2.67499.., rounds as 2.675 to 2.68).
float RoundToCents(float dollars);
long long RoundToWholeCents(float dollars);
// Money as a whole number of cents (round half to even), for exact comparisons.
long long ToCents(double dollars);

}  // namespace eng

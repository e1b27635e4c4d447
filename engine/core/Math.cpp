/*
 * Converts between Euler angles and quaternions, steps and blends values and angles, and rounds
 * money to cents. Angles cross the interface in degrees and are turned into radians only around
 * the trigonometric calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Quat Euler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3{1, 0, 0});
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3{0, 1, 0});
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3{0, 0, 1});
    // The rightmost factor acts first.
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // Adding 360 to a tiny negative angle can round to 360 itself, so values that close to a full
    // turn become 0.
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}

Vec3 EulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Matrix of q = Ry * Rx * Rz; recover x from m[2][1] (row 1, col 2 in row-major terms).
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch, Y and Z turn about nearly the same axis and can't be
    // told apart; z is then set to 0 and y carries the whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = glm::length(forward) < 1e-6f ? Vec3{0, 0, 1} : glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // The cross product vanishes when forward is parallel to up; for the default up, +X is
    // perpendicular to both.
    if (glm::length(r) < 1e-6f) r = Vec3{1, 0, 0};
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    // The shorter way round, in (-180, 180]: from 350 to 10 the remainder is -340, which becomes
    // 20; from 10 to 350 it is 340, which becomes -20.
    float d = std::fmod(target - current, 360.f);
    if (d < 0) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos within its
    // domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below from dividing by zero.
    if (angle < 1e-5f) return to;
    // Turning 30 degrees of a 90 degree gap is a slerp by one third; the cap at 1 prevents
    // overshooting.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

long long ToCents(double dollars) { return static_cast<long long>(std::nearbyint(dollars * 100.0)); }

long long RoundToWholeCents(float dollars) {
    // Work on the decimal value the float shows, so 2.675f (stored as 2.67499..) rounds as 2.675.
    double d = static_cast<double>(dollars) * 100.0;
    // 2.675f times 100 is about 267.499995, which would round to 267; this step restores 267.5,
    // and the tie then goes to the even 268.
    double shown = std::round(d * 1e4) / 1e4;  // remove float noise below 1/10000 of a cent
    return static_cast<long long>(std::nearbyint(shown));
}

float RoundToCents(float dollars) { return static_cast<float>(static_cast<double>(RoundToWholeCents(dollars)) / 100.0); }

}  // namespace eng

/*
 * Turns a camera's pose and lens into matrices, and converts between world, screen and viewport
 * points with them. Every conversion goes through ViewMatrix and ProjectionMatrix, and the aspect
 * and pixel size come from the render system's viewport unless overridden or unavailable. Lens
 * values are clamped where they are used, so the public fields keep what was set.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void Camera::setLayerCullDistances(const std::array<float, kLayerCount>& d) {
    // Negative, infinite and NaN distances are stored as 0, which CullDistanceOf reads as no limit
    // of its own.
    for (int i = 0; i < kLayerCount; ++i) layerCullDistances_[i] = std::isfinite(d[i]) && d[i] > 0 ? d[i] : 0.f;
}

float Camera::CullDistanceOf(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane;
    const float d = layerCullDistances_[layer];
    // A layer can only shorten the view: with a far plane of 1000, 50 gives 50 and 2000 gives
    // 1000.
    return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

Vec2 Camera::pixelSize() const {
    if (gameObject())
        if (auto* rs = engine().GetModule<RenderSystem>()) return Vec2(rs->viewportSize());
    return Vec2{1280.f, 720.f};
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Vec2 s = pixelSize();
    return s.y > 0 ? s.x / s.y : 16.f / 9.f;
}

Mat4 Camera::ViewMatrix() const {
    // Our world looks along +Z; the view space of the projection looks along -Z.
    const Transform* t = transform();
    const Mat4 world = glm::translate(Mat4(1.f), t->position()) * glm::toMat4(t->rotation());
    // A point 5 units ahead has z = 5 in camera space; the flip makes it -5, as the projection
    // expects. The object's scale is left out of the matrix.
    return glm::scale(Mat4(1.f), Vec3{1.f, 1.f, -1.f}) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    const float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero in the projection.
    const float f = std::max(farClipPlane, n + 1e-3f);
    const float a = std::max(aspect(), 1e-4f);
    if (orthographic) {
        const float h = std::max(orthographicSize, 1e-4f);
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    const float fov = glm::clamp(fieldOfView, 0.01f, 179.f);
    return glm::perspective(fov * kDeg2Rad, a, n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.f);
    const Vec2 size = pixelSize();
    // Avoids dividing by zero for points level with the camera. Behind a perspective camera w is
    // negative and x and y come out mirrored, so callers should check that z is positive.
    const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc{clip.x / w, clip.y / w};
    const float dist = glm::dot(world - transform()->position(), transform()->forward());
    return Vec3{(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, dist};
}

CameraRay Camera::ViewportPointToRay(const Vec2& vp) const {
    const Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    const Vec2 ndc = vp * 2.f - 1.f;
    // Unprojects the same viewport point at both ends of the depth range; the line through the two
    // results is the ray.
    Vec4 a = inv * Vec4(ndc, -1.f, 1.f);
    Vec4 b = inv * Vec4(ndc, 1.f, 1.f);
    const Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    CameraRay r;
    // The ray starts at the near end of the depth range, not at the camera's position.
    r.origin = pa;
    const Vec3 d = pb - pa;
    r.direction = glm::length(d) > 0 ? glm::normalize(d) : transform()->forward();
    return r;
}

CameraRay Camera::ScreenPointToRay(const Vec2& pixel) const {
    const Vec2 size = pixelSize();
    // A zero-sized screen maps to the centre instead of dividing by zero.
    return ViewportPointToRay(Vec2{size.x > 0 ? pixel.x / size.x : 0.5f, size.y > 0 ? pixel.y / size.y : 0.5f});
}

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    auto* rs = Engine::Current().GetModule<RenderSystem>();
    return rs ? rs->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Register(this);
}
void Camera::OnDisable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace eng

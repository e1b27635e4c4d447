/*
 * Throws flakes into a cone around the object's up axis and steps them until their lifetime is
 * over. Emit appends flakes with random motion, and Update ages, moves and removes them in the
 * same list, which the render system reads. Positions are in world space, so flakes already thrown
 * don't follow the object.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void Particles::Emit(int count) {
    if (count <= 0) return;
    // With 1000 allowed and 980 alive, a call for 60 adds 20.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    if (count > room) count = room;
    Random& rnd = engine().random();
    const Vec3 origin = transform()->position();
    const Quat frame = transform()->rotation();
    const float spread = glm::clamp(spreadAngle, 0.f, 180.f) * kDeg2Rad;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        // A direction within the cone around up: uniform over the cap.
        const float cosMax = std::cos(spread);
        // Equal steps in height cover equal areas of a sphere, so picking the height evenly avoids
        // crowding at the axis. For 35 degrees cosMax is 0.819; a random value of 0.5 gives z =
        // 0.910, about 24.5 degrees off the axis.
        const float z = cosMax + (1.f - cosMax) * rnd.Value();
        const float phi = rnd.Range(0.f, 6.2831853f);
        // Rounding could push 1 - z * z just below zero, hence the max before the root.
        const float s = std::sqrt(std::max(0.f, 1.f - z * z));
        const Vec3 local{s * std::cos(phi), z, s * std::sin(phi)};
        p.velocity = frame * local * rnd.Range(speedMin, std::max(speedMin, speedMax));
        p.rotation = Euler(rnd.Range(0.f, 360.f), rnd.Range(0.f, 360.f), rnd.Range(0.f, 360.f));
        p.spin = Vec3{rnd.Range(-360.f, 360.f), rnd.Range(-360.f, 360.f), rnd.Range(-360.f, 360.f)};
        // The index relies on the integer Range leaving out its upper end.
        p.color = colors.empty() ? Vec4{1.f} : colors[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(colors.size())))];
        p.lifetime = std::max(0.01f, lifetime * rnd.Range(0.8f, 1.2f));
        particles_.push_back(p);
    }
}

void Particles::Update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0 || particles_.empty()) return;
    // The exponential makes damping independent of the frame rate: two half steps multiply to one
    // whole step. A drag of 1.2 leaves about 30% of the speed after a second.
    const float damp = std::exp(-std::max(0.f, drag) * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= damp;
        p.position += p.velocity * dt;
        // Multiplying on the right turns the flake about its own axes; normalizing stops rounding
        // errors from building up.
        p.rotation = glm::normalize(p.rotation * Euler(p.spin * dt));
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void Particles::OnEnable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Register(this);
}
void Particles::OnDisable() {
    // Enabling again starts with no flakes.
    particles_.clear();
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace eng

#pragma once
// Simple particles: small coloured flakes (confetti) thrown from the object's position, falling
// under gravity, tumbling, and gone after their lifetime. Play() throws one burst; Emit(n)
// throws n more. The quality level caps how many are drawn.
//   update: moves the flakes (game time).  enable/disable: registers with the render system.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Particles : public Component {
public:
    struct Particle {
        Vec3 position{0.f};
        Vec3 velocity{0.f};
        Quat rotation = kIdentityQuat;
        Vec3 spin{0.f};  // degrees per second about each axis
        Vec4 color{1.f};
        float age = 0, lifetime = 1;
    };

    int burstCount = 60;
    float lifetime = 2.5f;
    float speedMin = 2.f, speedMax = 5.f;
    float spreadAngle = 35.f;  // degrees around the object's up
    float gravity = 6.f;
    float drag = 1.2f;          // per second
    float size = 0.06f;
    int maxParticles = 1000;
    std::vector<Vec4> colors{{0.95f, 0.25f, 0.3f, 1}, {0.2f, 0.7f, 0.95f, 1}, {0.98f, 0.85f, 0.2f, 1},
                             {0.35f, 0.85f, 0.4f, 1}, {0.8f, 0.4f, 0.9f, 1}};

    void Play() { Emit(burstCount); }
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Particle> particles_;
};

}  // namespace eng

#pragma once
// The mesh-explosion effect: an object's mesh breaks into pieces that are flung out and up,
// tumble, fall and fade. Explode hides the object at once (its colliders go with it) and puts a
// burst object of pieces in its place: copies of the object's mesh, each a cell of a grid across
// the object's two widest sides, drawn by the renderer like any mesh (no colliders, nothing to
// set up headless), gone after `seconds`. The pieces land on the level the object stood on (its
// lowest point) instead of falling through the floor.
//   update: moves and fades the pieces (game time); destroys the burst at the end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class GameObject;
class MeshRenderer;

struct MeshExplosionSettings {
    int piecesAcross = 3;   // pieces along each of the two widest sides
    float seconds = 0.9f;   // until the pieces have faded away
    float speed = 2.5f;     // how fast the pieces leave, metres per second
    float upSpeed = 3.f;    // the upward part of their throw
    float gravity = 9.81f;
    float spin = 360.f;     // degrees per second at most
};

class MeshExplosion : public Component {
public:
    using Settings = MeshExplosionSettings;
    struct Piece {
        MeshRenderer* renderer = nullptr;
        float rest = 0;  // half its smallest side: how far above the ground it comes to rest
        Vec3 velocity{0.f};
        Vec3 spin{0.f};
        Vec4 color{1.f};
    };

    explicit MeshExplosion(Settings s = {}) : settings_(s) {}

    // Breaks `target` apart (nothing when it is inactive); the burst object, or null.
    static GameObject* Explode(GameObject& target, const Settings& settings = {});

    const std::vector<Piece>& pieces() const { return pieces_; }
    float age() const { return age_; }

protected:
    void Update() override;

private:
    Settings settings_;
    std::vector<Piece> pieces_;
    float groundY_ = 0;
    float age_ = 0;
};

}  // namespace eng

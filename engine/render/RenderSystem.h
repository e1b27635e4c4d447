#pragma once
// The render module: knows the scene's cameras, renderers, lights, texts, highlights, sky and
// particles (they register while enabled), drives the main camera from the live follow camera
// after LateUpdate, culls, and builds the frame's draw lists. It draws nothing itself: a
// renderer set by the window (or by the off-screen capture) draws what BuildFrame returns.
// Headless there is no renderer and Render() only builds the lists.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class Engine;
class Camera;
class FollowCamera;
class MeshRenderer;
class Light;
class TextMesh;
class Highlight;
class Sky;
class Particles;

// One quality level: what is drawn at it.
struct QualityLevel {
    std::string name;
    int maxPointLights = 4;   // nearest point lights lit per camera
    int maxParticles = 1000;  // particles drawn per camera
    int roundSegments = 24;   // segments around cylinders, spheres and capsules
};

// How much the last built frame drew and left out (summed over its views).
struct FrameStats {
    int drawn = 0;             // renderers drawn
    int culledByDistance = 0;  // beyond their layer's culling distance (or the far plane)
    int culledByFrustum = 0;   // outside the view
    int culledByMask = 0;      // on a layer the camera does not draw
    int items = 0;             // primitives handed to the renderer
};

// The point lights of a view that reach an object's bounds (come within their range), nearest
// first, at most four. Suns light everything and are not listed.
std::array<std::int8_t, DrawItem::kMaxObjectLights> LightsReaching(const std::vector<LightItem>& lights,
                                                                 const Bounds& bounds);

class RenderSystem : public Module {
public:
    explicit RenderSystem(Engine& engine);
    int Priority() const override { return 100; }  // after the other modules have moved things
    void LateUpdate() override;

    // ---- the screen: the input system's screen size when there is one (taps, the UI and the
    // picture agree), else its own
    Vec2 viewportSize() const;
    void SetViewportSize(int width, int height);

    // ---- quality levels (0 low, 1 medium, 2 high by default)
    const std::vector<QualityLevel>& qualityLevels() const { return levels_; }
    int qualityLevel() const { return quality_; }
    const QualityLevel& currentQuality() const { return levels_[static_cast<std::size_t>(quality_)]; }
    void SetQualityLevel(int index);

    // ---- drawing
    Camera* MainCamera() const;
    // The camera whose picture fills the screen: the last one drawn that clears more than depth.
    Camera* WorldCamera() const;
    // The live follow camera with the highest priority (the latest registered wins a tie).
    FollowCamera* LiveFollowCamera() const;
    RenderFrame BuildFrame();
    // Builds the frame and hands it to the renderer, if one is set.
    void Render();
    void SetRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    const FrameStats& lastStats() const { return stats_; }

    // ---- registration (called by the components)
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(FollowCamera* c);
    void Unregister(FollowCamera* c);
    void Register(MeshRenderer* r);
    void Unregister(MeshRenderer* r);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(TextMesh* t);
    void Unregister(TextMesh* t);
    void Register(Highlight* h);
    void Unregister(Highlight* h);
    void Register(Sky* s);
    void Unregister(Sky* s);
    void Register(Particles* p);
    void Unregister(Particles* p);

private:
    void BuildView(const Camera& cam, RenderView& view);

    Engine& engine_;
    int width_ = 1280, height_ = 720;
    std::vector<QualityLevel> levels_;
    int quality_ = 2;
    Renderer* renderer_ = nullptr;
    FrameStats stats_;
    std::vector<Camera*> cameras_;
    std::vector<FollowCamera*> followCameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<TextMesh*> texts_;
    std::vector<Highlight*> highlights_;
    std::vector<Sky*> skies_;
    std::vector<Particles*> particles_;
};

}  // namespace eng

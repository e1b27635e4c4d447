#pragma once
// What one frame draws, after culling: the seam between the scene and a renderer. The render
// system builds it from the scene's components; a renderer (OpenGL in the window and for
// screenshots, nothing at all headless) draws it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace eng {

enum class LightType { Directional = 0, Point = 1 };
enum class CameraClear { Sky = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct SkyColors {
    Vec4 top{0.33f, 0.56f, 0.86f, 1.f};
    Vec4 horizon{0.74f, 0.85f, 0.95f, 1.f};
    Vec4 ground{0.42f, 0.40f, 0.38f, 1.f};
};
SkyColors Lerp(const SkyColors& a, const SkyColors& b, float t);

// One primitive to draw.
struct DrawItem {
    PrimitiveShape shape = PrimitiveShape::Box;
    Mat4 model{1.f};
    Vec4 color{1.f};
    std::string texture;  // empty: none
    Vec2 textureOffset{0.f};
    Vec2 textureTiling{1.f};
    bool unlit = false;
    int highlight = -1;  // index into RenderView::highlights, or -1
    std::uint64_t objectId = 0;
    // The point lights that reach it, as indices into RenderView::lights, nearest first; -1 ends
    // the list. Suns light everything. kViewLights: the view's first kMaxObjectLights point
    // lights (items made by hand).
    static constexpr int kMaxObjectLights = 4;
    static constexpr std::int8_t kViewLights = -2;
    std::array<std::int8_t, kMaxObjectLights> lights{kViewLights, -1, -1, -1};
};

// An outline around a highlighted object's silhouette: a band of `color` next to it and, outside
// that, a dark rim, so the outline reads on any ground, the yellow drop pad too. It is drawn only
// where the object is not and where nothing stands in front of it.
struct HighlightStyle {
    Vec4 color{1.f, 0.85f, 0.2f, 1.f};
    float width = 0.03f;  // world units around the silhouette, the rim included
    Vec4 rimColor{0.12f, 0.08f, 0.02f, 1.f};
    float rimShare = 0.4f;  // the outer part of the width drawn in rimColor; 0: no rim
};

struct TextItem {
    Mat4 model{1.f};  // the text's plane is local XY, read from -Z
    std::string text;
    Vec4 color{1.f};
    float characterSize = 0.1f;  // height of one line in world units
    TextAlignment alignment = TextAlignment::Center;
};

struct LightItem {
    LightType type = LightType::Directional;
    Vec3 color{1.f};
    float intensity = 1.f;
    Vec3 position{0.f};
    Vec3 direction{0.f, -1.f, 0.f};  // the way the light travels (directional)
    float range = 10.f;
    float shadowStrength = 1.f;  // kept for a renderer that draws shadows; none does yet
};

// What one camera sees.
struct RenderView {
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 cameraPosition{0.f};
    CameraClear clear = CameraClear::Sky;
    Vec4 clearColor{0.f, 0.f, 0.f, 1.f};
    SkyColors sky;
    // The sky's second set and how far each pixel is mixed towards it (0: sky alone).
    SkyColors skySecond;
    float skyBlend = 0.f;
    Vec3 ambient{0.35f};
    std::vector<LightItem> lights;  // directional first, then the nearest point lights
    std::vector<DrawItem> items;
    std::vector<TextItem> texts;
    std::vector<HighlightStyle> highlights;
};

struct RenderFrame {
    int width = 1280;
    int height = 720;
    int qualityLevel = 2;
    int roundSegments = 24;  // divisions around round primitives
    std::vector<RenderView> views;  // drawn in order, back to front (camera depth)
};

// Draws frames. The window's and the off-screen renderers implement it.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Draw(const RenderFrame& frame) = 0;
};

}  // namespace eng

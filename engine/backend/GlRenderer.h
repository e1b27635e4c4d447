#pragma once
// The OpenGL 3.3 core renderer: draws the render system's frames into the framebuffer bound when
// Draw is called (the window's, or the off-screen capture's). Lambert shading with the frame's
// suns and nearest point lights over an ambient term, a gradient sky, instanced primitives,
// stencil silhouettes for highlights, and 3D text from the shared font atlas (each distinct text
// drawn once into a picture, then one quad wherever it shows).
// Needs a current GL 3.3 core context for its whole life.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/TextureFile.h"
#include "engine/render/RenderFrame.h"

namespace eng::gl {

class FontAtlas;
class TextImages;

// Compiles and links a vertex and a fragment shader; a fault is logged with the compiler's words.
unsigned LinkProgram(const char* vertexShader, const char* fragmentShader);

class GlRenderer : public Renderer {
public:
    // textures: the context's shared pictures, where materials' textures are looked up.
    GlRenderer(const FontAtlas& font, TextureFolder& textures);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(const RenderFrame& frame) override;
    // The framebuffer Draw renders into (0: the window's).
    void SetTargetFramebuffer(unsigned fbo) { targetFbo_ = fbo; }

private:
    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    void BuildMeshes(int segments);
    void FreeMeshes();
    void DrawView(const RenderView& view, int width, int height);
    void DrawSky(const RenderView& view);
    // Items no point light reaches take the cheaper shaders; runs keep the items' order.
    void DrawItems(const RenderView& view, const std::vector<const DrawItem*>& items, bool outline);
    void DrawTexts(const RenderView& view);
    unsigned TextureFor(const std::string& name);

    const FontAtlas& font_;
    unsigned targetFbo_ = 0;
    std::array<unsigned, 2> meshPrograms_{};  // without and with point lights
    unsigned skyProgram_ = 0, textProgram_ = 0;
    std::array<MeshBuffers, kPrimitiveShapeCount> meshes_{};
    int segments_ = -1;
    unsigned instanceVbo_ = 0;
    unsigned skyVao_ = 0;
    unsigned textVao_ = 0, textVbo_ = 0, fontTexture_ = 0;
    unsigned whiteTexture_ = 0;
    TextureFolder& textures_;
    std::unique_ptr<TextImages> textImages_;
    std::vector<float> scratch_;
};

}  // namespace eng::gl

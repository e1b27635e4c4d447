#pragma once
// The OpenGL 3.3 core renderer: draws the render system's frames into the framebuffer bound when
// Draw is called (the window's, or the off-screen capture's). Lambert shading with the frame's
// suns and nearest point lights over an ambient term, a gradient sky, batched primitives,
// stencil silhouettes for highlights, and 3D text from the shared font atlas (each distinct text
// drawn once into a picture, then one quad wherever it shows).
//
// Batching: every object's data (model matrix, colour, texture transform, flags, light indices)
// goes into one buffer texture per view, uploaded once; the objects sharing a primitive, texture
// and shader build are one draw of a mesh buffer holding that primitive many times over, each copy
// knowing its index: one upload and one call per batch, and no per-object GL call. A software
// rasteriser runs an instanced draw one instance at a time; a draw of many copies is one run.
// Needs a current GL 3.3 core context for its whole life.
#include <array>
#include <initializer_list>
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

// Makes vao a new vertex array over the new buffer vbo of interleaved floats: attribute i takes
// sizes[i] floats, in that order. Leaves no vertex array bound.
void FloatVertexArray(unsigned& vao, unsigned& vbo, std::initializer_list<int> sizes);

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
    // Draw calls the last frame made (meshes, sky and texts).
    int lastDrawCalls() const { return drawCalls_; }

private:
    // One primitive's triangles, repeated `copies` times in one buffer; each vertex carries the
    // number of its copy.
    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;  // of one copy
        int copies = 0;
    };
    // A run of objects drawn as one: instances [first, first + count) of the view's buffer.
    struct Batch {
        PrimitiveShape shape = PrimitiveShape::Box;
        unsigned texture = 0;  // 0: none
        int variant = 0;       // the shader build: kPointLit | kTextured | kTwoSided
        int first = 0, count = 0;
    };
    void BuildMeshes(int segments);
    void FreeMeshes();
    // Makes room for at least `copies` copies of a primitive (up to its ceiling); the copies held.
    int ReserveCopies(PrimitiveShape shape, int copies);
    void DrawView(const RenderView& view, int width, int height);
    void DrawSky(const RenderView& view);
    // Appends the items' instance data and their batches. Items keep their order within a batch;
    // grouped: the items were sorted by state, and batches of different state may be drawn in any
    // order (nearest first). Otherwise a change of state ends a batch and the order holds.
    // Which shell of the outline a batch is: none (the items themselves), the rim (grown by the
    // whole width, in the rim colour) or the band (grown by the width less the rim's share).
    enum class Shell { None, Rim, Band };
    void AddBatches(const RenderView& view, const std::vector<const DrawItem*>& items, Shell shell, bool grouped,
                    std::vector<Batch>& out);
    void SetViewUniforms(const RenderView& view);
    void DrawBatches(const std::vector<Batch>& batches, bool outline);
    void DrawTexts(const RenderView& view);
    unsigned TextureFor(const std::string& name);

    const FontAtlas& font_;
    unsigned targetFbo_ = 0;
    // The mesh shader's builds, by variant: with point lights, with a texture, two-sided.
    static constexpr int kPointLit = 1, kTextured = 2, kTwoSided = 4, kMeshVariants = 8;
    std::array<unsigned, kMeshVariants> meshPrograms_{};
    unsigned skyProgram_ = 0, textProgram_ = 0;
    std::array<MeshBuffers, kPrimitiveShapeCount> meshes_{};
    int segments_ = -1;
    unsigned instanceBuffer_ = 0, instanceTexture_ = 0;  // the view's instance data, as a buffer texture
    std::vector<float> instances_;
    int drawCalls_ = 0;
    int sinceFlush_ = 0;  // objects drawn since the last hand-over
    unsigned skyVao_ = 0;
    unsigned textVao_ = 0, textVbo_ = 0, fontTexture_ = 0;
    unsigned whiteTexture_ = 0;
    TextureFolder& textures_;
    std::unique_ptr<TextImages> textImages_;
    std::vector<float> scratch_;
};

}  // namespace eng::gl

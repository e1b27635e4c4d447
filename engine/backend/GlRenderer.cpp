#include "engine/backend/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>

#include <algorithm>
#include <unordered_map>

#include "engine/backend/FontAtlas.h"
#include "engine/backend/PrimitiveGeometry.h"
#include "engine/backend/TextImages.h"
#include "engine/core/Log.h"

namespace eng::gl {
namespace {

constexpr int kMaxLights = 8;
constexpr int kMaxSuns = 4;  // the pixel shader's fixed loop
constexpr int kInstanceFloats = 32;  // mat4 model, vec4 colour, vec4 texture transform, vec4 flags, vec4 lights
// How many copies of a primitive one mesh buffer may hold: a run longer than that takes more
// draws. Bounded in vertices, so a round primitive of many vertices keeps a small buffer.
constexpr int kMaxCopies = 8192;
constexpr int kMaxCopyVertices = 1 << 19;
constexpr int kMinCopies = 64;
// A software rasteriser shades and bins every triangle on this thread and fills pixels on its
// own threads only once a scene is handed over: handing the opaque geometry over in parts lets
// those threads fill the first part while this one bins the next.
constexpr int kFlushEvery = 1024;

// Lighting is split for a software rasteriser's sake: everything that is the same across an
// object (which point lights reach it, their colour and range) is looked up once per vertex
// and handed on flat, so the per-pixel loops have fixed bounds and index nothing. The ambient
// and sun light is worked out per vertex: on a flat face (most of what is drawn) it is the same
// at every pixel, and on round shapes it changes smoothly. Point lights fall off with distance
// and stay per pixel.
// Eight builds of the mesh shaders: with or without the point lights (objects no point light
// reaches, most of an outdoor scene, carry and loop over nothing of them), with or without a
// texture (a plain colour samples nothing), and two-sided or not (a quad seen from behind is lit
// on that side).
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in int aCopy;  // which copy of the primitive in its mesh buffer
// Eight texels an object: model matrix (four columns), colour, texture transform, flags, and the
// indices of the lights that reach it (-1 ends).
uniform samplerBuffer uInstances;
uniform int uFirst;  // the batch's first object
uniform mat4 uViewProj;
uniform vec3 uAmbient;
uniform vec3 uSunDir[4];    // towards the sun, unit length
uniform vec3 uSunColor[4];  // colour x intensity; black past the last sun
uniform int uFlat;          // 1: colour only (outlines)
out vec3 vLight;            // ambient and suns, on the side the normal points to
#if TWO_SIDED
out vec3 vLightBehind;      // on the other side
#endif
#if TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
#if POINT_LIGHTS
out vec3 vNormal;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w: 0 sun, 1 point
uniform vec4 uLightColor[8];  // rgb colour x intensity, w range
out vec3 vWorld;
flat out vec4 vPointPos[4];    // xyz position, w 1 / range
flat out vec3 vPointColor[4];  // black where no light reaches
#endif
void main() {
    int at = (uFirst + aCopy) * 8;
    mat4 iModel = mat4(texelFetch(uInstances, at), texelFetch(uInstances, at + 1),
                       texelFetch(uInstances, at + 2), texelFetch(uInstances, at + 3));
    vec4 iColor = texelFetch(uInstances, at + 4);
    vec4 iFlags = texelFetch(uInstances, at + 6);
    vec4 w = iModel * vec4(aPos, 1.0);
    // The normal matrix (inverse transpose) as the cofactor matrix over the determinant's sign:
    // the same direction for a fraction of an inverse's cost per vertex.
    mat3 m = mat3(iModel);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 normal = cof * aNormal * sign(dot(m[0], cof[0]));
    vec3 n = normalize(normal);
    vLight = uAmbient;
#if TWO_SIDED
    vLightBehind = uAmbient;
#endif
    for (int i = 0; i < 4; ++i) {
        float facing = dot(n, uSunDir[i]);
        vLight += uSunColor[i] * max(facing, 0.0);
#if TWO_SIDED
        vLightBehind += uSunColor[i] * max(-facing, 0.0);
#endif
    }
    // Unlit objects and outlines show their colour as it is: a light of exactly one, and no
    // point light below.
    bool unlit = uFlat == 1 || iFlags.x > 0.5;
    if (unlit) vLight = vec3(1.0);
#if TWO_SIDED
    if (unlit) vLightBehind = vec3(1.0);
#endif
#if POINT_LIGHTS
    vNormal = normal;
#endif
#if TEXTURED
    vec4 iTexST = texelFetch(uInstances, at + 5);
    vUv = aUv * iTexST.xy + iTexST.zw;
#endif
    vColor = iColor;
#if POINT_LIGHTS
    vWorld = w.xyz;
    vec4 iLights = texelFetch(uInstances, at + 7);
    bool more = !unlit;
    for (int k = 0; k < 4; ++k) {
        int i = int(iLights[k]);
        more = more && i >= 0 && i < uLightCount;
        int j = clamp(i, 0, 7);
        vPointPos[k] = more ? vec4(uLightPos[j].xyz, 1.0 / uLightColor[j].w) : vec4(0.0, 0.0, 0.0, 1.0);
        vPointColor[k] = more ? uLightColor[j].rgb : vec3(0.0);
    }
#endif
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(
in vec3 vLight;
#if TWO_SIDED
in vec3 vLightBehind;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
flat in vec4 vColor;
#if POINT_LIGHTS
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vPointPos[4];
flat in vec3 vPointColor[4];
#endif
out vec4 outColor;
void main() {
    vec4 base = vColor;
#if TEXTURED
    vec4 texel = texture(uTex, vUv);
    // A picture's clear texels are cut out (a speech bubble, a label's rounded corners), so
    // they leave what stands behind, drawn or not yet drawn, instead of painting it black.
    if (texel.a < 0.5) discard;
    base *= texel;
#endif
#if TWO_SIDED
    vec3 light = gl_FrontFacing ? vLight : vLightBehind;
#else
    vec3 light = vLight;
#endif
#if POINT_LIGHTS
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    for (int k = 0; k < 4; ++k) {
        vec3 L = vPointPos[k].xyz - vWorld;
        float d = length(L);
        float att = clamp(1.0 - d * vPointPos[k].w, 0.0, 1.0);
        light += vPointColor[k] * (att * att * max(dot(n, L / max(d, 1e-4)), 0.0));
    }
#endif
    outColor = vec4(base.rgb * light, base.a);
}
)";

// The sky: each pixel mixes the gradients of its two sets by the blend; each pixel's point on the far plane, unprojected. That point in homogeneous form is
// linear across the screen, so it is unprojected at the three corners and interpolated, and a
// pixel only divides; one power per pixel, above or below the horizon.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec4 vFar;
uniform vec3 uEye;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform vec4 uTop2;
uniform vec4 uHorizon2;
uniform vec4 uGround2;
uniform float uBlend;
out vec4 outColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uEye);
    bool up = dir.y >= 0.0;
    float k = pow(abs(dir.y), up ? 0.6 : 0.35);
    vec4 first = mix(uHorizon, up ? uTop : uGround, k);
    vec4 second = mix(uHorizon2, up ? uTop2 : uGround2, k);
    outColor = vec4(mix(first, second, uBlend).rgb, 1.0);
}
)";

const char* kTextVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kTextFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
    float a = texture(uTex, vUv).r * vColor.a;  // the text's picture holds its coverage
    if (a < 0.02) discard;
    outColor = vec4(vColor.rgb, a);
}
)";

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        GM_ERROR("renderer: shader does not compile: ", log);
    }
    return s;
}

GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Whether any point light may reach an item (it lists one, or takes the view's).
bool PointLit(const DrawItem& d) { return d.lights[0] >= 0 || d.lights[0] == DrawItem::kViewLights; }

// The model matrix grown by width world units around a unit primitive, for its silhouette.
Mat4 Grown(const Mat4& model, PrimitiveShape shape, float width) {
    Vec3 s{1.f};
    for (int i = 0; i < 3; ++i) {
        float len = glm::length(Vec3(model[i]));
        if (shape == PrimitiveShape::Capsule && i == 1) len *= 2.f;
        s[i] = len > 1e-5f ? 1.f + 2.f * width / len : 1.f;
    }
    if (shape == PrimitiveShape::Quad) s.z = 1.f;
    return model * glm::scale(Mat4(1.f), s);
}

}  // namespace

unsigned LinkProgram(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        GM_ERROR("renderer: shader program does not link: ", log);
    }
    return p;
}

void FloatVertexArray(unsigned& vao, unsigned& vbo, std::initializer_list<int> sizes) {
    int total = 0;
    for (int n : sizes) total += n;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = total * static_cast<GLsizei>(sizeof(float));
    GLuint index = 0;
    std::size_t offset = 0;
    for (int n : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<std::size_t>(n) * sizeof(float);
    }
    glBindVertexArray(0);
}

GlRenderer::GlRenderer(const FontAtlas& font, TextureFolder& textures)
    : font_(font), textures_(textures) {
    for (int v = 0; v < kMeshVariants; ++v) {
        const std::string head = std::string("#version 330 core\n#define POINT_LIGHTS ") + ((v & kPointLit) ? "1" : "0") +
                                 "\n#define TEXTURED " + ((v & kTextured) ? "1" : "0") +
                                 "\n#define TWO_SIDED " + ((v & kTwoSided) ? "1" : "0") + "\n";
        meshPrograms_[static_cast<std::size_t>(v)] = LinkProgram((head + kMeshVs).c_str(), (head + kMeshFs).c_str());
    }
    skyProgram_ = LinkProgram(kSkyVs, kSkyFs);
    textProgram_ = LinkProgram(kTextVs, kTextFs);
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
    glBufferData(GL_TEXTURE_BUFFER, kInstanceFloats * sizeof(float), nullptr, GL_STREAM_DRAW);
    glGenTextures(1, &instanceTexture_);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, instanceBuffer_);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glGenVertexArrays(1, &skyVao_);

    // The font atlas, uploaded for the 3D text.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    font_.atlas()->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    FloatVertexArray(textVao_, textVbo_, {3, 2, 4});
    textImages_ = std::make_unique<TextImages>(font_, fontTexture_);
}

GlRenderer::~GlRenderer() {
    textImages_.reset();
    FreeMeshes();
    glDeleteTextures(1, &instanceTexture_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &textVao_);
    glDeleteBuffers(1, &textVbo_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &whiteTexture_);
    for (unsigned p : meshPrograms_) glDeleteProgram(p);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(textProgram_);
}

void GlRenderer::FreeMeshes() {
    for (MeshBuffers& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
        m = MeshBuffers{};
    }
}

void GlRenderer::BuildMeshes(int segments) {
    FreeMeshes();  // each primitive's buffer is filled when a batch first needs it
    segments_ = segments;
}

int GlRenderer::ReserveCopies(PrimitiveShape shape, int copies) {
    MeshBuffers& m = meshes_[static_cast<std::size_t>(shape)];
    if (m.copies >= copies) return m.copies;
    const Geometry g = BuildPrimitive(shape, segments_);
    const int vertexCount = static_cast<int>(g.vertices.size());
    const int ceiling = std::clamp(kMaxCopyVertices / std::max(vertexCount, 1), 1, kMaxCopies);
    if (m.copies >= ceiling) return m.copies;
    int want = std::max(m.copies, kMinCopies);
    while (want < copies) want *= 2;
    want = std::min(want, ceiling);

    struct CopyVertex {
        Vertex v;
        std::int32_t copy;
    };
    std::vector<CopyVertex> vertices;
    vertices.reserve(static_cast<std::size_t>(want) * g.vertices.size());
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(want) * g.indices.size());
    for (int c = 0; c < want; ++c) {
        for (const Vertex& v : g.vertices) vertices.push_back({v, c});
        const auto offset = static_cast<std::uint32_t>(c * vertexCount);
        for (std::uint32_t i : g.indices) indices.push_back(i + offset);
    }
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopyVertex)), vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(CopyVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CopyVertex, v) + offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CopyVertex, v) + offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CopyVertex, v) + offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 1, GL_INT, stride, reinterpret_cast<void*>(offsetof(CopyVertex, copy)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(g.indices.size());
    m.copies = want;
    return want;
}

unsigned GlRenderer::TextureFor(const std::string& name) { return textures_.Get(name); }

void GlRenderer::Draw(const RenderFrame& frame) {
    drawCalls_ = 0;
    sinceFlush_ = 0;
    const int segs = std::clamp(frame.roundSegments, 6, 64);
    if (segs != segments_) BuildMeshes(segs);
    // New texts are drawn into their pictures first: that draws into framebuffers of its own.
    for (const RenderView& v : frame.views)
        for (const TextItem& t : v.texts) textImages_->Get(t.text, t.alignment);
    textImages_->EndFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (frame.views.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    for (const RenderView& v : frame.views) DrawView(v, frame.width, frame.height);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GlRenderer::DrawView(const RenderView& view, int, int) {
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    switch (view.clear) {
        case CameraClear::Sky:  // drawn after the opaque items, where they left the far plane
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClear::SolidColor:
            glClearColor(view.clearColor.x, view.clearColor.y, view.clearColor.z, view.clearColor.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }

    // Opaque items first, highlighted ones after them (they mark the stencil), then see-through ones.
    std::vector<const DrawItem*> plain, marked, blended;
    for (const DrawItem& d : view.items) {
        if (d.color.w < 0.999f) blended.push_back(&d);
        else if (d.highlight >= 0) marked.push_back(&d);
        else plain.push_back(&d);
    }
    // Opaque items grouped by shader build, mesh and texture (one draw each), front to back within
    // a group so the depth test spares the shading of what lies behind; see-through ones back to
    // front. Each item's distance is taken once.
    const Vec3 eye = view.cameraPosition;
    auto sortByState = [&](std::vector<const DrawItem*>& items) {
        struct Key {
            int variant, shape;
            const std::string* texture;
            float distance;
            const DrawItem* item;
        };
        std::vector<Key> keys;
        keys.reserve(items.size());
        for (const DrawItem* d : items)
            keys.push_back({PointLit(*d) ? 1 : 0, static_cast<int>(d->shape), &d->texture,
                            glm::distance(Vec3(d->model[3]), eye), d});
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.variant != b.variant) return a.variant < b.variant;
            if (a.shape != b.shape) return a.shape < b.shape;
            if (*a.texture != *b.texture) return *a.texture < *b.texture;
            return a.distance < b.distance;
        });
        for (std::size_t n = 0; n < keys.size(); ++n) items[n] = keys[n].item;
    };
    sortByState(plain);
    sortByState(marked);
    if (!blended.empty()) {
        std::vector<std::pair<float, const DrawItem*>> far;
        far.reserve(blended.size());
        for (const DrawItem* d : blended) far.emplace_back(glm::distance(Vec3(d->model[3]), eye), d);
        std::stable_sort(far.begin(), far.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t n = 0; n < far.size(); ++n) blended[n] = far[n].second;
    }

    // Every object's data in one upload; then the passes draw their batches.
    instances_.clear();
    std::vector<Batch> plainBatches, markedBatches, rimBatches, bandBatches, blendedBatches;
    AddBatches(view, plain, Shell::None, true, plainBatches);
    AddBatches(view, marked, Shell::None, true, markedBatches);
    AddBatches(view, marked, Shell::Rim, false, rimBatches);
    AddBatches(view, marked, Shell::Band, false, bandBatches);
    AddBatches(view, blended, Shell::None, false, blendedBatches);
    if (!instances_.empty()) {
        glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
    }
    SetViewUniforms(view);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our world is left-handed; the view flips it
    glDisable(GL_BLEND);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(0x00);
    DrawBatches(plainBatches, false);
    glStencilMask(0xFF);
    DrawBatches(markedBatches, false);
    glStencilMask(0x00);
    if (view.clear == CameraClear::Sky) {
        glDisable(GL_STENCIL_TEST);
        DrawSky(view);
        glEnable(GL_STENCIL_TEST);
    }

    if (!bandBatches.empty()) {
        // Silhouettes: each highlighted primitive grown a little, drawn where the object itself
        // is not (the stencil) and where nothing nearer stands (the depth test), so a customer in
        // front of the counter or the items on a rail keep their pixels. The shells write no
        // depth: the band, drawn after the rim, covers the rim's inner part.
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        DrawBatches(rimBatches, true);
        DrawBatches(bandBatches, true);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }
    glDisable(GL_STENCIL_TEST);

    if (!blendedBatches.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawBatches(blendedBatches, false);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawTexts(view);
}

// The sky on the far plane, only where nothing was drawn: the depth test keeps the pixels
// the scene covered, and the sky writes no depth.
void GlRenderer::DrawSky(const RenderView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    const Mat4 inv = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(U(skyProgram_, "uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(U(skyProgram_, "uEye"), 1, &view.cameraPosition[0]);
    glUniform4fv(U(skyProgram_, "uTop"), 1, &view.sky.top[0]);
    glUniform4fv(U(skyProgram_, "uHorizon"), 1, &view.sky.horizon[0]);
    glUniform4fv(U(skyProgram_, "uGround"), 1, &view.sky.ground[0]);
    glUniform4fv(U(skyProgram_, "uTop2"), 1, &view.skySecond.top[0]);
    glUniform4fv(U(skyProgram_, "uHorizon2"), 1, &view.skySecond.horizon[0]);
    glUniform4fv(U(skyProgram_, "uGround2"), 1, &view.skySecond.ground[0]);
    glUniform1f(U(skyProgram_, "uBlend"), view.skyBlend);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::AddBatches(const RenderView& view, const std::vector<const DrawItem*>& items, Shell shell,
                            bool grouped, std::vector<Batch>& out) {
    if (items.empty()) return;
    const bool outline = shell != Shell::None;
    int lightCount = 0, firstPoint = -1;  // the view's lights list its suns first
    for (const LightItem& l : view.lights) {
        if (lightCount == kMaxLights) break;
        if (firstPoint < 0 && l.type == LightType::Point) firstPoint = lightCount;
        ++lightCount;
    }
    if (firstPoint < 0) firstPoint = lightCount;
    // Which build of the shaders an item takes: outlines are flat colour.
    auto variantOf = [&](const DrawItem& d, unsigned tex) {
        return outline ? 0
                       : (PointLit(d) ? kPointLit : 0) | (tex ? kTextured : 0) |
                             (d.shape == PrimitiveShape::Quad ? kTwoSided : 0);
    };
    const std::string* lastName = nullptr;
    unsigned lastTexture = 0;
    auto textureOf = [&](const DrawItem& d) -> unsigned {
        if (outline || d.texture.empty()) return 0;
        if (!lastName || *lastName != d.texture) {
            lastName = &d.texture;
            lastTexture = TextureFor(d.texture);
        }
        return lastTexture;
    };

    const std::size_t firstBatch = out.size();
    for (const DrawItem* p : items) {
        const DrawItem& d = *p;
        const HighlightStyle* hs =
            outline ? &view.highlights[static_cast<std::size_t>(d.highlight)] : nullptr;
        if (shell == Shell::Rim && hs->rimShare <= 0.f) continue;
        const unsigned tex = textureOf(d);
        const int variant = variantOf(d, tex);
        if (out.size() == firstBatch || out.back().shape != d.shape || out.back().texture != tex ||
            out.back().variant != variant) {
            Batch b;
            b.shape = d.shape;
            b.texture = tex;
            b.variant = variant;
            b.first = static_cast<int>(instances_.size() / kInstanceFloats);
            out.push_back(b);
        }
        ++out.back().count;
        const std::size_t at = instances_.size();
        instances_.resize(at + kInstanceFloats);
        float* f = instances_.data() + at;
        Vec4 color = d.color;
        Mat4 model = d.model;
        if (shell == Shell::Rim) {
            model = Grown(d.model, d.shape, hs->width);
            color = hs->rimColor;
        } else if (shell == Shell::Band) {
            model = Grown(d.model, d.shape, hs->width * (1.f - std::clamp(hs->rimShare, 0.f, 1.f)));
            color = hs->color;
        }
        std::copy_n(&model[0][0], 16, f);
        f[16] = color.x, f[17] = color.y, f[18] = color.z, f[19] = color.w;
        f[20] = d.textureTiling.x, f[21] = d.textureTiling.y, f[22] = d.textureOffset.x, f[23] = d.textureOffset.y;
        f[24] = d.unlit ? 1.f : 0.f, f[25] = tex ? 1.f : 0.f, f[26] = 0.f, f[27] = 0.f;
        for (int k = 0; k < DrawItem::kMaxObjectLights; ++k) {
            const int index = d.lights[0] == DrawItem::kViewLights ? firstPoint + k : d.lights[static_cast<std::size_t>(k)];
            f[28 + k] = static_cast<float>(index < lightCount ? index : -1);
        }
    }
    // Sorted groups are drawn nearest first: each begins with its nearest item.
    if (grouped && out.size() - firstBatch > 1) {
        const Vec3 eye = view.cameraPosition;
        auto nearest = [&](const Batch& b) {
            const float* f = instances_.data() + static_cast<std::size_t>(b.first) * kInstanceFloats;
            return glm::distance(Vec3(f[12], f[13], f[14]), eye);
        };
        std::vector<std::pair<float, Batch>> order;
        order.reserve(out.size() - firstBatch);
        for (std::size_t b = firstBatch; b < out.size(); ++b) order.emplace_back(nearest(out[b]), out[b]);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t b = 0; b < order.size(); ++b) out[firstBatch + b] = order[b].second;
    }
}

void GlRenderer::SetViewUniforms(const RenderView& view) {
    const Mat4 vp = view.projection * view.view;
    Vec4 pos[kMaxLights], col[kMaxLights];
    Vec3 dir[kMaxLights];
    int n = 0;
    for (const LightItem& l : view.lights) {
        if (n == kMaxLights) break;
        pos[n] = Vec4(l.position, l.type == LightType::Point ? 1.f : 0.f);
        col[n] = Vec4(l.color * l.intensity, l.range);
        dir[n] = l.direction;
        ++n;
    }
    int firstPoint = 0;  // the view's lights list its suns first
    while (firstPoint < n && pos[firstPoint].w < 0.5f) ++firstPoint;
    // The suns (they come first), as the pixel shader wants them.
    Vec3 sunDir[kMaxSuns]{}, sunColor[kMaxSuns]{};
    for (int k = 0; k < kMaxSuns && k < firstPoint; ++k) {
        const float len = glm::length(dir[k]);
        sunDir[k] = len > 1e-6f ? -dir[k] / len : Vec3(0.f);
        sunColor[k] = Vec3(col[k]);
    }
    for (unsigned program : meshPrograms_) {
        glUseProgram(program);
        glUniformMatrix4fv(U(program, "uViewProj"), 1, GL_FALSE, &vp[0][0]);
        glUniform3fv(U(program, "uAmbient"), 1, &view.ambient[0]);
        glUniform1i(U(program, "uTex"), 0);
        glUniform1i(U(program, "uInstances"), 1);
        glUniform1i(U(program, "uLightCount"), n);
        if (n) {
            glUniform4fv(U(program, "uLightPos"), n, &pos[0][0]);
            glUniform4fv(U(program, "uLightColor"), n, &col[0][0]);
        }
        glUniform3fv(U(program, "uSunDir"), kMaxSuns, &sunDir[0][0]);
        glUniform3fv(U(program, "uSunColor"), kMaxSuns, &sunColor[0][0]);
    }
}

void GlRenderer::DrawBatches(const std::vector<Batch>& batches, bool outline) {
    if (batches.empty()) return;
    for (unsigned program : meshPrograms_) {
        glUseProgram(program);
        glUniform1i(U(program, "uFlat"), outline ? 1 : 0);
    }
    std::array<GLint, kMeshVariants> firstAt{};
    for (std::size_t v = 0; v < meshPrograms_.size(); ++v) firstAt[v] = U(meshPrograms_[v], "uFirst");
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
    glActiveTexture(GL_TEXTURE0);
    unsigned current = 0, bound = 0;
    for (const Batch& b : batches) {
        const auto variant = static_cast<std::size_t>(b.variant);
        if (meshPrograms_[variant] != current) glUseProgram(current = meshPrograms_[variant]);
        const unsigned tex = b.texture ? b.texture : whiteTexture_;
        if (tex != bound) glBindTexture(GL_TEXTURE_2D, bound = tex);
        const bool twoSided = b.shape == PrimitiveShape::Quad;
        if (twoSided && !outline) glDisable(GL_CULL_FACE);
        const int room = ReserveCopies(b.shape, b.count);
        const MeshBuffers& m = meshes_[static_cast<std::size_t>(b.shape)];
        glBindVertexArray(m.vao);
        for (int done = 0; done < b.count;) {
            const int n = std::min({room, b.count - done, kFlushEvery - sinceFlush_});
            glUniform1i(firstAt[variant], b.first + done);
            glDrawElements(GL_TRIANGLES, n * m.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
            done += n;
            sinceFlush_ += n;
            if (sinceFlush_ >= kFlushEvery) {
                glFlush();
                sinceFlush_ = 0;
            }
        }
        if (twoSided && !outline) glEnable(GL_CULL_FACE);
    }
}

void GlRenderer::DrawTexts(const RenderView& view) {
    if (view.texts.empty()) return;
    const float px = font_.font()->FontSize;
    // One quad per text with its picture; texts sharing a picture are drawn together, in the
    // order the first of them came.
    struct Run {
        unsigned texture;
        std::vector<float> vertices;
    };
    std::vector<Run> runs;
    std::unordered_map<unsigned, std::size_t> runOf;
    for (const TextItem& t : view.texts) {
        const TextImages::Image* img = textImages_->Find(t.text, t.alignment);
        if (!img || !img->texture) continue;
        auto [it, fresh] = runOf.try_emplace(img->texture, runs.size());
        if (fresh) runs.push_back(Run{img->texture, {}});
        std::vector<float>& out = runs[it->second].vertices;
        const float scale = t.characterSize / px;
        // Font pixels grow downwards; the text's plane has y up.
        const float x0 = img->x0 * scale, x1 = img->x1 * scale, y0 = -img->y0 * scale, y1 = -img->y1 * scale;
        const Vec3 c00 = Vec3(t.model * Vec4(x0, y0, 0, 1)), c10 = Vec3(t.model * Vec4(x1, y0, 0, 1));
        const Vec3 c11 = Vec3(t.model * Vec4(x1, y1, 0, 1)), c01 = Vec3(t.model * Vec4(x0, y1, 0, 1));
        auto vert = [&](const Vec3& v, float u, float w) {
            out.insert(out.end(), {v.x, v.y, v.z, u, w, t.color.x, t.color.y, t.color.z, t.color.w});
        };
        vert(c00, 0, 0);
        vert(c10, 1, 0);
        vert(c11, 1, 1);
        vert(c00, 0, 0);
        vert(c11, 1, 1);
        vert(c01, 0, 1);
    }
    if (runs.empty()) return;
    scratch_.clear();
    for (const Run& r : runs) scratch_.insert(scratch_.end(), r.vertices.begin(), r.vertices.end());
    glUseProgram(textProgram_);
    const Mat4 vp = view.projection * view.view;
    glUniformMatrix4fv(U(textProgram_, "uViewProj"), 1, GL_FALSE, &vp[0][0]);
    glUniform1i(U(textProgram_, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -4.f);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    GLint first = 0;
    for (const Run& r : runs) {
        const auto count = static_cast<GLsizei>(r.vertices.size() / 9);
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, first, count);
        ++drawCalls_;
        first += count;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace eng::gl

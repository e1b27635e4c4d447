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
constexpr int kInstanceVec4s = kInstanceFloats / 4;

// Lighting is split for a software rasteriser's sake: everything that is the same across an
// object (which point lights reach it, their colour and range) is looked up once per vertex
// and handed on flat, so the per-pixel loops have fixed bounds and index nothing.
// Two builds of the mesh shaders: with the point lights, and for objects no point light reaches
// (most of an outdoor scene), which carry and loop over nothing of them.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iTexST;
layout(location = 9) in vec4 iFlags;
layout(location = 10) in vec4 iLights;  // indices of the lights that reach it; -1 ends
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vFlags;
#if POINT_LIGHTS
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w: 0 sun, 1 point
uniform vec4 uLightColor[8];  // rgb colour x intensity, w range
out vec3 vWorld;
flat out vec4 vPointPos[4];    // xyz position, w 1 / range
flat out vec3 vPointColor[4];  // black where no light reaches
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    // The normal matrix (inverse transpose) as the cofactor matrix over the determinant's sign:
    // the same direction for a fraction of an inverse's cost per vertex.
    mat3 m = mat3(iModel);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cof * aNormal * sign(dot(m[0], cof[0]));
    vUv = aUv * iTexST.xy + iTexST.zw;
    vColor = iColor;
    vFlags = iFlags;
#if POINT_LIGHTS
    vWorld = w.xyz;
    bool more = true;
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
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vFlags;
#if POINT_LIGHTS
in vec3 vWorld;
flat in vec4 vPointPos[4];
flat in vec3 vPointColor[4];
#endif
uniform vec3 uAmbient;
uniform vec3 uSunDir[4];    // towards the sun, unit length
uniform vec3 uSunColor[4];  // colour x intensity; black past the last sun
uniform sampler2D uTex;
uniform int uFlat;          // 1: colour only (outlines)
out vec4 outColor;
void main() {
    vec4 base = vColor;
    if (vFlags.y > 0.5) base *= texture(uTex, vUv);
    if (uFlat == 1 || vFlags.x > 0.5) { outColor = base; return; }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < 4; ++i) light += uSunColor[i] * max(dot(n, uSunDir[i]), 0.0);
#if POINT_LIGHTS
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

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uGround;
out vec4 outColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec4 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.35));
    outColor = vec4(c.rgb, 1.0);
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

void PushMat(std::vector<float>& out, const Mat4& m) {
    const float* p = &m[0][0];
    out.insert(out.end(), p, p + 16);
}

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

GlRenderer::GlRenderer(const FontAtlas& font, TextureFolder& textures)
    : font_(font), textures_(textures) {
    for (int v = 0; v < 2; ++v) {
        const std::string head = std::string("#version 330 core\n#define POINT_LIGHTS ") + (v ? "1" : "0") + "\n";
        meshPrograms_[static_cast<std::size_t>(v)] = LinkProgram((head + kMeshVs).c_str(), (head + kMeshFs).c_str());
    }
    skyProgram_ = LinkProgram(kSkyVs, kSkyFs);
    textProgram_ = LinkProgram(kTextVs, kTextFs);
    glGenBuffers(1, &instanceVbo_);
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

    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textVbo_);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    textImages_ = std::make_unique<TextImages>(font_, fontTexture_);
}

GlRenderer::~GlRenderer() {
    textImages_.reset();
    FreeMeshes();
    glDeleteBuffers(1, &instanceVbo_);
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
    FreeMeshes();
    segments_ = segments;
    for (int s = 0; s < kPrimitiveShapeCount; ++s) {
        const Geometry g = BuildPrimitive(static_cast<PrimitiveShape>(s), segments);
        MeshBuffers& m = meshes_[static_cast<std::size_t>(s)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex)), g.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)), g.indices.data(), GL_STATIC_DRAW);
        // Per-instance attributes come from the shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        for (int i = 0; i < kInstanceVec4s; ++i) {
            const GLuint loc = static_cast<GLuint>(3 + i);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
            glVertexAttribDivisor(loc, 1);
        }
        m.indexCount = static_cast<int>(g.indices.size());
    }
    glBindVertexArray(0);
}

unsigned GlRenderer::TextureFor(const std::string& name) { return textures_.Get(name); }

void GlRenderer::Draw(const RenderFrame& frame) {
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
    // Grouped by mesh and material (one instanced draw each), front to back within a group so
    // the depth test spares the shading of what lies behind.
    const Vec3 eye = view.cameraPosition;
    auto byState = [&eye](const DrawItem* a, const DrawItem* b) {
        if (PointLit(*a) != PointLit(*b)) return PointLit(*b);
        if (a->shape != b->shape) return a->shape < b->shape;
        if (a->texture != b->texture) return a->texture < b->texture;
        return glm::distance(Vec3(a->model[3]), eye) < glm::distance(Vec3(b->model[3]), eye);
    };
    std::stable_sort(plain.begin(), plain.end(), byState);
    std::stable_sort(marked.begin(), marked.end(), byState);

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
    DrawItems(view, plain, false);
    glStencilMask(0xFF);
    DrawItems(view, marked, false);
    glStencilMask(0x00);
    if (view.clear == CameraClear::Sky) {
        glDisable(GL_STENCIL_TEST);
        DrawSky(view);
        glEnable(GL_STENCIL_TEST);
    }

    if (!marked.empty()) {
        // Silhouettes: each highlighted primitive grown a little, drawn where the object is not.
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        DrawItems(view, marked, true);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }
    glDisable(GL_STENCIL_TEST);

    if (!blended.empty()) {
        std::sort(blended.begin(), blended.end(), [&](const DrawItem* a, const DrawItem* b) {
            return glm::length(Vec3(a->model[3]) - eye) > glm::length(Vec3(b->model[3]) - eye);
        });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(view, blended, false);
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
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawItems(const RenderView& view, const std::vector<const DrawItem*>& items, bool outline) {
    if (items.empty()) return;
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
        glUniform1i(U(program, "uFlat"), outline ? 1 : 0);
        glUniform1i(U(program, "uTex"), 0);
        glUniform1i(U(program, "uLightCount"), n);
        if (n) {
            glUniform4fv(U(program, "uLightPos"), n, &pos[0][0]);
            glUniform4fv(U(program, "uLightColor"), n, &col[0][0]);
        }
        glUniform3fv(U(program, "uSunDir"), kMaxSuns, &sunDir[0][0]);
        glUniform3fv(U(program, "uSunColor"), kMaxSuns, &sunColor[0][0]);
    }
    glActiveTexture(GL_TEXTURE0);
    // Which build of the shaders an item takes: outlines are flat colour; a change of build
    // ends a run, so the items' order holds either way.
    auto variantOf = [&](const DrawItem& d) { return outline ? 0 : PointLit(d) ? 1 : 0; };
    unsigned current = 0;

    // Runs of the same shape and texture become one instanced draw.
    std::size_t i = 0;
    while (i < items.size()) {
        const DrawItem& first = *items[i];
        std::size_t j = i;
        scratch_.clear();
        const unsigned tex = (!outline && !first.texture.empty()) ? TextureFor(first.texture) : 0;
        const int variant = variantOf(first);
        while (j < items.size() && items[j]->shape == first.shape && (outline || items[j]->texture == first.texture) &&
               variantOf(*items[j]) == variant) {
            const DrawItem& d = *items[j];
            if (outline) {
                const HighlightStyle& hs = view.highlights[static_cast<std::size_t>(d.highlight)];
                PushMat(scratch_, Grown(d.model, d.shape, hs.width));
                scratch_.insert(scratch_.end(), {hs.color.x, hs.color.y, hs.color.z, hs.color.w});
            } else {
                PushMat(scratch_, d.model);
                scratch_.insert(scratch_.end(), {d.color.x, d.color.y, d.color.z, d.color.w});
            }
            scratch_.insert(scratch_.end(), {d.textureTiling.x, d.textureTiling.y, d.textureOffset.x, d.textureOffset.y});
            scratch_.insert(scratch_.end(), {d.unlit ? 1.f : 0.f, tex ? 1.f : 0.f, 0.f, 0.f});
            for (int k = 0; k < DrawItem::kMaxObjectLights; ++k) {
                const int index = d.lights[0] == DrawItem::kViewLights ? firstPoint + k : d.lights[static_cast<std::size_t>(k)];
                scratch_.push_back(static_cast<float>(index < n ? index : -1));
            }
            ++j;
        }
        const unsigned program = meshPrograms_[static_cast<std::size_t>(variant)];
        if (program != current) glUseProgram(current = program);
        glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture_);
        const MeshBuffers& m = meshes_[static_cast<std::size_t>(first.shape)];
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
        const bool twoSided = first.shape == PrimitiveShape::Quad;
        if (twoSided) glDisable(GL_CULL_FACE);
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        if (twoSided && !outline) glEnable(GL_CULL_FACE);
        i = j;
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
        first += count;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace eng::gl

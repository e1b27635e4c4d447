/*
 * Turns strings into single-channel coverage textures that can be drawn as one quad each. Get
 * looks the text up in images_ and on a miss calls Draw, which lays out the glyphs with LayOutText
 * and renders them from the font texture through one shared framebuffer. Sizes stay in font
 * pixels, with y growing downwards, while the texture may have more or fewer pixels. EndFrame
 * advances the frame count that Get stamps on entries and deletes those left unused too long. The
 * GL context must be current from construction to destruction.
 */
#include "engine/backend/TextImages.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/backend/FontAtlas.h"
#include "engine/backend/GlRenderer.h"
#include "engine/core/Log.h"

namespace eng::gl {
namespace {

// Glyphs into a coverage texture: positions come in clip space, coverage goes to red.
const char* kGlyphVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// Coverage is the font texture's alpha. It fills all four components because the blending reads
// the source colour as its factor.
const char* kGlyphFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = vec4(texture(uTex, vUv).a); }
)";

constexpr int kPad = 1;  // texture pixels of clear edge, so the quad's border samples nothing

}  // namespace

// Places glyphs around an origin at the block's vertical middle; x = 0 is the left edge, the
// centre or the right edge of each line, by alignment. Lines are aligned one by one, each by its
// own width.
std::vector<GlyphQuad> LayOutText(const FontAtlas& font, const std::string& text, TextAlignment alignment) {
    std::vector<GlyphQuad> out;
    ImFont* f = font.font();
    const float px = f->FontSize;
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = text.c_str();
    const char* end = s + text.size();
    // The end counts as a line break, so empty text is one empty line and "a\n" is two; the
    // trailing one still counts towards the height.
    for (const char* p = s;; ++p)
        if (p == end || *p == '\n') {
            lines.emplace_back(s, p);
            if (p == end) break;
            s = p + 1;
        }
    // Two lines of a 16 pixel font start at -16 and reach down to 16.
    float y = -px * static_cast<float>(lines.size()) * 0.5f;
    for (auto [b, e] : lines) {
        const float width = f->CalcTextSizeA(px, FLT_MAX, 0, b, e).x;
        float x = alignment == TextAlignment::Left ? 0.f : alignment == TextAlignment::Center ? -width * 0.5f : -width;
        for (const char* p = b; p < e;) {
            unsigned int c = 0;
            const int len = ImTextCharFromUtf8(&c, p, e);
            // Moves on by at least one byte, so bytes that do not decode cannot stall the loop.
            p += len > 0 ? len : 1;
            if (!c) break;
            const ImFontGlyph* g = f->FindGlyph(static_cast<ImWchar>(c));
            if (!g) continue;
            // A glyph with nothing to show, such as a space, adds no quad but still moves the pen.
            if (g->Visible) out.push_back({x + g->X0, y + g->Y0, x + g->X1, y + g->Y1, g->U0, g->V0, g->U1, g->V1});
            x += g->AdvanceX;
        }
        y += px;
    }
    return out;
}

TextImages::TextImages(const FontAtlas& font, unsigned fontTexture) : font_(font), fontTexture_(fontTexture) {
    program_ = LinkProgram(kGlyphVs, kGlyphFs);
    FloatVertexArray(vao_, vbo_, {2, 2});
    glGenFramebuffers(1, &fbo_);
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    // If the driver reports nothing usable, maxSize_ keeps its initial value.
    if (max > 0) maxSize_ = std::min(max, 8192);
}

TextImages::~TextImages() {
    for (auto& [key, e] : images_)
        if (e.image.texture) glDeleteTextures(1, &e.image.texture);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

std::string TextImages::Key(const std::string& text, TextAlignment alignment) {
    std::string key = text;
    // The alignment takes exactly one character at the end, so it cannot be confused with the text
    // before it.
    key.push_back(static_cast<char>('0' + static_cast<int>(alignment)));
    return key;
}

const TextImages::Image& TextImages::Get(const std::string& text, TextAlignment alignment) {
    auto [it, fresh] = images_.try_emplace(Key(text, alignment));
    // The result is stored even when it has no texture, so blank text or a failed drawing is not
    // tried again while the entry lives.
    if (fresh) it->second.image = Draw(text, alignment);
    it->second.lastUsed = frame_;
    return it->second.image;
}

// Neither draws nor renews lastUsed, so looking a text up this way does not keep it from being
// dropped.
const TextImages::Image* TextImages::Find(const std::string& text, TextAlignment alignment) const {
    auto it = images_.find(Key(text, alignment));
    return it == images_.end() ? nullptr : &it->second.image;
}

void TextImages::EndFrame() {
    ++frame_;
    for (auto it = images_.begin(); it != images_.end();) {
        // An entry goes at the (kKeepFrames + 1)th EndFrame after its last Get, and pointers or
        // references to its image end with it.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.image.texture) glDeleteTextures(1, &it->second.image.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

// Changes GL state and does not restore it: fbo_ stays bound, the viewport has the picture's size,
// and depth, stencil, scissor and culling stay off. Code that draws afterwards must set what it
// needs.
TextImages::Image TextImages::Draw(const std::string& text, TextAlignment alignment) {
    Image img;
    const std::vector<GlyphQuad> glyphs = LayOutText(font_, text, alignment);
    if (glyphs.empty()) return img;
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const GlyphQuad& g : glyphs) {
        minX = std::min(minX, g.x0);
        minY = std::min(minY, g.y0);
        maxX = std::max(maxX, g.x1);
        maxY = std::max(maxY, g.y1);
    }
    // Texture pixels per font pixel: the resolution, less for a text too long for one texture.
    const float span = std::max(maxX - minX, maxY - minY);
    // With maxSize_ 8192, a text 16376 font pixels long gets k = 8188 / 16376 = 0.5 at most, so
    // its texture is 8190 wide; the spare 2 leave room for rounding up. The floor of 1 on span
    // avoids dividing by zero.
    const float k = std::min(kResolution, static_cast<float>(maxSize_ - 2 * kPad - 2) / std::max(span, 1.f));
    const int w = static_cast<int>(std::ceil((maxX - minX) * k)) + 2 * kPad;
    const int h = static_cast<int>(std::ceil((maxY - minY) * k)) + 2 * kPad;
    // The quad in font pixels: the glyphs' box and the clear edge around it.
    img.x0 = minX - static_cast<float>(kPad) / k;
    img.y0 = minY - static_cast<float>(kPad) / k;
    // Taken from the rounded-up w, not from maxX, so that one texture pixel is exactly 1 / k font
    // pixels and letters are not stretched.
    img.x1 = img.x0 + static_cast<float>(w) / k;
    img.y1 = img.y0 + static_cast<float>(h) / k;

    glGenTextures(1, &img.texture);
    glBindTexture(GL_TEXTURE_2D, img.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, img.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        GM_WARN("text: no picture can be drawn for '", text, "' (", w, "x", h, ")");
        glDeleteTextures(1, &img.texture);
        img.texture = 0;
        // The box is kept but the texture is 0, which the clean-up code skips.
        return img;
    }
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Overlapping letters add up as they do when drawn one over the other: a + b (1 - a).
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The source colour is the coverage a, so 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75 and
    // never passes 1.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);

    // Row 0 of the texture (v = 0) is the quad's top edge (y0), as the scene reads it.
    scratch_.clear();
    // Maps the quad's box to -1..1: with x0 = -10 and x1 = 30, x = 0 becomes 2 * 10 / 40 - 1 =
    // -0.5. y is not flipped, so y0 lands at -1, the first row.
    auto vert = [&](float x, float y, float u, float v) {
        scratch_.insert(scratch_.end(), {2.f * (x - img.x0) / (img.x1 - img.x0) - 1.f,
                                         2.f * (y - img.y0) / (img.y1 - img.y0) - 1.f, u, v});
    };
    for (const GlyphQuad& g : glyphs) {
        vert(g.x0, g.y0, g.u0, g.v0);
        vert(g.x1, g.y0, g.u1, g.v0);
        vert(g.x1, g.y1, g.u1, g.v1);
        vert(g.x0, g.y0, g.u0, g.v0);
        vert(g.x1, g.y1, g.u1, g.v1);
        vert(g.x0, g.y1, g.u0, g.v1);
    }
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    // Replaces the new picture on this texture unit, so the shader reads the font and not the
    // texture being drawn into.
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    // Four floats make a vertex and six vertices a glyph: 3 glyphs are 72 floats, 18 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 4));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Detached so that the shared framebuffer does not hold on to a picture that is later sampled
    // or deleted.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return img;
}

}  // namespace eng::gl

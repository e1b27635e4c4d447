#pragma once
// Texts as pictures: each distinct text (with its alignment) is drawn once, letter by letter from
// the font atlas, into a coverage texture of its own, and every text item showing it is then one
// quad with that texture. A software rasteriser pays per triangle, and a shop full of boxes shows
// the same few labels hundreds of times. Pictures unused for a while are freed.
// Needs the renderer's GL context for its whole life.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace eng::gl {

class FontAtlas;

// One glyph of a laid out text, in font pixels from the text's origin (y grows downwards), with
// its place in the font atlas.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};
// The glyphs of a text: lines stacked downwards and centred on the origin vertically, each line
// placed along x by the alignment.
std::vector<GlyphQuad> LayOutText(const FontAtlas& font, const std::string& text, TextAlignment alignment);

class TextImages {
public:
    // fontTexture: the atlas as uploaded by the renderer (its alpha is the glyphs' coverage).
    TextImages(const FontAtlas& font, unsigned fontTexture);
    ~TextImages();
    TextImages(const TextImages&) = delete;
    TextImages& operator=(const TextImages&) = delete;

    struct Image {
        unsigned texture = 0;  // 0: nothing to draw (only spaces)
        // The quad the texture covers, in font pixels from the text's origin (y downwards).
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The picture of a text, drawn now if it is not yet. Drawing binds this cache's own
    // framebuffer, program, buffers and viewport: call it before setting up a frame's drawing.
    const Image& Get(const std::string& text, TextAlignment alignment);
    // A picture already drawn, or nullptr.
    const Image* Find(const std::string& text, TextAlignment alignment) const;
    // Ends a frame: pictures no frame has used for a while are freed.
    void EndFrame();
    std::size_t size() const { return images_.size(); }

    // Texture pixels per font pixel: close-up texts stay as sharp as the atlas draws them.
    static constexpr float kResolution = 2.f;
    // Frames a picture is kept unused.
    static constexpr std::uint64_t kKeepFrames = 300;

private:
    struct Entry {
        Image image;
        std::uint64_t lastUsed = 0;
    };
    static std::string Key(const std::string& text, TextAlignment alignment);
    Image Draw(const std::string& text, TextAlignment alignment);

    const FontAtlas& font_;
    unsigned fontTexture_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, fbo_ = 0;
    int maxSize_ = 4096;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> images_;
    std::vector<float> scratch_;
};

}  // namespace eng::gl

#pragma once
// Off-screen OpenGL with no display: an EGL context on Mesa's surfaceless platform, drawing into
// a framebuffer object of a given size, read back as RGBA pixels and written as PNG.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::gl {

// RGBA8 pixels, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel at (x, y) from the top left, as 0xRRGGBBAA bytes.
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

enum class PngPacking { Fast, Small };
// Fast for screenshots taken while a script waits; Small for pictures kept in the repository.
bool WritePng(const std::string& path, const Image& image, PngPacking packing = PngPacking::Fast);

// A framebuffer object with a colour and a depth-stencil buffer, in the current GL context.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the buffers at this size; false when the size is refused or the target incomplete.
    bool Resize(int width, int height);
    void Free();
    unsigned framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Screenshots are opaque; keepAlpha keeps what was drawn (pictures with a transparent ground).
    Image ReadPixels(bool keepAlpha = false) const;

private:
    int width_ = 0, height_ = 0;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    mutable int packInvert_ = -1;  // whether the driver flips rows as it reads them; -1 not asked yet
};

class OffscreenContext {
public:
    // Creates the context and makes it current; check ok() (error() tells why not).
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::string& rendererName() const { return rendererName_; }
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }
    // The framebuffer to draw into.
    unsigned framebuffer() const { return target_.framebuffer(); }
    void MakeCurrent();
    // Changes the framebuffer's size (keeps the old one on a bad size).
    bool Resize(int width, int height);
    Image ReadPixels();

private:
    struct Egl;
    std::unique_ptr<Egl> egl_;
    bool ok_ = false;
    std::string error_;
    std::string rendererName_;
    RenderTarget target_;
};

}  // namespace eng::gl

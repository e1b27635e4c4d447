#pragma once
// Screenshots with no display: renders the engine's current scene off screen (EGL surfaceless)
// at the render system's viewport size and writes a PNG. The context, font and renderer are
// created on the first capture and kept for later ones.
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Offscreen.h"

namespace eng {
class Engine;
}

namespace eng::gl {

class FontAtlas;
class GlRenderer;

class ScreenshotCapture {
public:
    // Paints over the 3D view (the UI) into the bound framebuffer of the given size.
    using OverlayPainter = std::function<void(Engine&, int width, int height)>;

    explicit ScreenshotCapture(std::string texturesDir = {});
    ~ScreenshotCapture();
    ScreenshotCapture(const ScreenshotCapture&) = delete;
    ScreenshotCapture& operator=(const ScreenshotCapture&) = delete;

    // Renders the engine's scene as it stands; an empty image (with error()) when it cannot.
    Image Render(Engine& engine);
    // Renders and writes a PNG; false (logged) when it cannot.
    bool Capture(Engine& engine, const std::string& path);
    const std::string& error() const { return error_; }
    void SetOverlayPainter(OverlayPainter p) { overlay_ = std::move(p); }
    // The font the capture draws with (created with the context).
    FontAtlas* font() const { return font_.get(); }

private:
    bool Ready();

    std::string texturesDir_;
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<GlRenderer> renderer_;
    OverlayPainter overlay_;
    std::string error_;
};

}  // namespace eng::gl

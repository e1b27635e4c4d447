#pragma once
// Screenshots with no display: renders the engine's current scene off screen (EGL surfaceless)
// at the render system's viewport size and writes a PNG. The context, font and renderer are
// created on the first capture and kept for later ones.
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Offscreen.h"
#include "engine/backend/UiOverlay.h"

namespace eng {
class Engine;
}

namespace eng::gl {

class FontAtlas;
class GlRenderer;

class ScreenshotCapture {
public:
    // texturesDir and spritesDir: where the scene's textures and the UI's sprites are found.
    explicit ScreenshotCapture(std::string texturesDir = {}, std::string spritesDir = {});
    ~ScreenshotCapture();
    ScreenshotCapture(const ScreenshotCapture&) = delete;
    ScreenshotCapture& operator=(const ScreenshotCapture&) = delete;

    // Renders the engine's scene as it stands; an empty image (with error()) when it cannot.
    Image Render(Engine& engine);
    // Renders and writes a PNG; false (logged) when it cannot.
    bool Capture(Engine& engine, const std::string& path);
    const std::string& error() const { return error_; }
    // Extra drawing over the UI (tests and tools).
    void SetOverlayExtra(UiOverlay::Extra e) { extra_ = std::move(e); }
    // The font the capture draws with (created with the context).
    FontAtlas* font() const { return font_.get(); }

private:
    bool Ready();

    std::string texturesDir_, spritesDir_;
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<UiOverlay> overlay_;
    UiOverlay::Extra extra_;
    std::string error_;
};

}  // namespace eng::gl

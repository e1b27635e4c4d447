#pragma once
// Screenshots with no display: renders the engine's current scene off screen (EGL surfaceless)
// at the render system's viewport size and writes a PNG. The context, font and renderer are
// created on the first capture and kept for later ones.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Offscreen.h"
#include "engine/backend/UiOverlay.h"

namespace eng {
class Engine;
}

namespace eng::gl {

class FontAtlas;
class GlRenderer;
class TextureFolder;

class ScreenshotCapture {
public:
    // pictureFolders: where the scene's textures and the UI's sprites are found (see
    // eng::PictureFolders); none: everything is drawn in its colours.
    explicit ScreenshotCapture(std::vector<std::filesystem::path> pictureFolders = {});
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
    // Draw calls the last render made for the scene (0 before the first).
    int lastDrawCalls() const;

private:
    bool Ready();

    std::vector<std::filesystem::path> pictureFolders_;
    std::unique_ptr<TextureFolder> pictures_;
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<UiOverlay> overlay_;
    UiOverlay::Extra extra_;
    std::string error_;
};

}  // namespace eng::gl

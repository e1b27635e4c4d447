/*
 * Sends each screenshot request to the provider when one is set, else to an off-screen capture
 * that is built on the first request and kept for later ones.
 */
#include "app/Screenshot.h"

#include <memory>

#include "engine/backend/Screenshot.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Pictures.h"

namespace garmora::app {
namespace {
std::unique_ptr<eng::gl::ScreenshotCapture>& Offscreen() {
    static std::unique_ptr<eng::gl::ScreenshotCapture> capture;
    return capture;
}
ScreenshotProvider& Provider() {
    static ScreenshotProvider provider;
    return provider;
}
}  // namespace

bool SaveScreenshot(eng::Engine& engine, const std::string& path) {
    if (Provider()) return Provider()(engine, path);
    auto& capture = Offscreen();
    if (!capture) capture = std::make_unique<eng::gl::ScreenshotCapture>(eng::PictureFolders());
    return capture->Capture(engine, path);
}

// An empty provider brings the off-screen capture back, since SaveScreenshot tests it as a bool.
void SetScreenshotProvider(ScreenshotProvider provider) { Provider() = std::move(provider); }

void ReleaseScreenshots() { Offscreen().reset(); }

}  // namespace garmora::app

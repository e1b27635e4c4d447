#pragma once
// Screenshots of the running game as PNG files. Headless they are rendered off screen (EGL
// surfaceless); in the window they are read back from the window's last frame. The script
// runner's `screenshot PATH` command and `--screenshot PATH` both come here.
#include <functional>
#include <string>

namespace eng {
class Engine;
}

namespace garmora::app {

// Writes a PNG of what the engine's main camera sees now (with the UI over it); false, with one
// logged line, when it cannot.
bool SaveScreenshot(eng::Engine& engine, const std::string& path);

// The window replaces the off-screen capture with its own while it is open.
using ScreenshotProvider = std::function<bool(eng::Engine&, const std::string&)>;
void SetScreenshotProvider(ScreenshotProvider provider);
// Frees the off-screen context (before the process ends).
void ReleaseScreenshots();

}  // namespace garmora::app

#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (resizable, 1280x720 at
// first, synchronised to the display), the game drawn by the OpenGL renderer with the UI painted
// over it by Dear ImGui, and mouse and keyboard turned into the inputs the touch screen gives.
#include "app/Runner.h"

namespace garmora::app {

// Runs the game in a window until it is closed. With no display it says so in one line on
// stderr and returns non-zero.
int RunWindow(const RunOptions& options);

}  // namespace garmora::app

#pragma once
// Reading a canvas file of the game's content folder as a scene builder does: its errors go to
// the log (the start-up content check has already refused a start with any), and what could be
// read is returned, or null when nothing could.
#include <memory>
#include <string_view>

#include "engine/ui/CanvasFile.h"

namespace garmora {

std::shared_ptr<const eng::ui::CanvasSpec> ReadGameCanvas(std::string_view name);

}  // namespace garmora

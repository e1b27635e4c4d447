#pragma once
// The generator's pictures: each with its name (its path below its kind's folder, without
// .png), what it shows, and how it is drawn.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Offscreen.h"

namespace picturegen {

struct Picture {
    std::string name;
    std::string shows;
    std::function<eng::gl::Image()> draw;
    std::optional<std::array<int, 4>> sliced;  // nine-slice borders: left, bottom, right, top (pixels)
};

// Interface sprites, at twice the size they are drawn (2 pixels per canvas unit).
std::vector<Picture> Sprites();
// Seamless 512x512 surface textures, and the customers' 256x256 expression bubbles.
std::vector<Picture> Textures();

}  // namespace picturegen

#pragma once
// Builds the gift boxes: the spawner on the object the game manager switches on, the five spots
// from the store layout's giftBoxSpawn points, the parent of the waiting box with its 3D
// countdown, and the HUD badge "GiftBoxBadge" of ui/gameplay_canvas.json.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace garmora {

class ReferenceManager;

void BuildGiftBoxes(eng::Engine& engine, ReferenceManager& refs, eng::GameObject* spawner);
std::vector<std::string> GiftsContentErrors(const std::filesystem::path& assetsDir);
// The harness's "gifts" section.
nlohmann::json GiftsState();

}  // namespace garmora

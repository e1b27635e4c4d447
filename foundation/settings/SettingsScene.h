#pragma once
// The settings of the gameplay scene: the quality manager with its three presets, the per-layer
// culling of the main camera and the shop window's glass (assets/settings/quality.json), and the
// settings panel (assets/ui/settings_canvas.json) that the HUD's settings button shows.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

class ReferenceManager;

inline constexpr const char* kSettingsCanvasFile = "settings_canvas";
// The store object whose renderer is the shop window's glass.
inline constexpr const char* kShopWindowGlass = "ShopWindowGlass";

// After the player, the HUD and the sound player are built.
void BuildSettings(eng::Engine& e, ReferenceManager& refs);
std::vector<std::string> SettingsCanvasErrors(const eng::ui::CanvasSpec& spec);
// The quality table's faults, and the store's lack of the glass the presets show or hide.
std::vector<std::string> QualityContentErrors(const std::filesystem::path& assetsDir);

// The panel's link buttons ask for a contact link by its key ("termsOfService", "privacyPolicy",
// "mail", "support"); the app's link opener takes them. Until one is set they are logged.
void SetContactLinkOpener(std::function<void(const std::string& linkKey)> opener);

// Snapshot sections.
nlohmann::json SettingsSnapshot();
nlohmann::json QualitySnapshot();

}  // namespace garmora

#pragma once
// The app's start: the splash-and-loading scene's own objects (the privacy panel, the forced-update
// panel, the loading screen) and the long-lived internet gate with its no-internet panel, made by
// the first scene that needs it. Also what the snapshot shows of them ("app", "remote",
// "internet") and the script command "internet off|on".
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

inline constexpr std::string_view kSplashCanvasFile = "splash_canvas";
inline constexpr std::string_view kLoadingCanvasFile = "loading_canvas";
inline constexpr std::string_view kNoInternetCanvasFile = "no_internet_canvas";

// The internet gate and its panel, when none exists yet (they then live across scene loads).
void EnsureStartupServices(eng::Engine& e);
// The splash scene's panels and the loading screen, which loads `nextScene` behind it.
void BuildSplash(eng::Engine& e, const std::string& nextScene);

// The elements and values the builders bind in the three canvases.
std::vector<std::string> SplashCanvasErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> LoadingCanvasErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> NoInternetCanvasErrors(const eng::ui::CanvasSpec& spec);

// Snapshot sections. `sceneRunName` is the run name of the active scene.
nlohmann::json AppSnapshot(eng::Engine& e, const std::string& sceneRunName);
nlohmann::json RemoteSnapshot(eng::Engine& e);
nlohmann::json InternetSnapshot(eng::Engine& e);

// "internet off|on": "" for good arguments; Apply sets the device's reachability.
std::string CheckInternetArgs(const std::string& args);
void ApplyInternetArgs(eng::Engine& e, const std::string& args);

}  // namespace garmora

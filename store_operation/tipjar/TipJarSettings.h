#pragma once
// The tip jar's table (assets/checkout/tip_jar.json): the jar's limit, the tip per item laid on
// the counter, the chance of no tip, the length of a claim period, the waits after a served
// customer (the tip) and after the jar fills (its panel), and the jar model's size and the clip of a tip dropping in. Errors are
// "checkout/tip_jar.json: /json/pointer: reason".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace garmora {

struct TipJarSettings {
    float maxTipAmount = 70.f;   // dollars
    float perItem = 0.55f;       // dollars per item
    float tipChance = 0.5f;      // chance of no tip
    float periodHours = 12.f;    // a claim period, on the local clock
    float tipDelay = 1.5f;       // game seconds from a served customer to the tip
    float fullPanelDelay = 2.f;  // game seconds from a full jar to its panel
    // The jar's model on its spot (metres): a glass cylinder, the last tip's label above it.
    float diameter = 0.16f, height = 0.2f, labelSize = 0.035f;
    // The clip the jar plays when a tip drops in (a clip of the sounds folder) and its volume.
    std::string dropClip = "checkout/tip_drop";
    float dropVolume = 0.8f;
};

struct TipJarSettingsLoad {
    TipJarSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kTipJarSettingsFile = "checkout/tip_jar.json";

TipJarSettingsLoad ParseTipJarSettings(std::string_view text, std::string_view fileName);
TipJarSettingsLoad LoadTipJarSettings(const std::filesystem::path& assetsDir);
// "checkout/tip_jar.json: /sound/clip: no clip named "x" in the sounds folder" when the drop clip
// is neither a .wav nor an .ogg under assetsDir/sounds; else nothing.
std::vector<std::string> TipJarSoundErrors(const TipJarSettings& settings, const std::filesystem::path& assetsDir);

}  // namespace garmora

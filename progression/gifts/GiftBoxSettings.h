#pragma once
// The gift box table (assets/events/gift_boxes.json): how long a gift box waits, in game seconds.
// Errors are "events/gift_boxes.json: path: reason".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace garmora {

struct GiftBoxSettings {
    int boxStayTime = 60;  // 1 to 600
};

struct GiftBoxSettingsLoad {
    GiftBoxSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kGiftBoxSettingsFile = "events/gift_boxes.json";

GiftBoxSettingsLoad ParseGiftBoxSettings(std::string_view text, std::string_view fileName);
GiftBoxSettingsLoad LoadGiftBoxSettings(const std::filesystem::path& assetsDir);

}  // namespace garmora

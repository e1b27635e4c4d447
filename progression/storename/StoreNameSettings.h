#pragma once
// The store name's values (assets/progression/store_name.json), checked at start:
//   { "defaultStoreName": a name a sign can show, "maxInputLength": 1 to 100 characters,
//     "previewFov": the preview's field of view, 1 to 179 degrees }
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

struct StoreNameSettings {
    std::string defaultStoreName = "My Store";
    int maxInputLength = 20;
    float previewFov = 76.f;
};

struct StoreNameSettingsLoad {
    StoreNameSettings settings;
    std::vector<std::string> errors;  // "progression/store_name.json: /json/pointer: reason"
};

inline constexpr const char* kStoreNameFile = "progression/store_name.json";

StoreNameSettingsLoad ParseStoreNameSettings(const std::string& text, const std::string& fileName);
StoreNameSettingsLoad LoadStoreNameSettings(const std::filesystem::path& assetsDir);

}  // namespace garmora

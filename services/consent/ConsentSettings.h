#pragma once
// The consent form's settings of assets/services/consent.json: the hashed test-device id sent
// with the consent-information request, and the debug lines switch.
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

struct ConsentSettings {
    std::string testDeviceHashedId;  // 32 hexadecimal digits
    bool isDebug = false;
};

struct ConsentSettingsLoad {
    ConsentSettings settings;
    std::vector<std::string> errors;  // "services/consent.json: /json/pointer: reason"
    bool ok() const { return errors.empty(); }
};

ConsentSettingsLoad ParseConsentSettings(const std::string& text, const std::string& fileName);
ConsentSettingsLoad LoadConsentSettings(const std::filesystem::path& assetsDir);
ConsentSettingsLoad LoadConsentSettings();

}  // namespace garmora

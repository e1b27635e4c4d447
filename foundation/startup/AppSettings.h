#pragma once
// The app's own settings: assets/services/app.json (the build the store requires, the sign-up
// method the analytics service is told) and assets/services/links.json (the pages and addresses
// the game opens). Read through the content loader; every field is checked at start.
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

struct AppSettings {
    int requiredBuild = 0;               // a running build below it shows the update panel
    std::string signUpMethod = "Google";  // the analytics user property "sign_up_method"
};

struct AppLinks {
    std::string privacyPolicy, termsOfService, support, mail;
    std::string storeListing;  // ends "details?id=": the application identifier follows
    std::string appId;
    // The store page of this app.
    std::string StorePage() const { return storeListing + appId; }
    // The address of a key of the file ("privacyPolicy", "termsOfService", "support", "mail"); ""
    // for another key.
    std::string ByKey(const std::string& key) const {
        if (key == "privacyPolicy") return privacyPolicy;
        if (key == "termsOfService") return termsOfService;
        if (key == "support") return support;
        if (key == "mail") return mail;
        return {};
    }
};

struct AppSettingsLoad {
    AppSettings settings;
    std::vector<std::string> errors;  // "services/app.json: /json/pointer: reason"
};
struct AppLinksLoad {
    AppLinks links;
    std::vector<std::string> errors;
};

AppSettingsLoad ParseAppSettings(const std::string& text, const std::string& fileName);
AppSettingsLoad LoadAppSettings(const std::filesystem::path& assetsDir);
AppSettingsLoad LoadAppSettings();
AppLinksLoad ParseAppLinks(const std::string& text, const std::string& fileName);
AppLinksLoad LoadAppLinks(const std::filesystem::path& assetsDir);
AppLinksLoad LoadAppLinks();

// Every error of the two files and of the remote values the local backend serves.
std::vector<std::string> AppContentErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora

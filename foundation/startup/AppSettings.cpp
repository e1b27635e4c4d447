/*
 * Turns two JSON texts into plain structs and gathers each problem as a line of text instead of
 * stopping at the first. ParseObject is the gate: once it fails, the parser returns with that
 * single error. After it, the field helpers share one error list and write to a struct member only
 * when its value passes, so a rejected field keeps its default. The loaders pass these parsers to
 * the content loader, and AppContentErrors joins their errors with those of the remote values.
 */
#include "foundation/startup/AppSettings.h"

#include <cctype>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "engine/platform/UrlOpener.h"
#include "foundation/remote/BackendCall.h"

namespace garmora {

namespace {

using nlohmann::json;

// False means there is nothing to read fields from. The callers return at once, so a broken text
// gives one error and not a "missing" line for each field.
bool ParseObject(const std::string& text, const std::string& file, json& out, std::vector<std::string>& errors) {
    std::string why;
    if (!eng::json::Parse(text, out, &why, eng::json::kContentLimits)) {
        errors.push_back(file + ": not valid JSON (" + why + ")");
        return false;
    }
    if (!out.is_object()) {
        errors.push_back(file + ": /: must be an object");
        return false;
    }
    return true;
}

// The returned pointer refers into `j` and is good only while `j` lives unchanged. A key whose
// value is JSON null counts as present, so it fails the caller's type check and not this one.
const json* Field(const json& j, const std::string& file, const char* key, std::vector<std::string>& errors) {
    auto it = j.find(key);
    if (it == j.end()) {
        errors.push_back(file + ": /" + key + ": missing");
        return nullptr;
    }
    return &*it;
}

void Text(const json& j, const std::string& file, const char* key, std::string& out, std::vector<std::string>& errors) {
    const json* v = Field(j, file, key, errors);
    if (!v) return;
    // The type test has to come first: get_ref throws when the value is not a string.
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        return errors.push_back(file + ": /" + key + ": must be a text that is not empty");
    out = v->get<std::string>();
}

void Link(const json& j, const std::string& file, const char* key, std::string& out, std::vector<std::string>& errors) {
    const json* v = Field(j, file, key, errors);
    if (!v) return;
    if (!v->is_string()) return errors.push_back(file + ": /" + key + ": must be a text");
    const std::string url = v->get<std::string>();
    // Check answers with an empty text for an address it accepts, otherwise with a reason worded
    // to follow "the address".
    if (const std::string why = eng::UrlOpener::Check(url); !why.empty())
        return errors.push_back(file + ": /" + key + ": the address " + why);
    out = url;
}

}  // namespace

AppSettingsLoad ParseAppSettings(const std::string& text, const std::string& file) {
    AppSettingsLoad load;
    json j;
    if (!ParseObject(text, file, j, load.errors)) return load;
    if (const json* v = Field(j, file, "requiredBuild", load.errors)) {
        // The range is tested as long long before the value is narrowed to int: 2147483648 is
        // refused here, where get<int> would change it. A fraction such as 3.0 is not an integer
        // to the JSON library and is refused too.
        if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > INT_MAX)
            load.errors.push_back(file + ": /requiredBuild: must be a whole number, 0 or more");
        else
            load.settings.requiredBuild = v->get<int>();
    }
    Text(j, file, "signUpMethod", load.settings.signUpMethod, load.errors);
    return load;
}

AppSettingsLoad LoadAppSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / "services" / "app.json", "services/app.json", ParseAppSettings);
}
AppSettingsLoad LoadAppSettings() { return LoadAppSettings(eng::AssetsDir()); }

AppLinksLoad ParseAppLinks(const std::string& text, const std::string& file) {
    AppLinksLoad load;
    json j;
    if (!ParseObject(text, file, j, load.errors)) return load;
    AppLinks& l = load.links;
    Link(j, file, "privacyPolicy", l.privacyPolicy, load.errors);
    Link(j, file, "termsOfService", l.termsOfService, load.errors);
    Link(j, file, "support", l.support, load.errors);
    Link(j, file, "mail", l.mail, load.errors);
    Link(j, file, "storeListing", l.storeListing, load.errors);
    static const std::string kQuery = "details?id=";
    // The length is compared first because compare throws when its start lies past the end, which
    // a shorter text would cause through unsigned wrap-around. The ending has 11 characters, so a
    // 30-character listing is compared from position 19. An empty listing is skipped, as a failed
    // Link has already reported it.
    if (!l.storeListing.empty() &&
        (l.storeListing.size() < kQuery.size() ||
         l.storeListing.compare(l.storeListing.size() - kQuery.size(), kQuery.size(), kQuery) != 0)) {
        load.errors.push_back(file + ": /storeListing: must end \"details?id=\"");
        l.storeListing.clear();
    }
    Text(j, file, "appId", l.appId, load.errors);
    // The cast keeps isalnum defined for bytes above 127, which may be negative as plain char.
    for (char c : l.appId)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) {
            load.errors.push_back(file + ": /appId: must hold only letters, digits, '.' and '_'");
            l.appId.clear();
            // The loop must end here: clear() has invalidated the iterators it runs on. It also
            // limits an identifier to one such error.
            break;
        }
    return load;
}

AppLinksLoad LoadAppLinks(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / "services" / "links.json", "services/links.json", ParseAppLinks);
}
AppLinksLoad LoadAppLinks() { return LoadAppLinks(eng::AssetsDir()); }

std::vector<std::string> AppContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors = LoadAppSettings(assetsDir).errors;
    // The loop's reference to the member keeps the whole returned temporary alive until the loop
    // ends, so its strings can be moved out.
    for (std::string& e : LoadAppLinks(assetsDir).errors) errors.push_back(std::move(e));
    for (std::string& e : BackendCall::RemoteValuesErrors(assetsDir / "services" / "remote_values.json"))
        errors.push_back(std::move(e));
    return errors;
}

}  // namespace garmora

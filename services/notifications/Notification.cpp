#include "services/notifications/Notification.h"

#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {

namespace {

using eng::json::Json;

class Reader : public eng::json::TableReader {
public:
    using TableReader::TableReader;

    const Json* Object(const Json& parent, const std::string& at, const char* key) {
        const Json* v = Member(parent, at.empty() ? "/" : at, key);
        if (v && !v->is_object()) {
            Error(at + "/" + key, "must be an object");
            return nullptr;
        }
        return v;
    }
    void Int(const Json& o, const std::string& at, const char* key, int lo, int hi, int& out) {
        const Json* v = Member(o, at, key);
        if (!v) return;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi)
            return Error(at + "/" + key, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = v->get<int>();
    }
    void Str(const Json& o, const std::string& at, const char* key, std::string& out) {
        const Json* v = Member(o, at, key);
        if (!v) return;
        if (!v->is_string() || v->get_ref<const std::string&>().empty())
            return Error(at + "/" + key, "must be a non-empty text");
        out = v->get<std::string>();
    }
    void Record(const Json& parent, const char* key, Notification& n) {
        const std::string at = std::string("/") + key;
        const Json* o = Object(parent, "", key);
        if (!o) return;
        OnlyKeys(*o, at, {"id", "iconSmall", "iconLarge", "hours", "minutes", "seconds", "allTitles", "desc",
                          "intentDataString", "eventString"});
        Int(*o, at, "id", 0, 2147483647, n.id);
        Str(*o, at, "iconSmall", n.iconSmall);
        Str(*o, at, "iconLarge", n.iconLarge);
        Int(*o, at, "hours", 0, 8760, n.hours);
        Int(*o, at, "minutes", 0, 59, n.minutes);
        Int(*o, at, "seconds", 0, 59, n.seconds);
        if (const Json* titles = Member(*o, at, "allTitles")) {
            if (!titles->is_array() || titles->empty()) {
                Error(at + "/allTitles", "must be a list of at least one title");
            } else {
                for (std::size_t i = 0; i < titles->size(); ++i) {
                    const Json& t = (*titles)[i];
                    if (!t.is_string() || t.get_ref<const std::string&>().empty())
                        Error(at + "/allTitles/" + std::to_string(i), "must be a non-empty text");
                    else
                        n.allTitles.push_back(t.get<std::string>());
                }
            }
        }
        Str(*o, at, "desc", n.desc);
        Str(*o, at, "intentDataString", n.intentDataString);
        Str(*o, at, "eventString", n.eventString);
    }
};

}  // namespace

NotificationsSettingsLoad ParseNotificationsSettings(const std::string& text, const std::string& fileName) {
    NotificationsSettingsLoad out;
    Reader r(fileName, out.errors);
    Json root;
    if (!r.ParseObject(text, root)) return out;
    NotificationsSettings& s = out.settings;
    r.OnlyKeys(root, "/", {"newDay", "delivery", "debug"});
    r.Record(root, "newDay", s.notifyNewDay);
    r.Record(root, "delivery", s.notifyDelivery);
    if (out.ok()) {
        // An opening from either must say which one it was.
        if (s.notifyNewDay.intentDataString == s.notifyDelivery.intentDataString)
            r.Error("/delivery/intentDataString", "must differ from /newDay/intentDataString");
        if (s.notifyNewDay.id == s.notifyDelivery.id) r.Error("/delivery/id", "must differ from /newDay/id");
    }
    if (const Json* d = r.Object(root, "", "debug")) {
        r.OnlyKeys(*d, "/debug", {"isDebug", "hours", "minutes", "seconds"});
        if (const Json* v = r.Member(*d, "/debug", "isDebug"); v && !v->is_boolean())
            r.Error("/debug/isDebug", "must be true or false");
        else if (v)
            s.isDebug = v->get<bool>();
        r.Int(*d, "/debug", "hours", 0, 8760, s.hoursDebug);
        r.Int(*d, "/debug", "minutes", 0, 525600, s.minutesDebug);
        r.Int(*d, "/debug", "seconds", 0, 31536000, s.secondsDebug);
    }
    return out;
}

NotificationsSettingsLoad LoadNotificationsSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / "services" / "notifications.json", "services/notifications.json",
                                ParseNotificationsSettings);
}

NotificationsSettingsLoad LoadNotificationsSettings() { return LoadNotificationsSettings(eng::AssetsDir()); }

}  // namespace garmora

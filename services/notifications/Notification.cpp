/*
 * Parses the two notification records and the debug delay from JSON. Reader fills one record per
 * call and collects errors with their JSON pointers, so one pass can report several mistakes. The
 * checks between the two records come after both are read, and the caller must look at the errors,
 * since the settings are returned either way.
 */
#include "services/notifications/Notification.h"

#include "engine/core/Assets.h"
#include "engine/persist/PointerTableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {

namespace {

using eng::json::Json;

class Reader : public eng::json::PointerTableReader {
public:
    using PointerTableReader::PointerTableReader;

    // The key also becomes the pointer prefix, so a bad third title of the new-day record is
    // reported at /newDay/allTitles/2. Fields that are not filled keep the defaults of
    // Notification.
    void Record(const Json& parent, const char* key, Notification& n) {
        const std::string at = std::string("/") + key;
        const Json* o = Object(parent, "", key);
        if (!o) return;
        OnlyKeys(*o, at, {"id", "iconSmall", "iconLarge", "hours", "minutes", "seconds", "allTitles", "desc",
                          "intentDataString", "eventString"});
        Int(*o, at, "id", 0, 2147483647, n.id);
        Text(*o, at, "iconSmall", n.iconSmall);
        Text(*o, at, "iconLarge", n.iconLarge);
        Int(*o, at, "hours", 0, 8760, n.hours);
        Int(*o, at, "minutes", 0, 59, n.minutes);
        Int(*o, at, "seconds", 0, 59, n.seconds);
        if (const Json* titles = Field(*o, at, "allTitles")) {
            // An empty list is refused because the title is drawn from it at each scheduling.
            if (!titles->is_array() || titles->empty()) {
                Error(at + "/allTitles", "must be a list of at least one title");
            } else {
                for (std::size_t i = 0; i < titles->size(); ++i) {
                    const Json& t = (*titles)[i];
                    // A bad title is reported and skipped while the good ones around it are still
                    // added, so the stored list can be shorter than the one in the file.
                    if (!t.is_string() || t.get_ref<const std::string&>().empty())
                        Error(at + "/allTitles/" + std::to_string(i), "must be a non-empty text");
                    else
                        n.allTitles.push_back(t.get<std::string>());
                }
            }
        }
        Text(*o, at, "desc", n.desc);
        Text(*o, at, "intentDataString", n.intentDataString);
        Text(*o, at, "eventString", n.eventString);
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
    // Compared only when both records were read without errors. Records left at their defaults
    // share id 0 and the intent "common", which would add misleading duplicate errors to the real
    // one.
    if (out.ok()) {
        // An opening from either must say which one it was.
        if (s.notifyNewDay.intentDataString == s.notifyDelivery.intentDataString)
            r.Error("/delivery/intentDataString", "must differ from /newDay/intentDataString");
        if (s.notifyNewDay.id == s.notifyDelivery.id) r.Error("/delivery/id", "must differ from /newDay/id");
    }
    // Read after the comparison above, so a mistake in the debug block cannot suppress it. Minutes
    // and seconds may exceed 59 here, because the manager's Start adds the parts up and splits
    // them again.
    if (const Json* d = r.Object(root, "", "debug")) {
        r.OnlyKeys(*d, "/debug", {"isDebug", "hours", "minutes", "seconds"});
        r.Bool(*d, "/debug", "isDebug", s.isDebug);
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

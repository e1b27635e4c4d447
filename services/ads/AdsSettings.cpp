/*
 * Turns JSON text into an AdsSettings value and gathers a message for each problem met, instead of
 * stopping at the first bad field. ParseAdsSettings makes one Reader over the result's error list
 * and walks the sections with it, handing the second network and the service sections to two
 * helpers. A Reader check writes its target only when the value passes, so a refused field keeps
 * what it held. Settings can therefore come back half filled beside errors, and callers need ok()
 * before relying on them. The two loaders only choose the file and pass the parser along.
 */
#include "services/ads/AdsSettings.h"

#include <cctype>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"

namespace garmora {

namespace {

using eng::json::Json;

// Checks one field at a time against a JSON object. It keeps a reference to the caller's error
// list, so that list must outlive it. The find results are dereferenced only after the end() test,
// and typed reads come after a type test because get<>() throws on a mismatch.
class Reader {
public:
    Reader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    // Builds "file: pointer: reason", for example "services/ads.json: /device/dpi: missing".
    void Error(const std::string& pointer, const std::string& why) { errors_.push_back(file_ + ": " + pointer + ": " + why); }

    // Null means the problem is already reported, so callers just skip the block: a missing
    // section gives one error, not one for each of its fields. The pointer returned aims into
    // parent and is good only while that JSON value lives unchanged. For the root the pointer text
    // is "", which makes "/device" for the key "device".
    const Json* Object(const Json& parent, const std::string& pointer, const char* key) {
        auto it = parent.find(key);
        const std::string at = pointer + "/" + key;
        if (it == parent.end()) {
            Error(at, "missing");
            return nullptr;
        }
        if (!it->is_object()) {
            Error(at, "must be an object");
            return nullptr;
        }
        return &*it;
    }
    // Both bounds are inclusive. Callers with a float or integer field pass a double that already
    // holds the fallback, then convert it back, since out is untouched on every error path.
    void Number(const Json& parent, const std::string& pointer, const char* key, double lo, double hi, double& out) {
        auto it = parent.find(key);
        const std::string at = pointer + "/" + key;
        if (it == parent.end()) return Error(at, "missing");
        if (!it->is_number() || !std::isfinite(it->get<double>())) return Error(at, "must be a number");
        const double v = it->get<double>();
        if (v < lo || v > hi) {
            // A bound above 1e300 stands for no upper limit, so the message leaves it out: -1
            // against 0 to 1e308 reads "must be 0 or more", while 61 against 1 to 60 reads "must
            // be within 1 to 60".
            Error(at, hi > 1e300 ? "must be " + Text(lo) + " or more" : "must be within " + Text(lo) + " to " + Text(hi));
            return;
        }
        out = v;
    }
    void Bool(const Json& parent, const std::string& pointer, const char* key, bool& out) {
        auto it = parent.find(key);
        const std::string at = pointer + "/" + key;
        if (it == parent.end()) return Error(at, "missing");
        if (!it->is_boolean()) return Error(at, "must be true or false");
        out = it->get<bool>();
    }
    // A text of exactly `length` characters each passing `allowed`; the value is never quoted.
    void Code(const Json& parent, const std::string& pointer, const char* key, std::size_t length,
              bool (*allowed)(char), const char* what, std::string& out) {
        auto it = parent.find(key);
        const std::string at = pointer + "/" + key;
        if (it == parent.end()) return Error(at, "missing");
        bool good = it->is_string();
        if (good) {
            const std::string& s = it->get_ref<const std::string&>();
            good = s.size() == length;
            // Once good is false the && skips the character test, so a wrong length also settles
            // the result here. Length and characters share a single error.
            for (char c : s) good = good && allowed(c);
        }
        if (!good) return Error(at, "must be " + std::to_string(length) + " " + what);
        out = it->get<std::string>();
    }

    // A text; `nonEmpty` refuses "".
    void String(const Json& parent, const std::string& pointer, const char* key, bool nonEmpty, std::string& out) {
        auto it = parent.find(key);
        const std::string at = pointer + "/" + key;
        if (it == parent.end()) return Error(at, "missing");
        if (!it->is_string() || (nonEmpty && it->get_ref<const std::string&>().empty()))
            return Error(at, nonEmpty ? "must be a non-empty text" : "must be a text");
        out = it->get<std::string>();
    }
    // A whole number within lo to hi.
    void Whole(const Json& parent, const std::string& pointer, const char* key, long long lo, long long hi,
               long long& out) {
        auto it = parent.find(key);
        const std::string at = pointer + "/" + key;
        if (it == parent.end()) return Error(at, "missing");
        // The integer test comes first so the range is compared only on whole values. It looks at
        // how the number is stored: 3 passes, while 3.0 is a floating-point value and is refused.
        if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi)
            return Error(at, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = it->get<long long>();
    }

private:
    // Shortens a bound for messages. std::to_string gives six decimals, so 3600 becomes
    // "3600.000000", loses its zeros to "3600." and then the point; 0.5 ends as "0.5". The point
    // is what stops the trimming before the zeros of 3600 itself.
    static std::string Text(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string file_;
    std::vector<std::string>& errors_;
};

// The cast matters because the <cctype> functions are undefined for negative values other than
// EOF, which a plain char can hold for bytes above 127.
bool KeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }
bool HexChar(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool UpperChar(char c) { return c >= 'A' && c <= 'Z'; }
bool LowerChar(char c) { return c >= 'a' && c <= 'z'; }

void ParseSecondary(Reader& r, const Json& root, AdsSettings& s) {
    const Json* n = r.Object(root, "", "secondary");
    if (!n) return;
    const std::string at = "/secondary";
    SecondaryAdsSettings& ids = s.secondary;
    r.String(*n, at, "bannerID", false, ids.bannerID);
    r.String(*n, at, "interstitialID", true, ids.interstitialID);
    r.String(*n, at, "rewardAdUnitId", true, ids.rewardAdUnitId);
    r.String(*n, at, "rewardInterstitialAdUnitId", true, ids.rewardInterstitialAdUnitId);
    r.String(*n, at, "rectbannerID", false, ids.rectbannerID);
    eng::ads::LocalSecondarySettings& l = s.localSecondary;
    // The ceiling does not fit in 32 bits, so the amounts are read and held as long long.
    constexpr long long kMaxMicros = 1000000000000LL;
    if (const Json* m = r.Object(*n, at, "micros")) {
        r.Whole(*m, at + "/micros", "banner", 0, kMaxMicros, l.bannerMicros);
        r.Whole(*m, at + "/micros", "interstitial", 0, kMaxMicros, l.interstitialMicros);
        r.Whole(*m, at + "/micros", "rewarded", 0, kMaxMicros, l.rewardedMicros);
        r.Whole(*m, at + "/micros", "rewardedInterstitial", 0, kMaxMicros, l.rewardedInterstitialMicros);
        r.Whole(*m, at + "/micros", "appOpen", 0, kMaxMicros, l.appOpenMicros);
    }
    r.Code(*n, at, "currency", 3, UpperChar, "capital letters", l.currency);
    // Whole writes a long long, so the int goes through a temporary that starts from the current
    // value. A bad entry thus puts the old precision back, and 0 to 3 always fits the narrowing.
    long long precision = l.precision;
    r.Whole(*n, at, "precision", 0, 3, precision);
    l.precision = static_cast<int>(precision);
    const Json* info = r.Object(*n, at, "responseInfo");
    // Leaves the whole function, not just a block, so anything added below runs only when
    // responseInfo is an object.
    if (!info) return;
    const std::string infoAt = at + "/responseInfo";
    eng::ads::ResponseInfo& ri = l.response;
    // A left-out adapter and an explicit null differ: the first is an error, the second says there
    // is none and leaves the adapter fields alone.
    if (auto it = info->find("adapter"); it == info->end()) {
        r.Error(infoAt + "/adapter", "missing (null for none)");
    } else if (!it->is_null()) {
        if (!it->is_object()) {
            r.Error(infoAt + "/adapter", "must be an object or null");
        } else {
            // Set before the four texts are checked, so a bad text still leaves the flag on, with
            // the error recorded.
            ri.hasAdapter = true;
            const std::string a = infoAt + "/adapter";
            r.String(*it, a, "adSourceName", false, ri.adSourceName);
            r.String(*it, a, "adSourceId", false, ri.adSourceId);
            r.String(*it, a, "adSourceInstanceName", false, ri.adSourceInstanceName);
            r.String(*it, a, "adSourceInstanceId", false, ri.adSourceInstanceId);
        }
    }
    if (const Json* extras = r.Object(*info, infoAt, "extras"))
        for (auto it = extras->begin(); it != extras->end(); ++it) {
            // The keys are free, so each entry is judged alone: a non-text value is reported under
            // its own key and skipped, and the rest are still stored. Empty texts are accepted.
            if (!it->is_string()) r.Error(infoAt + "/extras/" + it.key(), "must be a text");
            else ri.extras[it.key()] = it->get<std::string>();
        }
}

// The three sections are independent; one that is missing or malformed does not keep the others
// from being checked.
void ParseServices(Reader& r, const Json& root, AdsSettings& s) {
    if (const Json* a = r.Object(root, "", "appOpen")) r.String(*a, "/appOpen", "unitId", true, s.appOpenAdUnitId);
    if (const Json* a = r.Object(root, "", "attribution")) {
        AttributionSettings& at = s.attribution;
        r.Bool(*a, "/attribution", "isDebug", at.isDebug);
        r.Code(*a, "/attribution", "eventToken", 6, LowerChar, "lower-case letters", at.eventToken);
        double delay = at.reportDelay;
        r.Number(*a, "/attribution", "reportDelay", 0, 3600, delay);
        at.reportDelay = static_cast<float>(delay);
        if (auto it = a->find("report"); it == a->end()) {
            r.Error("/attribution/report", "missing (null for none)");
        } else if (!it->is_null()) {
            if (!it->is_object()) {
                r.Error("/attribution/report", "must be an object or null");
            } else {
                // Filled apart and then assigned whole, so the optional becomes set only for an
                // object. With null it stays empty, meaning nothing is reported back.
                eng::svc::AttributionReport rep;
                r.String(*it, "/attribution/report", "network", false, rep.network);
                r.String(*it, "/attribution/report", "campaign", false, rep.campaign);
                r.String(*it, "/attribution/report", "creative", false, rep.creative);
                r.String(*it, "/attribution/report", "adGroup", false, rep.adGroup);
                at.report = rep;
            }
        }
    }
    if (const Json* m = r.Object(root, "", "marketing")) {
        MarketingSettings& mk = s.marketing;
        r.String(*m, "/marketing", "androidAppId", false, mk.androidAppId);
        r.String(*m, "/marketing", "androidPlatformAppId", false, mk.androidPlatformAppId);
        r.String(*m, "/marketing", "androidAccessToken", false, mk.androidAccessToken);
        r.Bool(*m, "/marketing", "debugMode", mk.debugMode);
        if (const Json* st = r.Object(*m, "/marketing", "startResult")) {
            r.Bool(*st, "/marketing/startResult", "success", mk.startResult.success);
            // Starts from 0 and is copied back in any case, so a refused code ends as 0 instead of
            // the earlier value.
            long long code = 0;
            r.Whole(*st, "/marketing/startResult", "code", -1000000, 1000000, code);
            mk.startResult.code = static_cast<int>(code);
            r.String(*st, "/marketing/startResult", "message", false, mk.startResult.message);
        }
    }
}

}  // namespace

// Only unparsable text or a root that is not an object ends the parse early, since there are no
// fields to look at then. After that every section is visited, so one run lists the problems of
// all of them.
AdsSettingsLoad ParseAdsSettings(const std::string& text, const std::string& fileName) {
    AdsSettingsLoad out;
    Json root;
    std::string why;
    Reader r(fileName, out.errors);
    if (!eng::json::Parse(text, root, &why, eng::json::kContentLimits)) {
        out.errors.push_back(fileName + ": not valid JSON: " + why);
        return out;
    }
    if (!root.is_object()) {
        out.errors.push_back(fileName + ": must be an object");
        return out;
    }
    AdsSettings& s = out.settings;
    // Above the 1e300 mark that Number treats as unlimited, so the revenue messages name only the
    // lower bound.
    constexpr double kAny = 1e308;
    if (const Json* m = r.Object(root, "", "mediation")) {
        r.Code(*m, "/mediation", "sdkKey", 86, KeyChar, "letters, digits, \"_\" or \"-\"", s.sdkKey);
        r.Code(*m, "/mediation", "interstitialAdUnitId", 16, HexChar, "hexadecimal digits", s.interstitialAdUnitId);
        r.Code(*m, "/mediation", "rewardedAdUnitId", 16, HexChar, "hexadecimal digits", s.rewardedAdUnitId);
        r.Code(*m, "/mediation", "bannerAdUnitId", 16, HexChar, "hexadecimal digits", s.bannerAdUnitId);
    }
    if (const Json* n = r.Object(root, "", "localNetwork")) {
        eng::ads::LocalAdSettings& l = s.local;
        // Carries a float field through Number's double. Starting from the field's own value keeps
        // its default when the entry is missing or out of range.
        auto seconds = [&](const char* key, double lo, double hi, float& field) {
            double v = field;
            r.Number(*n, "/localNetwork", key, lo, hi, v);
            field = static_cast<float>(v);
        };
        seconds("initSeconds", 0, 30, l.initSeconds);
        seconds("loadLatency", 0, 30, l.loadLatency);
        seconds("adSeconds", 1, 60, l.adSeconds);
        seconds("bannerRefresh", 1, 3600, l.bannerRefresh);
        if (auto it = n->find("userGroup"); it == n->end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            r.Error("/localNetwork/userGroup", "must be a non-empty text");
        else
            l.userGroup = it->get<std::string>();
        if (const Json* rev = r.Object(*n, "/localNetwork", "revenue")) {
            r.Number(*rev, "/localNetwork/revenue", "banner", 0, kAny, l.bannerRevenue);
            r.Number(*rev, "/localNetwork/revenue", "interstitial", 0, kAny, l.interstitialRevenue);
            r.Number(*rev, "/localNetwork/revenue", "rewarded", 0, kAny, l.rewardedRevenue);
        }
    }
    if (const Json* d = r.Object(root, "", "device")) {
        r.Bool(*d, "/device", "tablet", s.tablet);
        // A missing or refused dpi ends as 0, the value for "not reported".
        double dpi = 0;
        r.Number(*d, "/device", "dpi", 0, 10000, dpi);
        s.dpi = static_cast<float>(dpi);
    }
    if (const Json* b = r.Object(root, "", "banner")) {
        auto it = b->find("keepClear");
        if (it == b->end() || !it->is_array()) {
            r.Error("/banner/keepClear", "must be a list of panel paths");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& path = (*it)[i];
                // The index in the message is the position in the file. Refused entries are
                // dropped, so the stored list can be shorter; order and duplicates are kept, and
                // an empty list is fine.
                if (!path.is_string() || path.get_ref<const std::string&>().empty())
                    r.Error("/banner/keepClear/" + std::to_string(i), "must be a non-empty text");
                else
                    s.keepClearOfBanner.push_back(path.get<std::string>());
            }
        }
    }
    ParseSecondary(r, root, s);
    ParseServices(r, root, s);
    if (const Json* a = r.Object(root, "", "adBreaks")) {
        // Read as doubles and tested for wholeness afterwards, so unlike Whole this accepts 3.0.
        // An out-of-range 61 leaves the default 3 in place and gives one error, because 3 passes
        // the floor test; 2.5 is in range, fails that test and is stored as 2 beside its error.
        double seconds = s.instShowSeconds, fail = static_cast<double>(s.onFailThreshold);
        r.Number(*a, "/adBreaks", "instShowSeconds", 1, 60, seconds);
        r.Number(*a, "/adBreaks", "onFailThreshold", 1, 86400, fail);
        if (seconds != std::floor(seconds)) r.Error("/adBreaks/instShowSeconds", "must be a whole number");
        if (fail != std::floor(fail)) r.Error("/adBreaks/onFailThreshold", "must be a whole number");
        s.instShowSeconds = static_cast<int>(seconds);
        s.onFailThreshold = static_cast<long long>(fail);
        if (auto it = a->find("title"); it == a->end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            r.Error("/adBreaks/title", "must be a non-empty text");
        else
            s.adBreakInTitle = it->get<std::string>();
    }
    // Asked for first because Object would report a missing section, and this one is optional.
    // Once it is there, both switches are required.
    if (root.contains("debug"))
        if (const Json* d = r.Object(root, "", "debug")) {
            r.Bool(*d, "/debug", "adsDebug", s.adsDebug);
            r.Bool(*d, "/debug", "bannerDebug", s.bannerDebug);
        }
    // The local network has its own copy of the tablet flag. It is taken here, after the device
    // section has been read, as an earlier copy would miss the file's value.
    s.local.tablet = s.tablet;
    return out;
}

// The short second name, not the full path, is what the parser puts at the head of its messages,
// so they read the same wherever the assets directory lies.
AdsSettingsLoad LoadAdsSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / "services" / "ads.json", "services/ads.json", ParseAdsSettings);
}

AdsSettingsLoad LoadAdsSettings() { return LoadAdsSettings(eng::AssetsDir()); }

}  // namespace garmora

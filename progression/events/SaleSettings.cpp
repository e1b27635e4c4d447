/*
 * Turns the sale's JSON table into SaleSettings and collects everything wrong with it.
 * ParseSaleSettings starts from the struct's defaults, and Reader overwrites a field only with a
 * value that passes its checks, so a bad entry adds an error and leaves the default. Reading
 * continues after an error so that one pass can report several. The settings are meant for use
 * only when ok() is true.
 */
#include "progression/events/SaleSettings.h"

#include <cmath>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {
namespace {

using eng::json::Json;

struct Reader : eng::json::TableReader {
    using TableReader::TableReader;
    // Both bounds are allowed values. The type is tested first because get<double>() throws on a
    // value that is not a number.
    void Number(const Json& o, const std::string& at, const char* key, float& out, double lo, double hi) {
        const Json* v = Member(o, at, key);
        if (!v) return;
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo || v->get<double>() > hi) {
            Error(at + "/" + key, "must be a number from " + Trim(lo) + " to " + Trim(hi));
            return;
        }
        out = v->get<float>();
    }
    // A number written as 5.0 is refused, since JSON reads it as floating point. The range is
    // compared as long long, so 3000000000 is rejected before it could be cut down to an int.
    void Whole(const Json& o, const std::string& at, const char* key, int& out, int lo, int hi) {
        const Json* v = Member(o, at, key);
        if (!v) return;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            Error(at + "/" + key, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = v->get<int>();
    }
    // Shortens a bound for messages: to_string(24) gives "24.000000", the zeros go, then the bare
    // point, leaving "24"; 0.1 stays "0.1". The point that to_string writes keeps the zeros of a
    // whole number such as 60 from being stripped.
    static std::string Trim(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace

SaleSettingsLoad ParseSaleSettings(std::string_view text, std::string_view fileName) {
    SaleSettingsLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc)) return out;
    // A new setting has to be added to this list as well as read below.
    r.OnlyKeys(doc, "", {"busArrivalTriggerDayTime", "blackFridayDuration", "pool", "minClones", "maxClones", "timerPopTime",
                     "bus", "camera"});
    SaleSettings& s = out.settings;
    r.Number(doc, "", "busArrivalTriggerDayTime", s.busArrivalTriggerDayTime, 0, 24);
    r.Number(doc, "", "blackFridayDuration", s.blackFridayDuration, 1, 3600);
    r.Number(doc, "", "timerPopTime", s.timerPopTime, 0, 5);
    r.Whole(doc, "", "minClones", s.minClones, 1, 100);
    r.Whole(doc, "", "maxClones", s.maxClones, 1, 100);
    // Compares the values in force after both reads, defaults included: a minClones of 8 without a
    // valid maxClones is checked against the default 6 and reported here too.
    if (s.maxClones < s.minClones) r.Error("/maxClones", "must be at least minClones");
    if (const Json* pool = r.Member(doc, "", "pool")) {
        if (!pool->is_object()) {
            r.Error("/pool", "must be an object");
        } else {
            r.OnlyKeys(*pool, "/pool", {"maxCustomers", "minCustomerDelay", "maxCustomerDelay"});
            r.Whole(*pool, "/pool", "maxCustomers", s.maxCustomers, 1, 100);
            r.Number(*pool, "/pool", "minCustomerDelay", s.minCustomerDelay, 0, 60);
            r.Number(*pool, "/pool", "maxCustomerDelay", s.maxCustomerDelay, 0, 60);
            if (s.maxCustomerDelay < s.minCustomerDelay) r.Error("/pool/maxCustomerDelay", "must be at least minCustomerDelay");
        }
    }
    if (const Json* bus = r.Member(doc, "", "bus", false)) {
        if (!bus->is_object()) {
            r.Error("/bus", "must be an object");
        } else {
            r.OnlyKeys(*bus, "/bus", {"touristBusDuration", "busReachTime", "busLeaveTime"});
            r.Number(*bus, "/bus", "touristBusDuration", s.touristBusDuration, 1, 3600);
            r.Number(*bus, "/bus", "busReachTime", s.busReachTime, 0.1, 60);
            r.Number(*bus, "/bus", "busLeaveTime", s.busLeaveTime, 0.1, 60);
        }
    }
    if (const Json* cam = r.Member(doc, "", "camera", false)) {
        if (!cam->is_object()) {
            r.Error("/camera", "must be an object");
        } else {
            r.OnlyKeys(*cam, "/camera", {"camLerpTimeInInit", "camLerpTimeInBA", "camFocusTimeInBA", "camLerpTimeOut",
                                         "camRotateTimeInBA", "camLerpTimeInSB", "bannerAnimTriggerInitDelay"});
            const std::pair<const char*, float*> times[] = {
                {"camLerpTimeInInit", &s.camLerpTimeInInit}, {"camLerpTimeInBA", &s.camLerpTimeInBA},
                {"camFocusTimeInBA", &s.camFocusTimeInBA},   {"camLerpTimeOut", &s.camLerpTimeOut},
                {"camRotateTimeInBA", &s.camRotateTimeInBA}, {"camLerpTimeInSB", &s.camLerpTimeInSB},
                {"bannerAnimTriggerInitDelay", &s.bannerAnimTriggerInitDelay}};
            // Inside the loop, out is the field's pointer and hides the result of the same name.
            for (const auto& [key, out] : times) r.Number(*cam, "/camera", key, *out, 0, 10);
            // Times that are each in range can still add up to too much: five of 10 s make 50.3 s.
            // The defaults give 0.3 + 1 + 2 + 1.5 + 1 + 1 = 6.8 s, within the limit of 8, so a
            // table without "camera" needs no check.
            if (s.ArrivalSeconds() > SaleSettings::kMaxArrivalSeconds)
                r.Error("/camera", "the bus's arrival takes " + Reader::Trim(s.ArrivalSeconds()) +
                                       " real seconds; at most " + Reader::Trim(SaleSettings::kMaxArrivalSeconds));
        }
    }
    return out;
}

SaleSettingsLoad LoadSaleSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kSaleSettingsFile, std::string(kSaleSettingsFile), ParseSaleSettings);
}

}  // namespace garmora

/*
 * Turns the cashiers' JSON into CashierSettings and checks what it depends on elsewhere. A load
 * first gathers the template names from the character table, because the parser needs them to
 * judge the number of pays and the rewarded pair. Parsing then writes each accepted value over the
 * struct's default and goes on after a bad one, so one run reports many faults. The content check
 * builds on that load and adds the places that both store variants must offer.
 */
#include "store_operation/cashiers/CashierSettings.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "player_stock/store/StoreLayoutTable.h"

namespace garmora {

namespace {

using eng::json::Json;

// Adds range checks for single settings to the shared table reader. A missing or refused value
// leaves the output untouched, which is how the defaults of CashierSettings survive.
class Reader : public eng::json::TableReader {
public:
    using TableReader::TableReader;

    // Builds its error path from the key alone, so it suits only members at the top level of the
    // file. With positive set, 0 is refused; without it, 0 passes. Returns true only when out was
    // written.
    bool Number(const Json& o, const std::string& key, float& out, bool positive) {
        const Json* v = Member(o, "", key, false);
        if (!v) return false;
        if (!v->is_number() || !std::isfinite(v->get<double>()) || (positive ? v->get<double>() <= 0 : v->get<double>() < 0)) {
            Error("/" + key, v->dump() + (positive ? " must be a number above 0" : " must be a number of 0 or more"));
            return false;
        }
        out = v->get<float>();
        return true;
    }
    void Count(const Json& o, const std::string& key, int& out) {
        const Json* v = Member(o, "", key, false);
        if (!v) return;
        // A value written as 2.0 is refused too, since the parser holds it as a floating-point
        // number. The range is tested on the wide type, before the value is narrowed to int.
        if (!v->is_number_integer() || v->get<long long>() < 1 || v->get<long long>() > 100) {
            Error("/" + key, v->dump() + " must be a whole number from 1 to 100");
            return;
        }
        out = v->get<int>();
    }
};

}  // namespace

// Text that does not parse to an object ends the work at once; later faults are only collected.
// With errors present, the settings can therefore mix file values and defaults, so test ok()
// before using them.
CashierSettingsLoad ParseCashierSettings(const std::string& text, const std::string& fileName, std::size_t templateCount,
                                         const std::vector<std::string>& templateNames) {
    CashierSettingsLoad out;
    Json doc;
    Reader r(fileName, out.errors);
    if (!r.ParseObject(text, doc)) return out;
    CashierSettings& s = out.settings;
    // A setting read further down needs its key in this list as well.
    r.OnlyKeys(doc, "", {"cashierPayRangeFactor", "demandPays", "cashierWorkHours", "rewardedCashierWorkHours",
                         "initDelayCashierScanning", "midDelayCashierScanning", "initDelayFastCashierScanning",
                         "midDelayFastCashierScanning", "initDelay", "midDelay", "reactionAnimDelayHire",
                         "reactionAnimDelayReject", "sadWalkSpeed", "rotateDuration", "totalPooledCashiers",
                         "minDelay", "maxDelay", "maxActiveCashiers", "animChangeTime", "shuffleDelayIdleType",
                         "rewarded", "markers"});
    // Must be read before demandPays, whose entries are compared with this factor.
    r.Number(doc, "cashierPayRangeFactor", s.cashierPayRangeFactor, true);
    r.Number(doc, "cashierWorkHours", s.cashierWorkHours, true);
    r.Number(doc, "rewardedCashierWorkHours", s.rewardedCashierWorkHours, true);
    // These waits may be 0, unlike the factor, the shift lengths and the walk speed, which must be
    // above it.
    for (auto [key, field] : {std::pair{"initDelayCashierScanning", &s.initDelayCashierScanning},
                              {"midDelayCashierScanning", &s.midDelayCashierScanning},
                              {"initDelayFastCashierScanning", &s.initDelayFastCashierScanning},
                              {"midDelayFastCashierScanning", &s.midDelayFastCashierScanning},
                              {"initDelay", &s.initDelay},
                              {"midDelay", &s.midDelay},
                              {"reactionAnimDelayHire", &s.reactionAnimDelayHire},
                              {"reactionAnimDelayReject", &s.reactionAnimDelayReject},
                              {"rotateDuration", &s.rotateDuration},
                              {"minDelay", &s.minDelay},
                              {"maxDelay", &s.maxDelay},
                              {"animChangeTime", &s.animChangeTime},
                              {"shuffleDelayIdleType", &s.shuffleDelayIdleType}})
        r.Number(doc, key, *field, false);
    r.Number(doc, "sadWalkSpeed", s.sadWalkSpeed, true);
    // Compares the values after reading, defaults included: a file that sets only minDelay to 4
    // fails here, because maxDelay is still 3.
    if (s.maxDelay < s.minDelay) r.Error("/maxDelay", "must not be below minDelay");
    r.Count(doc, "totalPooledCashiers", s.totalPooledCashiers);
    r.Count(doc, "maxActiveCashiers", s.maxActiveCashiers);
    // The default counts here too: totalPooledCashiers of 1 on its own fails against the default
    // of 2 active cashiers.
    if (s.maxActiveCashiers > s.totalPooledCashiers) r.Error("/maxActiveCashiers", "must not be above totalPooledCashiers");

    const Json* pays = r.Member(doc, "", "demandPays");
    // At least one pay is required even when no template was found, so an empty list never passes.
    // More pays than templates are accepted.
    if (pays && (!pays->is_array() || pays->size() < std::max<std::size_t>(templateCount, 1)))
        r.Error("/demandPays", "must list one pay for each of the " + std::to_string(templateCount) +
                                   " cashier templates or more");
    else if (pays)
        for (std::size_t i = 0; i < pays->size(); ++i) {
            const Json& p = (*pays)[i];
            const std::string at = "/demandPays/" + std::to_string(i);
            // A refused entry is reported under its index in the file and skipped, which leaves
            // demandPays shorter than the file's list.
            if (!p.is_number() || !std::isfinite(p.get<double>()) || p.get<double>() > 1e6) {
                r.Error(at, p.dump() + " is not a pay");
                continue;
            }
            // The lowest pay the panel offers is the demand less the range factor: it must stay above 0.
            if (p.get<double>() <= s.cashierPayRangeFactor) {
                // With a factor of 100, a demand of 100 is refused, while 101 passes and leaves a
                // lowest offer of 1.
                const double f = s.cashierPayRangeFactor;
                // Prints a whole factor without decimals, as "100" and not "100.0".
                const std::string factor = f == std::floor(f) ? std::to_string(static_cast<long long>(f)) : Json(f).dump();
                r.Error(at, p.dump() + " is not above the pay range factor " + factor);
                continue;
            }
            s.demandPays.push_back(p.get<float>());
        }

    const Json* rew = r.Member(doc, "", "rewarded");
    if (rew && !rew->is_object()) r.Error("/rewarded", "must be an object");
    else if (rew) {
        r.OnlyKeys(*rew, "/rewarded", {"female", "male", "initialDelay"});
        // The lookup is optional because the error below covers a missing key as well as a wrong
        // type or an unknown name. The name must match a template's exactly, including case.
        auto tpl = [&](const char* key, std::string& out) {
            const Json* v = r.Member(*rew, "/rewarded", key, false);
            if (!v || !v->is_string() ||
                std::find(templateNames.begin(), templateNames.end(), v->get<std::string>()) == templateNames.end()) {
                r.Error(std::string("/rewarded/") + key, "must name a cashier template of characters/characters.json");
                return;
            }
            out = v->get<std::string>();
        };
        tpl("female", s.rewardedFemale);
        tpl("male", s.rewardedMale);
        const Json* d = r.Member(*rew, "/rewarded", "initialDelay", false);
        // The type is tested first, since converting a JSON string to a number would throw. An
        // absent delay keeps the default of 0.
        if (d && (!d->is_number() || d->get<double>() < 0 || !std::isfinite(d->get<double>())))
            r.Error("/rewarded/initialDelay", "must be a number of 0 or more");
        else if (d)
            s.rewardedInitialDelay = d->get<float>();
    } else {
        out.errors.push_back(fileName + ": /rewarded: missing");
    }
    // Marker faults join the same list, so they also make ok() false.
    if (const Json* markers = r.Member(doc, "", "markers", false)) s.markers = ReadCashierMarkers(*markers, fileName, out.errors);
    return out;
}

namespace {
// The cashier templates' names, in their order, from the character table (its own faults are
// reported by the character content check).
std::vector<std::string> CashierTemplateNames(const std::filesystem::path& assetsDir) {
    std::vector<std::string> names;
    const auto text = eng::ReadTextFile(assetsDir / "characters" / "characters.json");
    Json doc;
    // An unusable character table gives an empty list and no message from here. The names of the
    // rewarded pair then match nothing and are reported as faults of the cashier settings.
    if (!text || !eng::json::Parse(*text, doc, nullptr, eng::json::kContentLimits) || !doc.is_object()) return names;
    auto it = doc.find("cashiers");
    if (it == doc.end() || !it->is_array()) return names;
    // Entries without a text name are passed over, so they do not raise the number of pays the
    // settings must list.
    for (const Json& c : *it)
        if (c.is_object() && c.contains("name") && c["name"].is_string()) names.push_back(c["name"].get<std::string>());
    return names;
}
}  // namespace

CashierSettingsLoad LoadCashierSettings(const std::filesystem::path& assetsDir) {
    const std::vector<std::string> names = CashierTemplateNames(assetsDir);
    return eng::LoadContentFile(assetsDir / "cashiers" / "cashiers.json", kCashierSettingsName,
                                [&](const std::string& text, const std::string& name) {
                                    return ParseCashierSettings(text, name, names.size(), names);
                                });
}

std::vector<std::string> CashierContentErrors(const std::filesystem::path& assetsDir) {
    CashierSettingsLoad load = LoadCashierSettings(assetsDir);
    const StoreLayoutLoad layout = LoadStoreLayout(assetsDir);
    // Faults in the settings also end the check here, so layout faults may show up only once the
    // settings load. An empty result does not prove that the layout loaded.
    if (!load.ok() || !layout.ok()) return load.errors;  // the layout reports its own faults
    // The places the cashiers need; their indices and paths the layout's own check covers.
    const std::string file = std::string(kStoreLayoutFile);
    // Each variant is checked on its own, so a place found only in the big store does not satisfy
    // the small one.
    for (bool smallStore : {false, true}) {
        const StoreLayoutDoc doc = layout.layout.ForVariant(smallStore);
        const std::string store = smallStore ? " of the small store" : " of the big store";
        if (doc.OfKind(StoreObjectKind::CashierSpawn).empty())
            load.errors.push_back(file + ": objects: needs at least one cashierSpawn" + store);
        // Exactly one of each is required: two counter positions fail just as none does. Spawn
        // points, by contrast, may be many.
        for (StoreObjectKind k : {StoreObjectKind::CashierCounterPos, StoreObjectKind::CashierFrontDir,
                                  StoreObjectKind::RewardedCashierSpot})
            if (doc.OfKind(k).size() != 1)
                load.errors.push_back(file + ": objects: needs one " + std::string(StoreObjectKindName(k)) + store);
    }
    return load.errors;
}

}  // namespace garmora

/*
 * Turns the customers' tuning document into a ShoppingSettings, or into a list of what is wrong
 * with it. The reader goes through the document section by section and fills a local copy that
 * starts at the defaults; a number that fails its check leaves the default and adds an error.
 * Checks between fields and against the animation clips follow the reads they depend on. The local
 * copy reaches the result only while the error list is empty, so a caller gets the file's values
 * or the plain defaults, not a mix. The loading functions add the file access and, for the error
 * listing, a clip library.
 */
#include "store_operation/customers/ShoppingSettings.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/ClipLibrary.h"
#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {
namespace {

using eng::json::Json;
using eng::json::TableReader;

// Number and Int write to out as their last step, so a rejected or absent value leaves the field
// at the default it had. They take the section as a pointer and do nothing on null, which spares
// the caller a test after Section has failed.
struct Reader : TableReader {
    using TableReader::TableReader;

    // Null stands for a section that is absent or no object; the reads that follow then pass over
    // its fields instead of adding an error for each.
    const Json* Section(const Json& doc, const char* key, std::initializer_list<std::string_view> fields) {
        const Json* s = Member(doc, "", key);
        if (!s) return nullptr;
        if (!s->is_object()) {
            Error(key, "must be an object");
            return nullptr;
        }
        OnlyKeys(*s, key, fields);
        return s;
    }
    // A finite number above min (or at least min when inclusive).
    void Number(const Json* s, const char* section, const char* key, float& out, float min, bool inclusive) {
        if (!s) return;
        const Json* v = Member(*s, section, key);
        if (!v) return;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            Error(Sub(section, key), "must be a number, not " + v->dump());
            return;
        }
        const float f = v->get<float>();
        // With min 0, an exclusive bound refuses 0, as for PickAnimSpeed, which is a divisor
        // later; an inclusive one takes it, as for rotateDuration.
        if (inclusive ? f < min : f <= min) {
            Error(Sub(section, key), std::string("must be ") + (inclusive ? "at least " : "above ") + std::to_string(min));
            return;
        }
        out = f;
    }
    void Int(const Json* s, const char* section, const char* key, int& out, int min) {
        if (!s) return;
        const Json* v = Member(*s, section, key);
        if (!v) return;
        // The value is compared as long long before it is narrowed, and the ceiling of 1000000
        // keeps it well within an int.
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > 1000000) {
            Error(Sub(section, key), "must be a whole number from " + std::to_string(min) + ", not " + v->dump());
            return;
        }
        out = v->get<int>();
    }
};

// Two hex digits per channel are scaled from 0-255 to 0-1, with alpha fixed at 1: "#FF8000" gives
// 1, 128/255 = 0.502 and 0. On failure out is left as it was.
bool HexColor(const std::string& s, eng::Vec4& out) {
    unsigned r = 0, g = 0, b = 0;
    if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
    out = {r / 255.f, g / 255.f, b / 255.f, 1.f};
    return true;
}

}  // namespace

ShoppingSettingsLoad ParseShoppingSettings(const std::string& text, const std::string& file,
                                           const eng::anim::ClipLibrary* clips) {
    ShoppingSettingsLoad out;
    Reader r(file, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "", {"shoppingController", "customer", "pool", "counterBag"});
    ShoppingSettings s;

    const char* sc = "shoppingController";
    const Json* shop = r.Section(doc, sc,
                                 {"LicenseOneMaxItemsBought", "MaxItemsBoughtCap", "PickAnimSpeed", "PickAnimDuration_High",
                                  "PickAnimDuration_Mid", "PickAnimDuration_Low", "PickAnimDuration_Lowest",
                                  "productPickJumpAmplitude", "RackToBag_LerpTime", "RackToBag_ScaleTime"});
    r.Int(shop, sc, "LicenseOneMaxItemsBought", s.LicenseOneMaxItemsBought, 1);
    r.Int(shop, sc, "MaxItemsBoughtCap", s.MaxItemsBoughtCap, 1);
    r.Number(shop, sc, "PickAnimSpeed", s.PickAnimSpeed, 0, false);
    // Each row ties a key to its field in s and to a clip name, so that the reads and the length
    // check below run over the same list.
    const struct {
        const char* key;
        float* field;
        const char* clip;
    } picks[] = {{"PickAnimDuration_High", &s.PickAnimDuration_High, "PickHigh"},
                 {"PickAnimDuration_Mid", &s.PickAnimDuration_Mid, "PickMid"},
                 {"PickAnimDuration_Low", &s.PickAnimDuration_Low, "PickLow"},
                 {"PickAnimDuration_Lowest", &s.PickAnimDuration_Lowest, "PickLowest"}};
    for (const auto& p : picks) r.Number(shop, sc, p.key, *p.field, 0, false);
    r.Number(shop, sc, "productPickJumpAmplitude", s.productPickJumpAmplitude, 0, true);
    r.Number(shop, sc, "RackToBag_LerpTime", s.RackToBag_LerpTime, 0, false);
    r.Number(shop, sc, "RackToBag_ScaleTime", s.RackToBag_ScaleTime, 0, false);
    // The customer waits out its pick by these durations: each must be its clip's length.
    if (clips && shop && out.errors.empty()) {
        for (const auto& p : picks) {
            const eng::anim::Clip* clip = clips->Find(p.clip);
            // At speed 2 an entry of 4.666 plays for 2.333 s, and that is what gets compared with
            // the clip. A difference of up to 0.001 s passes, which leaves room for rounded
            // entries.
            const float played = *p.field / s.PickAnimSpeed;
            if (!clip)
                r.Error(TableReader::Sub(sc, p.key), std::string("no clip named ") + TableReader::Quoted(p.clip));
            else if (std::fabs(played - clip->length) > 0.001f)
                r.Error(TableReader::Sub(sc, p.key), "lasts " + std::to_string(played) + " s after PickAnimSpeed, but " +
                                                         p.clip + " lasts " + std::to_string(clip->length) + " s");
        }
    }

    const char* cu = "customer";
    const Json* customer = r.Section(doc, cu,
                                     {"shoppingBagEnableDelay", "walkSpeed", "rotateDuration", "walkStyleShuffle_Delay",
                                      "walkStyleChange_Time", "waitStateShuffle_Delays", "waitStateChange_Time"});
    r.Number(customer, cu, "shoppingBagEnableDelay", s.shoppingBagEnableDelay, 0, true);
    r.Number(customer, cu, "walkSpeed", s.walkSpeed, 0, false);
    r.Number(customer, cu, "rotateDuration", s.rotateDuration, 0, true);
    r.Number(customer, cu, "walkStyleShuffle_Delay", s.walkStyleShuffle_Delay, 0, false);
    r.Number(customer, cu, "walkStyleChange_Time", s.walkStyleChange_Time, 0, true);
    r.Number(customer, cu, "waitStateChange_Time", s.waitStateChange_Time, 0, true);
    // One waiting time per pose: the waiting routine reads the entry of the pose it leaves.
    if (const Json* delays = customer ? r.Member(*customer, cu, "waitStateShuffle_Delays") : nullptr) {
        const std::string at = r.Sub(cu, "waitStateShuffle_Delays");
        // The size must equal that of the fixed array in the settings, which keeps the copy below
        // within its bounds.
        bool good = delays->is_array() && delays->size() == s.waitStateShuffle_Delays.size();
        for (std::size_t i = 0; good && i < delays->size(); ++i)
            good = (*delays)[i].is_number() && std::isfinite((*delays)[i].get<double>()) && (*delays)[i].get<double>() > 0;
        if (!good) {
            r.Error(at, "must be a list of five waiting times above 0, one per pose, not " + delays->dump());
        } else {
            // Copied only once every entry has passed, so a bad one does not leave a half-replaced
            // list.
            for (std::size_t i = 0; i < delays->size(); ++i) s.waitStateShuffle_Delays[i] = (*delays)[i].get<float>();
        }
    }
    // Measured against the lowest pick in played seconds: by the defaults, 0.6 against 2.333 / 1.
    // The extra 0.0001 keeps float rounding from refusing a delay equal to the pick.
    if (customer && shop && s.shoppingBagEnableDelay > s.PickAnimDuration_Lowest / s.PickAnimSpeed + 1e-4f)
        r.Error(TableReader::Sub(cu, "shoppingBagEnableDelay"), "must not be longer than a pick");

    const char* po = "pool";
    const Json* pool = r.Section(doc, po, {"minDelay", "maxDelay", "doorBExpansionNo", "doorCExpansionNo"});
    r.Number(pool, po, "minDelay", s.minDelay, 0, true);
    r.Number(pool, po, "maxDelay", s.maxDelay, 0, true);
    r.Int(pool, po, "doorBExpansionNo", s.doorBExpansionNo, 1);
    r.Int(pool, po, "doorCExpansionNo", s.doorCExpansionNo, 1);
    if (pool && s.maxDelay < s.minDelay) r.Error(TableReader::Sub(po, "maxDelay"), "must be at least minDelay");

    const char* cb = "counterBag";
    if (const Json* bag = r.Section(doc, cb, {"size", "color", "catchClip"})) {
        if (const Json* v = r.Member(*bag, cb, "size")) {
            if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() && (*v)[2].is_number() &&
                (*v)[0].get<float>() > 0 && (*v)[1].get<float>() > 0 && (*v)[2].get<float>() > 0)
                s.bagSize = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
            else
                r.Error(TableReader::Sub(cb, "size"), "must be three numbers above 0");
        }
        // HexColor writes s.bagColor while the condition is evaluated, and the string test before
        // it keeps get<std::string> away from other types.
        if (const Json* v = r.Member(*bag, cb, "color"); v && !(v->is_string() && HexColor(v->get<std::string>(), s.bagColor)))
            r.Error(TableReader::Sub(cb, "color"), "must be \"#RRGGBB\", not " + v->dump());
        s.bagCatchClip = r.Text(*bag, cb, "catchClip");
        if (clips && !s.bagCatchClip.empty() && !clips->Find(s.bagCatchClip))
            r.Error(TableReader::Sub(cb, "catchClip"), "no clip named " + TableReader::Quoted(s.bagCatchClip));
    }
    if (out.errors.empty()) out.settings = s;
    return out;
}

ShoppingSettingsLoad LoadShoppingSettings(const std::filesystem::path& assetsDir, const eng::anim::ClipLibrary* clips) {
    return eng::LoadContentFile(assetsDir / kShoppingSettingsFile, kShoppingSettingsFile,
                                [&](const std::string& text, const std::string& name) {
                                    return ParseShoppingSettings(text, name, clips);
                                });
}

std::vector<std::string> ShoppingSettingsErrors(const std::filesystem::path& assetsDir) {
    // The library lives only for this call; the errors returned are strings of their own. Passing
    // it turns on the clip checks that a null library skips.
    eng::anim::ClipLibrary clips;
    clips.LoadFolder(assetsDir / "anim" / "clips");
    return LoadShoppingSettings(assetsDir, &clips).errors;
}

}  // namespace garmora

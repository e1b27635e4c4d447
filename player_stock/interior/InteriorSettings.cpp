/*
 * Turns the interior JSON into an InteriorSettings value, collecting problems in the load's errors
 * instead of stopping at the first. The file overloads find the textures folder and pass the text
 * to the parser, which reads the top-level keys and uses one reader for both look lists. A failed
 * text field ends up empty while a failed number keeps its default, so the settings are meaningful
 * when ok() holds.
 */
#include "player_stock/interior/InteriorSettings.h"

#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "player_stock/interior/PointerReader.h"

namespace garmora {
namespace {

using eng::json::Json;
using Reader = PointerReader;

std::string Ptr(const std::string& at, std::string_view key) { return Reader::Ptr(at, key); }
std::string Ptr(const std::string& at, std::size_t i) { return Reader::Ptr(at, i); }

// Shared by floors and walls. A look with errors is still appended, so the remaining fields and
// looks are checked in the same pass.
void ReadLooks(Reader& r, const Json& doc, const char* key, const std::filesystem::path& textures,
               std::vector<InteriorLook>& out) {
    r.ObjectList(doc, "", key, "looks", [&](const Json& o, const std::string& p, std::size_t i) {
        r.OnlyKeys(o, p, {"name", "texture", "color", "tiling", "paymentMethod", "price"});
        InteriorLook look;
        look.name = r.Name(o, p, "name");
        look.texture = r.Name(o, p, "texture");
        // The table gives the name without extension: "oak" needs textures/oak.png. An empty name
        // is skipped, as it would search for a bare ".png".
        if (!look.texture.empty() && !std::filesystem::exists(textures / (look.texture + ".png")))
            r.Error(Ptr(p, "texture"), "no picture named 'textures/" + look.texture + "'");
        float rgb[3] = {1, 1, 1};
        // Alpha is fixed at 1. A failed read leaves the look's default white.
        if (r.Numbers(o, p, "color", rgb, 3, 0.f, 1.f)) look.color = {rgb[0], rgb[1], rgb[2], 1.f};
        r.Numbers(o, p, "tiling", &look.tiling.x, 2, 0.01f, 100.f);
        const std::string payment = r.Name(o, p, "paymentMethod");
        // Name returns an empty string when it has no usable value, so cash stays and no second
        // message is added here.
        if (payment == "rewardedAd")
            look.paymentMethod = PaymentMethod::rewardedAd;
        else if (!payment.empty() && payment != "cash")
            r.Error(Ptr(p, "paymentMethod"), "must be \"cash\" or \"rewardedAd\"");
        if (const Json* v = r.Member(o, p, "price")) {
            // Comparing as long long comes before narrowing: 3000000000 is refused rather than
            // wrapped into an int. 5.0 is refused too, being a float in JSON.
            if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= 100000000)
                look.price = v->get<int>();
            else
                r.Error(Ptr(p, "price"), "must be a whole number of dollars of at least 0");
        }
        // The manager unlocks index 0 without payment, so a price here would contradict it.
        if (i == 0 && look.price != 0) r.Error(Ptr(p, "price"), "the store's own look (the first) must be free");
        out.push_back(std::move(look));
    });
}

}  // namespace

InteriorSettingsLoad ParseInteriorSettings(std::string_view text, std::string_view fileName,
                                           const std::filesystem::path& textures) {
    InteriorSettingsLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    // Without a parsed object there is nothing to read, so the errors go back with default
    // settings.
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "", {"surfaces", "previewCamPos", "canvasesToTurnOffOn", "table", "floors", "walls"});
    InteriorSettings& s = out.settings;
    if (const Json* o = r.ObjectMember(doc, "", "surfaces")) {
        r.OnlyKeys(*o, "/surfaces", {"floor", "walls"});
        s.floorSurface = r.Name(*o, "/surfaces", "floor");
        s.wallSurface = r.Name(*o, "/surfaces", "walls");
    }
    if (const Json* o = r.ObjectMember(doc, "", "previewCamPos")) {
        r.OnlyKeys(*o, "/previewCamPos", {"position", "rotation"});
        // Numbers checks all three values before writing, so a bad one leaves the whole vector
        // untouched.
        r.Numbers(*o, "/previewCamPos", "position", &s.previewCamPosition.x, 3, -1000.f, 1000.f);
        r.Numbers(*o, "/previewCamPos", "rotation", &s.previewCamRotation.x, 3, -360.f, 360.f);
    }
    if (const Json* v = r.Member(doc, "", "canvasesToTurnOffOn")) {
        if (!v->is_array()) r.Error("/canvasesToTurnOffOn", "must be a list of canvas names");
        else
            for (std::size_t i = 0; i < v->size(); ++i) {
                // Bad entries are reported and left out: ["Hud", ""] keeps "Hud" and reports
                // /canvasesToTurnOffOn/1.
                if ((*v)[i].is_string() && !(*v)[i].get_ref<const std::string&>().empty())
                    s.canvasesToTurnOffOn.push_back((*v)[i].get<std::string>());
                else
                    r.Error(Ptr("/canvasesToTurnOffOn", i), "must be a non-empty text");
            }
    }
    s.table = r.Name(doc, "", "table");
    ReadLooks(r, doc, "floors", textures, s.floors);
    ReadLooks(r, doc, "walls", textures, s.walls);
    return out;
}

InteriorSettingsLoad LoadInteriorSettings(const std::filesystem::path& assetsDir) {
    const std::filesystem::path textures = assetsDir / "pictures" / "textures";
    return eng::LoadContentFile(assetsDir / kInteriorSettingsFile, std::string(kInteriorSettingsFile),
                                [&](std::string_view text, std::string_view name) {
                                    return ParseInteriorSettings(text, name, textures);
                                });
}

InteriorSettingsLoad LoadInteriorSettings() { return LoadInteriorSettings(eng::AssetsDir()); }

}  // namespace garmora

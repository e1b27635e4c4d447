/*
 * Turns the checkout's JSON settings into a MoneyTable and checks them on the way. Loading reads
 * the file and hands its text to the parser, which fills a local table section by section and
 * collects a message with a path for each problem, so one run can report several mistakes.
 * Templates are read before denominations because a denomination is checked against the template
 * names, and denominations before the tutorial keys because those must not clash with a
 * denomination. The local table reaches the caller only when no error was collected.
 */
#include "store_operation/checkout/MoneyTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "store_operation/checkout/CurrencyHolder.h"

namespace garmora {

namespace {

// Reads two hex digits per channel and scales them to 0..1: "#7CB342" gives 124/255, 179/255 and
// 66/255, with alpha left at 1. The colour is written only after the whole text has passed, so a
// failed call leaves out as it was.
bool HexColor(const std::string& s, eng::Vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Seven characters give three rounds (i = 0 to 2) and nine give four, the fourth replacing the
    // default alpha.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const std::string byte = s.substr(1 + i * 2, 2);
        // Checked before std::stoi, which would throw on a pair without digits and would accept a
        // sign or a leading space.
        if (byte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        c[i] = static_cast<float>(std::stoi(byte, nullptr, 16)) / 255.f;
    }
    out = eng::Vec4{c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

MoneyTableLoad ParseMoneyTable(const std::string& text, const std::string& fileName) {
    MoneyTableLoad out;
    auto error = [&](const std::string& path, const std::string& message) {
        out.errors.push_back(fileName + ": " + path + ": " + message);
    };
    eng::json::Json root;
    if (!eng::json::TableReader(fileName, out.errors).ParseObject(text, root)) return out;
    MoneyTable t;
    // An unknown name is an error, so a misspelt optional field is reported instead of silently
    // leaving its default in force.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "endPanelLifeTime" && it.key() != "stackYFactor" && it.key() != "denominations" &&
            it.key() != "templates" && it.key() != "tutorialKeys" && it.key() != "counterCamera")
            error("/" + it.key(), "unknown field");
    if (auto it = root.find("endPanelLifeTime"); it != root.end()) {
        if (!it->is_number() || !(it->get<double>() > 0) || it->get<double>() > 10)
            error("/endPanelLifeTime", "must be a number above 0 and at most 10");
        else
            t.endPanelLifeTime = it->get<float>();
    }
    if (auto it = root.find("stackYFactor"); it != root.end()) {
        if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 0.5)
            error("/stackYFactor", "must be a number from 0 to 0.5");
        else
            t.stackYFactor = it->get<float>();
    }
    const auto templates = root.find("templates");
    if (templates == root.end() || !templates->is_array()) {
        error("/templates", "must be a list");
    } else {
        for (std::size_t i = 0; i < templates->size(); ++i) {
            const eng::json::Json& r = (*templates)[i];
            const std::string path = "/templates/" + std::to_string(i);
            MoneyTemplate m;
            if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) {
                error(path, "needs a name");
                // The entry is dropped without a name, so a denomination that relied on it gets an
                // error of its own further down.
                continue;
            }
            m.name = r["name"].get<std::string>();
            if (auto s = r.find("size"); s != r.end()) {
                if (!s->is_array() || s->size() != 3 || !(*s)[0].is_number() || !(*s)[1].is_number() || !(*s)[2].is_number())
                    error(path + "/size", "must be three numbers");
                else
                    m.size = eng::Vec3{(*s)[0].get<float>(), (*s)[1].get<float>(), (*s)[2].get<float>()};
            }
            if (auto c = r.find("color"); c != r.end() && (!c->is_string() || !HexColor(c->get<std::string>(), m.color)))
                error(path + "/color", "must be #RRGGBB or #RRGGBBAA");
            // A template with a bad size or colour is still added: its name then counts below, and
            // the denomination using it does not raise a second, misleading error.
            t.templates.push_back(m);
        }
    }
    const auto denominations = root.find("denominations");
    if (denominations == root.end() || !denominations->is_array() || denominations->empty()) {
        error("/denominations", "must be a list of at least one");
    } else {
        std::set<std::string> names;
        for (const MoneyTemplate& m : t.templates) names.insert(m.name);
        for (std::size_t i = 0; i < denominations->size(); ++i) {
            const eng::json::Json& r = (*denominations)[i];
            const std::string path = "/denominations/" + std::to_string(i);
            if (!r.is_object() || !r.contains("value") || !r["value"].is_number() || !(r["value"].get<double>() > 0) ||
                r["value"].get<double>() > 1000) {
                error(path + "/value", "must be a number above 0 and at most 1000");
                continue;
            }
            Denomination d;
            d.value = r["value"].get<float>();
            d.label = r.contains("label") && r["label"].is_string() ? r["label"].get<std::string>() : std::string{};
            if (d.label.empty()) error(path + "/label", "must be a text");
            // The value is turned into text the same way the money holder does it at run time, so
            // a denomination that passes here has a template under the name looked up later.
            if (!names.count(CurrencyTemplateName(d.value)))
                error(path + "/value", "no money template named '" + CurrencyTemplateName(d.value) + "'");
            t.denominations.push_back(d);
        }
    }
    // The whole section may be left out, which keeps the defaults, but once it is there all four
    // keys have to be given.
    if (auto keys = root.find("tutorialKeys"); keys != root.end()) {
        if (!keys->is_object()) {
            error("/tutorialKeys", "must be an object of reset, undo, ok and dot");
        } else {
            // Each special number must be told apart from every key a player can press.
            std::set<long long> taken;
            // Compared in cents, so the test is on whole numbers and not on floats; a keypad digit
            // counts as that many dollars, so 5 is entered as 500. A $5 denomination and the digit
            // 5 share an entry, which is fine because only the special keys below have to be new.
            for (const Denomination& d : t.denominations) taken.insert(eng::ToCents(d.value));
            for (int digit = 0; digit <= 9; ++digit) taken.insert(digit * 100LL);
            // The pointers lead into the local table, so the loop below stores each value straight
            // into its field.
            const std::pair<const char*, float*> fields[] = {
                {"reset", &t.resetKey}, {"undo", &t.undoKey}, {"ok", &t.okKey}, {"dot", &t.dotKey}};
            for (auto it = keys->begin(); it != keys->end(); ++it)
                if (it.key() != "reset" && it.key() != "undo" && it.key() != "ok" && it.key() != "dot")
                    error("/tutorialKeys/" + it.key(), "unknown field");
            for (const auto& [name, field] : fields) {
                const std::string path = std::string("/tutorialKeys/") + name;
                auto v = keys->find(name);
                // The type is tested first, since reading a non-number as a double would throw.
                // The limit of 1e6 comes to 1e8 cents, well inside a long long.
                if (v == keys->end() || !v->is_number() || !std::isfinite(v->get<double>()) ||
                    std::fabs(v->get<double>()) > 1e6) {
                    error(path, "must be a number");
                    continue;
                }
                *field = v->get<float>();
                // Insert reports false for a number already in the set. With reset and undo both
                // at -1 the first enters -100 and the second is refused, so the error lands on
                // undo, the later of the two in the list.
                if (!taken.insert(eng::ToCents(*field)).second)
                    error(path, "must differ from every key value and the other tutorial keys");
            }
        }
    }
    // Each lens field is optional and checked by itself; one that is absent keeps the default from
    // CounterCameraLens.
    if (auto cam = root.find("counterCamera"); cam != root.end()) {
        CounterCameraLens& lens = t.counterCamera;
        if (!cam->is_object()) {
            error("/counterCamera", "must be an object");
        } else {
            for (auto it = cam->begin(); it != cam->end(); ++it)
                if (it.key() != "fieldOfView" && it.key() != "referenceResolution" && it.key() != "mode" &&
                    it.key() != "matchWidthOrHeight")
                    error("/counterCamera/" + it.key(), "unknown field");
            if (auto v = cam->find("fieldOfView"); v != cam->end()) {
                if (!v->is_number() || !(v->get<double>() >= 10) || v->get<double>() > 120)
                    error("/counterCamera/fieldOfView", "must be a number from 10 to 120");
                else
                    lens.fieldOfView = v->get<float>();
            }
            if (auto v = cam->find("referenceResolution"); v != cam->end()) {
                if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
                    !((*v)[0].get<double>() >= 1) || !((*v)[1].get<double>() >= 1))
                    error("/counterCamera/referenceResolution", "must be a width and a height of 1 or more");
                else
                    lens.referenceWidth = (*v)[0].get<float>(), lens.referenceHeight = (*v)[1].get<float>();
            }
            if (auto v = cam->find("mode"); v != cam->end()) {
                static const char* const kModes[] = {"ConstantHeight", "ConstantWidth", "MatchWidthOrHeight", "Expand",
                                                     "Shrink"};
                // A value that is not a string ends at the same end marker as an unknown name, so
                // one message covers both. The position in kModes becomes the stored number,
                // "MatchWidthOrHeight" giving 2, so the order of this list must stay in step with
                // the fitter's modes.
                const auto* at = v->is_string() ? std::find(std::begin(kModes), std::end(kModes), v->get<std::string>())
                                                : std::end(kModes);
                if (at == std::end(kModes))
                    error("/counterCamera/mode",
                          "must be ConstantHeight, ConstantWidth, MatchWidthOrHeight, Expand or Shrink");
                else
                    lens.mode = static_cast<int>(at - std::begin(kModes));
            }
            if (auto v = cam->find("matchWidthOrHeight"); v != cam->end()) {
                if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > 1)
                    error("/counterCamera/matchWidthOrHeight", "must be a number from 0 to 1");
                else
                    lens.matchWidthOrHeight = v->get<float>();
            }
        }
    }
    // After any error the caller gets a table of plain defaults, never a half-filled one, so ok()
    // has to be asked before the table is used.
    if (out.errors.empty()) out.table = std::move(t);
    return out;
}

MoneyTableLoad LoadMoneyTable(const std::filesystem::path& assetsDir) {
    const auto path = assetsDir / "checkout" / "checkout.json";
    const auto text = eng::ReadTextFile(path);
    // An unreadable file becomes an ordinary entry in errors, so callers handle it the same way as
    // bad content.
    if (!text) {
        MoneyTableLoad out;
        out.errors.push_back("checkout/checkout.json: cannot be read");
        return out;
    }
    return ParseMoneyTable(*text, "checkout/checkout.json");
}

}  // namespace garmora

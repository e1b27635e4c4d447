/*
 * Turns the characters' JSON text into a CharacterTable and gathers the faults it meets instead of
 * stopping at the first bad value. A reader checks and converts single values, falling back to
 * defaults. The document loader runs it over controllers, then rigs, then templates, because a
 * template is held against the rig of its gender, and last holds the controllers against the rigs
 * their kinds use. The table comes back even when it is faulty, so callers must look at the errors
 * first.
 */
#include "store_operation/characters/CharacterTable.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "engine/ui/Graphic.h"

namespace garmora {
namespace {

using eng::json::Json;
using eng::json::TableReader;

// The slots a part may name and a template may fill. Two messages below spell them out by hand, so
// a change here must be made there too.
const std::vector<std::string> kColorSlots{"skin", "hair", "top", "bottom", "shoes", "accent", "eyes"};

// Each method reports a wrong value under its JSON path and still returns something usable, so one
// pass over the document can report many faults.
struct Reader : TableReader {
    using TableReader::TableReader;

    // Empty text stands for missing or faulty, since a valid value is never empty. Callers test
    // for it to skip checks that would only add a second message about the same value.
    std::string Text(const Json& o, const std::string& path, const char* key, bool required = true) {
        const Json* v = Member(o, path, key, required);
        if (!v) return {};
        if (!v->is_string() || v->get<std::string>().empty()) {
            Error(Sub(path, key), "must be a non-empty text");
            return {};
        }
        return v->get<std::string>();
    }

    // The vector is taken whole or not at all: [1, 2] or [1, "2", 3] is reported and gives def,
    // with no component carried over.
    eng::Vec3 Vec(const Json& o, const std::string& path, const char* key, eng::Vec3 def) {
        const Json* v = Member(o, path, key, false);
        if (!v) return def;
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
            Error(Sub(path, key), "must be [x, y, z]");
            return def;
        }
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }

    // The limit itself is refused: 0 and -1.5 are both reported and give def.
    float Positive(const Json& o, const std::string& path, const char* key, float def) {
        const Json* v = Member(o, path, key, false);
        if (!v) return def;
        if (!v->is_number() || !(v->get<double>() > 0)) {
            Error(Sub(path, key), "must be a number above 0");
            return def;
        }
        return v->get<float>();
    }

    // The match is exact, so "female" is refused. Without a value the callers leave their field at
    // the struct's default, Female, and go on.
    std::optional<Gender> GenderOf(const Json& o, const std::string& path) {
        const std::string g = Text(o, path, "gender");
        if (g == "Female") return Gender::Female;
        if (g == "Male") return Gender::Male;
        if (!g.empty()) Error(Sub(path, "gender"), "must be \"Female\" or \"Male\", not \"" + g + "\"");
        return std::nullopt;
    }

    // Only checks the text: the parsed colour is dropped, and the part keeps the slot name or
    // literal as written.
    bool ColorText(const std::string& s, const std::string& path, bool slotsAllowed) {
        if (slotsAllowed && std::find(kColorSlots.begin(), kColorSlots.end(), s) != kColorSlots.end()) return true;
        eng::ui::Color c;
        if (!s.empty() && s[0] == '#' && eng::ui::ParseColor(s, c)) return true;
        Error(path, "\"" + s + "\" is neither a colour slot (skin, hair, top, bottom, shoes, accent, eyes) nor #RRGGBB");
        return false;
    }

    // A value that is no object still yields a default part, so the node's part list keeps one
    // entry for each item of the JSON list.
    RigPart Part(const Json& j, const std::string& path) {
        RigPart p;
        if (!j.is_object()) {
            Error(path, "must be an object");
            return p;
        }
        OnlyKeys(j, path, {"shape", "position", "rotation", "scale", "color"});
        static const std::map<std::string, eng::PrimitiveShape> kShapes{{"box", eng::PrimitiveShape::Box},
                                                                        {"cylinder", eng::PrimitiveShape::Cylinder},
                                                                        {"sphere", eng::PrimitiveShape::Sphere},
                                                                        {"capsule", eng::PrimitiveShape::Capsule}};
        const std::string shape = Text(j, path, "shape");
        if (auto it = kShapes.find(shape); it != kShapes.end())
            p.shape = it->second;
        else if (!shape.empty())
            Error(Sub(path, "shape"), "unknown shape \"" + shape + "\" (box, cylinder, sphere or capsule)");
        p.position = Vec(j, path, "position", p.position);
        p.rotation = Vec(j, path, "rotation", p.rotation);
        p.scale = Vec(j, path, "scale", p.scale);
        p.color = Text(j, path, "color");
        if (!p.color.empty()) ColorText(p.color, Sub(path, "color"), true);
        return p;
    }

    // Reads a node and, by recursion, the tree under it. Only the top of a prop may have parent
    // and shown: children are read with prop false, so these keys are not in their accepted list.
    RigNode Node(const Json& j, const std::string& path, bool prop) {
        RigNode n;
        if (!j.is_object()) {
            Error(path, "must be an object");
            return n;
        }
        if (prop)
            OnlyKeys(j, path, {"name", "parent", "shown", "position", "rotation", "parts", "children"});
        else
            OnlyKeys(j, path, {"name", "position", "rotation", "parts", "children"});
        n.name = Text(j, path, "name");
        if (prop) n.parent = Text(j, path, "parent");
        if (const Json* shown = prop ? Member(j, path, "shown", false) : nullptr) {
            if (shown->is_boolean())
                n.shown = shown->get<bool>();
            else
                Error(Sub(path, "shown"), "must be true or false");
        }
        n.position = Vec(j, path, "position", n.position);
        n.rotation = Vec(j, path, "rotation", n.rotation);
        if (const Json* parts = Member(j, path, "parts", false)) {
            // A wrong type is reported without returning, so that the children are still read. The
            // loop therefore tests is_array again and never indexes a value that is no list.
            if (!parts->is_array()) Error(Sub(path, "parts"), "must be a list");
            for (std::size_t i = 0; parts->is_array() && i < parts->size(); ++i)
                n.parts.push_back(Part((*parts)[i], At(Sub(path, "parts"), i)));
        }
        if (const Json* kids = Member(j, path, "children", false)) {
            if (!kids->is_array()) Error(Sub(path, "children"), "must be a list");
            for (std::size_t i = 0; kids->is_array() && i < kids->size(); ++i)
                n.children.push_back(Node((*kids)[i], At(Sub(path, "children"), i), false));
        }
        return n;
    }

    // Only valid entries reach the map. With "top": "#c8426e" and "hat": "#ffffff" the result
    // holds top alone, and hat is reported. A known slot whose colour can't be read is left out as
    // well, so the template check may report it again as missing.
    std::map<std::string, eng::Vec4> Colors(const Json& o, const std::string& path, const char* key, bool required) {
        std::map<std::string, eng::Vec4> out;
        const Json* v = Member(o, path, key, required);
        if (!v) return out;
        if (!v->is_object()) {
            Error(Sub(path, key), "must be an object of colour slots");
            return out;
        }
        for (auto it = v->begin(); it != v->end(); ++it) {
            const std::string at = Sub(Sub(path, key), it.key());
            if (std::find(kColorSlots.begin(), kColorSlots.end(), it.key()) == kColorSlots.end()) {
                Error(at, "unknown colour slot (skin, hair, top, bottom, shoes, accent, eyes)");
                continue;
            }
            eng::ui::Color c;
            if (!it->is_string() || !eng::ui::ParseColor(it->get<std::string>(), c)) {
                Error(at, "must be a colour such as \"#RRGGBB\"");
                continue;
            }
            out[it.key()] = {c.r, c.g, c.b, c.a};
        }
        return out;
    }
};

// Nothing is filtered out, so a repeated name appears as often as it occurs, which the loader's
// duplicate check relies on.
void CollectNames(const RigNode& n, std::vector<std::string>& out) {
    out.push_back(n.name);
    for (auto& c : n.children) CollectNames(c, out);
}

// Literal colours start with # and need nothing from a template, so only slot names are gathered,
// repeats included.
void CollectSlots(const RigNode& n, std::vector<std::string>& out) {
    for (auto& p : n.parts)
        if (!p.color.empty() && p.color[0] != '#') out.push_back(p.color);
    for (auto& c : n.children) CollectSlots(c, out);
}

}  // namespace

const char* CharacterKindName(CharacterKind k) {
    switch (k) {
        case CharacterKind::Customer: return "customer";
        case CharacterKind::Cashier: return "cashier";
        case CharacterKind::Pedestrian: return "pedestrian";
        case CharacterKind::Tourist: return "tourist";
    }
    return "?";
}

// Props are left out. As the loader looks up a prop's parent in this list, a prop can hang from a
// body node but not from another prop.
std::vector<std::string> Rig::NodeNames() const {
    std::vector<std::string> out;
    for (auto& n : nodes) CollectNames(n, out);
    return out;
}

const RigNode* Rig::Prop(const std::string& name) const {
    for (auto& p : props)
        if (p.name == name) return &p;
    return nullptr;
}

// The first match wins. The loader reports a second rig of a gender but still keeps it in the
// list, where this search never reaches it.
const Rig* CharacterTable::RigFor(Gender g) const {
    for (auto& r : rigs)
        if (r.gender == g) return &r;
    return nullptr;
}

const CharacterTemplate* CharacterTable::Find(const std::string& name) const {
    for (auto& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

// The pointers lead into templates, in table order, and dangle once that vector reallocates or is
// destroyed. The loader calls this only after its last template is in.
std::vector<const CharacterTemplate*> CharacterTable::OfKind(CharacterKind k) const {
    std::vector<const CharacterTemplate*> out;
    for (auto& t : templates)
        if (t.kind == k) out.push_back(&t);
    return out;
}

// The same three names stand in the tourists' list of PropsOf, which is the one the loader checks
// against the rigs, so the two lists must be kept in step.
const std::vector<std::string>& CharacterTable::TouristProps() {
    static const std::vector<std::string> kProps{"TouristCamera", "TouristMap", "Backpack"};
    return kProps;
}

// The loader requires each name listed for a kind in the rig of each of its templates, so adding
// one here makes a table fail whose rigs lack that prop. Pedestrians need none. The lists are
// built once and returned by reference.
const std::vector<std::string>& CharacterTable::PropsOf(CharacterKind k) {
    static const std::vector<std::string> kCustomer{"Glasses", "Cap", "MobilePhone", "ShoppingBag", "PaymentObj"};
    static const std::vector<std::string> kCashier{"CV", "KeyBoard", "Glasses", "Cap", "Apron"};
    static const std::vector<std::string> kTourist{"MobilePhone", "TouristCamera", "TouristMap", "Backpack"};
    static const std::vector<std::string> kNone;
    switch (k) {
        case CharacterKind::Customer: return kCustomer;
        case CharacterKind::Cashier: return kCashier;
        case CharacterKind::Pedestrian: return kNone;
        case CharacterKind::Tourist: return kTourist;
    }
    return kNone;
}

CharacterTableLoad LoadCharacterTableDocument(const std::string& text, const std::string& file,
                                              const eng::anim::ControllerLibrary& controllers) {
    CharacterTableLoad out;
    Reader r(file, out.errors);
    Json doc;
    // Nothing below can be read without a top-level object, so this is the one fault that ends the
    // load early, with the table still at its defaults.
    if (!r.ParseObject(text, doc)) return out;
    CharacterTable& t = out.table;
    r.OnlyKeys(doc, "", {"controllers", "rigs", "customers", "cashiers", "pedestrians", "tourists"});

    // controllers
    struct KindController {
        const char* key;
        // Points at the table's own field, so reading the names fills the table and the check at
        // the end reads them back through the same rows.
        std::string* name;
        CharacterKind kind;
    };
    // Two rows share the cashier kind, so both the plain and the fast controller are checked
    // against the cashiers' rigs.
    const KindController kinds[] = {{"customer", &t.customerController, CharacterKind::Customer},
                                    {"cashier", &t.cashierController, CharacterKind::Cashier},
                                    {"cashierFast", &t.cashierFastController, CharacterKind::Cashier},
                                    {"pedestrian", &t.pedestrianController, CharacterKind::Pedestrian},
                                    {"tourist", &t.touristController, CharacterKind::Tourist}};
    if (const Json* c = r.Member(doc, "", "controllers")) {
        if (!c->is_object()) {
            r.Error("controllers", "must be an object");
        } else {
            r.OnlyKeys(*c, "controllers", {"customer", "cashier", "cashierFast", "pedestrian", "tourist"});
            for (auto& k : kinds) {
                *k.name = r.Text(*c, "controllers", k.key);
                if (!k.name->empty() && !controllers.Find(*k.name))
                    r.Error(TableReader::Sub("controllers", k.key), "no animator controller \"" + *k.name + "\"");
            }
        }
    }

    // rigs
    if (const Json* rigs = r.Member(doc, "", "rigs")) {
        if (!rigs->is_array()) r.Error("rigs", "must be a list");
        for (std::size_t i = 0; rigs->is_array() && i < rigs->size(); ++i) {
            const std::string at = TableReader::At("rigs", i);
            const Json& j = (*rigs)[i];
            if (!j.is_object()) {
                r.Error(at, "must be an object");
                continue;
            }
            r.OnlyKeys(j, at, {"name", "gender", "height", "radius", "nodes", "props"});
            Rig rig;
            rig.name = r.Text(j, at, "name");
            if (auto g = r.GenderOf(j, at)) rig.gender = *g;
            rig.height = r.Positive(j, at, "height", rig.height);
            rig.radius = r.Positive(j, at, "radius", rig.radius);
            if (const Json* nodes = r.Member(j, at, "nodes")) {
                for (std::size_t k = 0; nodes->is_array() && k < nodes->size(); ++k)
                    rig.nodes.push_back(r.Node((*nodes)[k], TableReader::At(TableReader::Sub(at, "nodes"), k), false));
                if (!nodes->is_array() || nodes->empty()) r.Error(TableReader::Sub(at, "nodes"), "must be a list of nodes");
            }
            const std::vector<std::string> names = rig.NodeNames();
            // Searches only the names before a, so a hit is a repeat. For Hips, Head, Hips the
            // search at a = 2 stops at 0 instead of running to 2, and the second Hips is reported
            // while the first is not.
            for (std::size_t a = 0; a < names.size(); ++a)
                if (std::find(names.begin(), names.begin() + a, names[a]) != names.begin() + a)
                    r.Error(TableReader::Sub(at, "nodes"), "node \"" + names[a] + "\" is named twice");
            if (const Json* props = r.Member(j, at, "props", false)) {
                for (std::size_t k = 0; props->is_array() && k < props->size(); ++k) {
                    const std::string pat = TableReader::At(TableReader::Sub(at, "props"), k);
                    RigNode p = r.Node((*props)[k], pat, true);
                    if (!p.parent.empty() && std::find(names.begin(), names.end(), p.parent) == names.end())
                        r.Error(TableReader::Sub(pat, "parent"), "no node \"" + p.parent + "\" in rig \"" + rig.name + "\"");
                    rig.props.push_back(std::move(p));
                }
            }
            // Runs before the rig is added, or it would match itself.
            for (auto& other : t.rigs)
                if (other.gender == rig.gender)
                    r.Error(TableReader::Sub(at, "gender"), "a second rig for the same gender (\"" + other.name + "\")");
            t.rigs.push_back(std::move(rig));
        }
    }

    // templates
    struct KindList {
        const char* key;
        CharacterKind kind;
        const char* index;
    };
    const KindList lists[] = {{"customers", CharacterKind::Customer, "customerIndex"},
                              {"cashiers", CharacterKind::Cashier, "cashierIndex"},
                              {"pedestrians", CharacterKind::Pedestrian, nullptr},
                              {"tourists", CharacterKind::Tourist, nullptr}};
    for (const KindList& list : lists) {
        const Json* arr = r.Member(doc, "", list.key);
        if (!arr) continue;
        // Each kind must have at least one template, so an empty list is a fault just like a wrong
        // type. The other lists are still read.
        if (!arr->is_array() || arr->empty()) {
            r.Error(list.key, "must be a list of templates");
            continue;
        }
        for (std::size_t i = 0; i < arr->size(); ++i) {
            const std::string at = TableReader::At(list.key, i);
            const Json& j = (*arr)[i];
            if (!j.is_object()) {
                r.Error(at, "must be an object");
                continue;
            }
            if (list.kind == CharacterKind::Cashier)
                r.OnlyKeys(j, at, {"name", "cashierIndex", "gender", "colors", "rewardedColors", "names"});
            else if (list.kind == CharacterKind::Customer)
                r.OnlyKeys(j, at, {"name", list.index, "gender", "colors", "happyExpressions", "angryExpressions"});
            else if (list.index)
                r.OnlyKeys(j, at, {"name", list.index, "gender", "colors"});
            else
                r.OnlyKeys(j, at, {"name", "gender", "colors"});
            CharacterTemplate ct;
            ct.kind = list.kind;
            ct.name = r.Text(j, at, "name");
            if (list.index) {
                if (const Json* n = r.Member(j, at, list.index)) {
                    // The index must equal the place in the list: the third customer needs
                    // customerIndex 2, and 3 or 2.0 is refused, leaving index at 0. In a table
                    // without faults, OfKind(kind)[index] is therefore the template itself for
                    // customers and cashiers.
                    if (n->is_number_integer() && n->get<int>() == static_cast<int>(i))
                        ct.index = n->get<int>();
                    else
                        r.Error(TableReader::Sub(at, list.index), "must be " + std::to_string(i) + " (its place in the list)");
                }
            }
            if (auto g = r.GenderOf(j, at)) ct.gender = *g;
            ct.colors = r.Colors(j, at, "colors", true);
            if (list.kind == CharacterKind::Cashier) {
                ct.rewardedColors = r.Colors(j, at, "rewardedColors", true);
                // The display names an appearance of the template takes in turn.
                const Json* names = r.Member(j, at, "names");
                if (names && (!names->is_array() || names->empty()))
                    r.Error(TableReader::Sub(at, "names"), "must be a non-empty list of names");
                else if (names)
                    for (std::size_t k = 0; k < names->size(); ++k) {
                        const Json& n = (*names)[k];
                        if (n.is_string() && !n.get_ref<const std::string&>().empty())
                            ct.names.push_back(n.get<std::string>());
                        else
                            r.Error(TableReader::At(TableReader::Sub(at, "names"), k), "must be a non-empty text");
                    }
            }
            if (list.kind == CharacterKind::Customer) {
                // The bubbles' pictures: textures of the assets' textures folder.
                for (auto [key, out] : {std::pair{"happyExpressions", &ct.happyExpressions},
                                        std::pair{"angryExpressions", &ct.angryExpressions}}) {
                    // Inside this loop, out is the template's own texture list, not the load
                    // result of the same name.
                    const Json* names = r.Member(j, at, key);
                    if (!names) continue;
                    const std::string path = TableReader::Sub(at, key);
                    if (!names->is_array() || names->empty()) {
                        r.Error(path, "must be a list of texture names");
                        continue;
                    }
                    for (std::size_t k = 0; k < names->size(); ++k) {
                        const Json& n = (*names)[k];
                        // The type test must come first, as the value is read as text right after
                        // it. "smile" asks for pictures/textures/smile.png under the engine's
                        // assets folder, so even a table passed in as text needs these files on
                        // disk.
                        if (!n.is_string() ||
                            !std::filesystem::exists(eng::AssetsDir() / "pictures" / "textures" / (n.get<std::string>() + ".png")))
                            r.Error(TableReader::At(path, k), "no texture " + n.dump());
                        else
                            out->push_back(n.get<std::string>());
                    }
                }
            }
            // Looked up before the template is added, so it can't find itself.
            if (!ct.name.empty() && t.Find(ct.name)) r.Error(TableReader::Sub(at, "name"), "template \"" + ct.name + "\" is named twice");
            const Rig* rig = t.RigFor(ct.gender);
            if (!rig && r.Member(j, at, "gender", false)) r.Error(TableReader::Sub(at, "gender"), "no rig of this gender");
            if (rig) {
                // The slots of hidden props count too, since a prop may be shown later. Sorting
                // comes first because unique only drops equal neighbours: hair, skin, hair becomes
                // hair, hair, skin and then hair, skin, so a missing hair is reported once for the
                // template.
                std::vector<std::string> slots;
                for (auto& n : rig->nodes) CollectSlots(n, slots);
                for (auto& p : rig->props) CollectSlots(p, slots);
                std::sort(slots.begin(), slots.end());
                slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
                for (auto& s : slots)
                    if (!ct.colors.count(s)) r.Error(TableReader::Sub(at, "colors"), "missing colour \"" + s + "\"");
                for (auto& prop : CharacterTable::PropsOf(ct.kind))
                    if (!rig->Prop(prop))
                        r.Error(at, "rig \"" + rig->name + "\" has no prop \"" + prop + "\", which a " +
                                        CharacterKindName(ct.kind) + " carries");
            }
            // Added even with faults, so that a later template of the same name is still caught.
            t.templates.push_back(std::move(ct));
        }
    }

    // Each kind's controllers against the rigs its templates use.
    for (auto& k : kinds) {
        auto c = k.name->empty() ? nullptr : controllers.Find(*k.name);
        if (!c) continue;
        // Written straight to the errors rather than through r, because the message has to name
        // the controller's file and not the table's.
        for (const std::string& lost : c->UnreachableStates())
            out.errors.push_back(c->file + ": states: state \"" + lost + "\" cannot be reached from \"" +
                                 c->states[c->entry].name + "\"");
        // Templates of a kind can share a rig, so each rig is kept once; otherwise its missing
        // nodes would be reported again for each template.
        std::vector<const Rig*> used;
        for (auto* tpl : t.OfKind(k.kind))
            if (const Rig* rig = t.RigFor(tpl->gender); rig && std::find(used.begin(), used.end(), rig) == used.end())
                used.push_back(rig);
        for (const Rig* rig : used)
            for (auto& e : eng::anim::MissingRigNodes(*c, rig->NodeNames(), rig->name)) out.errors.push_back(e);
    }
    return out;
}

// Reads the node as part of a body, so parent and shown are not accepted keys. New faults go
// behind those errors already holds, and the node is returned even then, with defaults in the
// faulty fields.
RigNode ReadRigNode(const Json& j, const std::string& file, const std::string& path, std::vector<std::string>& errors) {
    Reader r(file, errors);
    return r.Node(j, path, false);
}

CharacterTableLoad LoadCharacterTable(const std::filesystem::path& assetsDir, const eng::anim::ControllerLibrary& controllers) {
    const std::filesystem::path file = assetsDir / "characters" / "characters.json";
    return eng::LoadContentFile(file, [&](const std::string& text, const std::string& name) {
        return LoadCharacterTableDocument(text, name, controllers);
    });
}

}  // namespace garmora

namespace garmora {

// Clips must load before the controllers, which are read against them, and controllers before the
// table. Both libraries are gone when this returns, but the table keeps controllers by name only,
// so nothing in it points at them. The errors are joined in load order, so ok() is false even if
// only a clip is faulty.
CharacterTableLoad LoadCharacterContent(const std::filesystem::path& assetsDir) {
    eng::anim::ClipLibrary clips;
    clips.LoadFolder(assetsDir / "anim" / "clips");
    eng::anim::ControllerLibrary controllers;
    controllers.LoadFolder(assetsDir / "anim" / "controllers", clips);
    CharacterTableLoad table = LoadCharacterTable(assetsDir, controllers);
    std::vector<std::string> errors = clips.errors();
    errors.insert(errors.end(), controllers.errors().begin(), controllers.errors().end());
    errors.insert(errors.end(), table.errors.begin(), table.errors.end());
    table.errors = std::move(errors);
    return table;
}

std::vector<std::string> CharacterContentErrors(const std::filesystem::path& assetsDir) {
    return LoadCharacterContent(assetsDir).errors;
}

}  // namespace garmora

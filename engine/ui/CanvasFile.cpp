/*
 * Turns the JSON text of one canvas into a CanvasSpec and answers lookups on the result. Control
 * runs from LoadCanvasFile to ParseCanvasFile, which parses the text and hands the document to a
 * CanvasReader. The reader takes the templates first, then the named values, then the root
 * element, because an element can copy only a template that is already stored. Faults in the
 * content are added to a shared error list and reading mostly goes on, so one load can report many
 * of them. The lookups at the end search the finished spec by template name, value name or
 * slash-separated name path.
 */
#include "engine/ui/CanvasFile.h"

#include "engine/persist/JsonRecord.h"

#include <algorithm>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace eng::ui {

namespace {

using json::Json;

// Pairs a kind with its spelling in the files. ReadElement searches the table by name and
// ElementKindName searches it by kind, so one row serves both directions.
struct KindName {
    ElementKind kind;
    std::string_view name;
};
constexpr KindName kKinds[] = {
    {ElementKind::Object, "object"},         {ElementKind::Rect, "rect"},
    {ElementKind::Image, "image"},           {ElementKind::Text, "text"},
    {ElementKind::Button, "button"},         {ElementKind::Toggle, "toggle"},
    {ElementKind::Slider, "slider"},         {ElementKind::ScrollView, "scrollView"},
    {ElementKind::InputField, "inputField"}, {ElementKind::Group, "group"},
    {ElementKind::Canvas, "canvas"},
};

// A value with its spelling in the files, generic so that Enum and NameList work on every table
// below. A row added to a table is accepted by Enum and listed in its error message without
// further changes.
template <class E>
struct Named {
    E value;
    std::string_view name;
};
constexpr Named<Text::Alignment> kAlignments[] = {
    {Text::Alignment::UpperLeft, "upperLeft"},     {Text::Alignment::UpperCenter, "upperCenter"},
    {Text::Alignment::UpperRight, "upperRight"},   {Text::Alignment::MiddleLeft, "middleLeft"},
    {Text::Alignment::MiddleCenter, "middleCenter"}, {Text::Alignment::MiddleRight, "middleRight"},
    {Text::Alignment::LowerLeft, "lowerLeft"},     {Text::Alignment::LowerCenter, "lowerCenter"},
    {Text::Alignment::LowerRight, "lowerRight"},
};
constexpr Named<Image::Type> kImageTypes[] = {
    {Image::Type::Simple, "simple"}, {Image::Type::Sliced, "sliced"},
    {Image::Type::Tiled, "tiled"},   {Image::Type::Filled, "filled"},
};
constexpr Named<Image::FillMethod> kFillMethods[] = {
    {Image::FillMethod::Horizontal, "horizontal"}, {Image::FillMethod::Vertical, "vertical"},
    {Image::FillMethod::Radial90, "radial90"},     {Image::FillMethod::Radial180, "radial180"},
    {Image::FillMethod::Radial360, "radial360"},
};
constexpr Named<LayoutGroup::Kind> kLayoutKinds[] = {
    {LayoutGroup::Kind::Vertical, "vertical"},
    {LayoutGroup::Kind::Horizontal, "horizontal"},
    {LayoutGroup::Kind::Grid, "grid"},
};
constexpr Named<CanvasScaler::ScreenMatchMode> kMatchModes[] = {
    {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "matchWidthOrHeight"},
    {CanvasScaler::ScreenMatchMode::Expand, "expand"},
    {CanvasScaler::ScreenMatchMode::Shrink, "shrink"},
};

// Joins a table's names for an error message. The array size is deduced from the argument, so
// kLayoutKinds gives "vertical, horizontal, grid".
template <class E, std::size_t N>
std::string NameList(const Named<E> (&table)[N]) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::string(table[i].name);
    return out;
}

// Every field an element may carry.
const std::initializer_list<std::string_view> kElementKeys = {
    "kind", "name", "template", "active", "anchor", "anchorMin", "anchorMax", "pivot", "size", "position",
    "stretch", "scale", "color", "raycastTarget", "sprite", "imageType", "fill", "preserveAspect", "text",
    "fontSize", "textColor", "alignment", "richText", "bestFit", "placeholder", "interactable", "isOn", "value",
    "horizontal", "vertical", "fillSprite", "handleSprite", "scrollbarSprite", "alpha", "blocksRaycasts", "layout", "sortOrder", "referenceResolution",
    "screenMatchMode", "matchWidthOrHeight", "raycaster", "set", "behaviours", "children"};

// Reads one document into the spec it was given. It keeps state between calls (the stored
// templates, the declared names and the current name path), so a reader serves a single document.
class CanvasReader : public json::TableReader {
public:
    CanvasReader(std::string_view file, std::vector<std::string>& errors, CanvasSpec& spec)
        : TableReader(file, errors), spec_(spec) {}

    // Expects the whole document, whose top level is the root element with "templates" and
    // "values" beside its own fields. Anything but an object ends the read with a single error and
    // leaves the spec's root at its defaults.
    void ReadDocument(const Json& doc) {
        if (!doc.is_object()) {
            Error("", "expected an object (the canvas's root element)");
            return;
        }
        if (const Json* templates = Member(doc, "", "templates", false)) {
            // A first pass gathers every template name before any template is read. This lets
            // ReadElement tell a template that comes later in the file from a name that exists
            // nowhere.
            if (templates->is_array())
                for (const Json& t : *templates)
                    if (t.is_object() && t.contains("name") && t["name"].is_string())
                        declared_.push_back(t["name"].get<std::string>());
            if (!templates->is_array()) {
                Error("templates", "expected a list of elements");
            } else {
                for (std::size_t i = 0; i < templates->size(); ++i) {
                    const std::string path = At("templates", i);
                    ElementSpec t;
                    // Refused children are recorded by name path, and inside a template that path
                    // starts with the template's name, as in "CartLine/Icon". It is cleared
                    // afterwards so that the root's own paths start clean.
                    names_ = NameIn((*templates)[i]);
                    // Only templates stored so far may be used, so a template cannot contain
                    // itself and copying always ends. With two stored, the one being read may use
                    // places 0 and 1 of the list.
                    const bool read = ReadElement((*templates)[i], path, t, /*templatesKnown=*/spec_.templates.size());
                    names_.clear();
                    if (!read) continue;
                    // The first definition is kept and the later one is dropped, so a template
                    // name stays unique in the spec.
                    if (spec_.FindTemplate(t.name)) {
                        Error(Sub(path, "name"), "template " + Quoted(t.name) + " is defined twice");
                        continue;
                    }
                    // Braced initialisers are evaluated left to right, so the name is copied
                    // before the element that holds it is moved from.
                    spec_.templates.push_back({t.name, std::move(t)});
                }
            }
        }
        if (const Json* values = Member(doc, "", "values", false)) {
            if (!values->is_object()) {
                Error("values", "expected an object of named values");
            } else {
                for (auto it = values->begin(); it != values->end(); ++it) {
                    // Null, lists and objects are refused, so a stored value is a single text,
                    // number or boolean. A refused value is left out and the others are still
                    // read.
                    if (!it->is_string() && !it->is_number() && !it->is_boolean())
                        Error(Sub("values", it.key()), "expected a text, a number or true or false");
                    else
                        spec_.values.emplace_back(it.key(), *it);
                }
            }
        }
        // Works on a copy because the two document-level keys have to go before the rest is read
        // as an element: neither is in kElementKeys, the list that ReadElement checks against.
        Json root = doc;
        root.erase("templates");
        root.erase("values");
        // The root is read after all templates and may use every one that was stored. The result
        // is not needed: a root refused before its kind was set still has the default Rect and is
        // caught by the next check.
        ReadElement(root, "", spec_.root, spec_.templates.size());
        if (spec_.root.kind != ElementKind::Canvas && spec_.root.kind != ElementKind::Object)
            Error(Sub("", "kind"), "the root element must be a canvas or an object");
    }

private:
    // Reads one element; templatesKnown is how many templates it may use (those defined before).
    // With overlay, e already holds the element and j only changes some of its fields.
    bool ReadElement(const Json& j, const std::string& path, ElementSpec& e, std::size_t templatesKnown,
                     bool overlay = false) {
        // Every return of false in this method comes before the element's ordinary fields, "set"
        // and "children" are read. A refused element therefore adds nothing about what lies inside
        // it.
        if (!j.is_object()) {
            Error(path, "expected an element (an object)");
            return false;
        }
        OnlyKeys(j, path, kElementKeys);
        // True once e holds a complete element, either from an overlay or from a template copied
        // below. Kind and name are then optional and the defaults by kind are not applied again.
        bool fromTemplate = overlay;
        if (const Json* t = Member(j, path, "template", false)) {
            std::string name;
            if (String(*t, Sub(path, "template"), name)) {
                auto it = std::find_if(spec_.templates.begin(), spec_.templates.end(),
                                       [&](const TemplateSpec& s) { return s.name == name; });
                if (it == spec_.templates.end()) {
                    const bool later = std::find(declared_.begin(), declared_.end(), name) != declared_.end();
                    Error(Sub(path, "template"), later ? "template " + Quoted(name) + " is used before it is defined"
                                                       : "no template " + Quoted(name));
                    return false;
                }
                if (static_cast<std::size_t>(it - spec_.templates.begin()) >= templatesKnown) {
                    Error(Sub(path, "template"), "template " + Quoted(name) + " is used before it is defined");
                    return false;
                }
                // Copies the template's whole tree over e, children included. All later reads
                // change only the fields present in j, which is how the element's own fields
                // replace the template's.
                e = it->root;
                fromTemplate = true;
            }
        }
        // Replaces the path copied from the template with the place of use. Children that came
        // with the copy keep the path where the template defined them, and an overlay keeps the
        // path of the element it changes.
        if (!overlay) e.jsonPath = path;
        if (const Json* k = Member(j, path, "kind", !fromTemplate)) {
            std::string name;
            if (String(*k, Sub(path, "kind"), name)) {
                auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [&](const KindName& kn) { return kn.name == name; });
                if (it == std::end(kKinds)) {
                    // This list is written by hand, unlike the one Enum builds from its table, so
                    // a new row in kKinds has to be added here too.
                    Error(Sub(path, "kind"), "unknown kind " + Quoted(name) +
                                                 " (rect, image, text, button, toggle, slider, scrollView, "
                                                 "inputField, group, canvas, object)");
                    return false;
                }
                e.kind = it->kind;
            }
        } else if (!fromTemplate) {
            return false;
        }
        if (const Json* n = Member(j, path, "name", !fromTemplate)) {
            if (String(*n, Sub(path, "name"), e.name) && e.name.empty()) Error(Sub(path, "name"), "empty name");
            // The slash separates the parts of a name path in FindIn and CanvasSpec::Find, so a
            // name that held one could not be reached by path.
            if (e.name.find('/') != std::string::npos) Error(Sub(path, "name"), "a name cannot hold '/'");
        } else if (!fromTemplate) {
            return false;
        }
        // Defaults that differ by kind.
        if (!fromTemplate && e.kind == ElementKind::Text) e.raycastTarget = false;
        // A slider without a "size" is 160 by 20 instead of the 100 by 100 that ElementSpec starts
        // with.
        if (!fromTemplate && e.kind == ElementKind::Slider) e.size = {160.f, 20.f};

        Bool(j, path, "active", e.active);
        ReadRect(j, path, e);
        if (const Json* c = Member(j, path, "color", false)) ColorValue(*c, Sub(path, "color"), e.color);
        if (const Json* c = Member(j, path, "textColor", false)) ColorValue(*c, Sub(path, "textColor"), e.textColor);
        Bool(j, path, "raycastTarget", e.raycastTarget);
        Str(j, path, "sprite", e.sprite);
        Enum(j, path, "imageType", kImageTypes, e.imageType);
        // Must follow "imageType", because ReadFill sets the type to Filled: an element with both
        // "imageType": "simple" and a "fill" ends up filled. A later copy or overlay that gives
        // only "imageType" can still change it back.
        if (const Json* f = Member(j, path, "fill", false)) ReadFill(*f, Sub(path, "fill"), e);
        Bool(j, path, "preserveAspect", e.preserveAspect);
        Str(j, path, "text", e.text);
        // Number returns true only for a value given in this object, so an inherited size is not
        // reported again at each use. The value is already stored when the range is checked; the
        // error is what makes CanvasFileLoad::ok() false.
        if (Number(j, path, "fontSize", e.fontSize) && e.fontSize <= 0)
            Error(Sub(path, "fontSize"), "must be above 0");
        Enum(j, path, "alignment", kAlignments, e.alignment);
        Bool(j, path, "richText", e.richText);
        Bool(j, path, "bestFit", e.bestFit);
        Str(j, path, "placeholder", e.placeholder);
        Bool(j, path, "interactable", e.interactable);
        Bool(j, path, "isOn", e.isOn);
        Number(j, path, "value", e.value);
        Bool(j, path, "horizontal", e.horizontal);
        Bool(j, path, "vertical", e.vertical);
        Str(j, path, "fillSprite", e.fillSprite);
        Str(j, path, "handleSprite", e.handleSprite);
        Str(j, path, "scrollbarSprite", e.scrollbarSprite);
        if (Number(j, path, "alpha", e.alpha) && (e.alpha < 0 || e.alpha > 1))
            Error(Sub(path, "alpha"), "must be between 0 and 1");
        Bool(j, path, "blocksRaycasts", e.blocksRaycasts);
        if (const Json* l = Member(j, path, "layout", false)) ReadLayout(*l, Sub(path, "layout"), e);
        if (const Json* s = Member(j, path, "sortOrder", false)) {
            if (!s->is_number_integer())
                Error(Sub(path, "sortOrder"), "expected a whole number");
            else
                e.sortOrder = s->get<int>();
        }
        if (Pair(j, path, "referenceResolution", e.referenceResolution) &&
            (e.referenceResolution.x <= 0 || e.referenceResolution.y <= 0))
            Error(Sub(path, "referenceResolution"), "must be above 0");
        Enum(j, path, "screenMatchMode", kMatchModes, e.screenMatchMode);
        Number(j, path, "matchWidthOrHeight", e.matchWidthOrHeight);
        Bool(j, path, "raycaster", e.raycaster);
        // A list given here replaces the one copied from a template, where "children" are added to
        // it. The test for the key keeps the copied list when the field is absent.
        if (j.contains("behaviours")) e.behaviours = ReadBehaviours(j, path, *this);

        // Changes to elements of the template's copy, by their name path below it.
        if (const Json* set = Member(j, path, "set", false)) {
            const std::string sp = Sub(path, "set");
            if (!set->is_object()) {
                Error(sp, "expected an object of name paths");
            } else {
                for (auto it = set->begin(); it != set->end(); ++it) {
                    // Looked up afresh for each entry, since an earlier one may have added
                    // children and so moved elements to other addresses.
                    ElementSpec* target = FindIn(e, it.key());
                    if (!target) {
                        Error(sp, "no element " + Quoted(it.key()) + " to change");
                        continue;
                    }
                    // The overlay flag makes kind and name optional, so an entry such as "Label":
                    // {"text": "Buy"} changes the text and leaves the rest of that element alone.
                    ReadElement(*it, Sub(sp, it.key()), *target, templatesKnown, true);
                }
            }
        }
        if (const Json* children = Member(j, path, "children", false)) {
            if (!children->is_array()) {
                Error(Sub(path, "children"), "expected a list of elements");
            } else {
                // New children go after those copied from the template, in file order.
                for (std::size_t i = 0; i < children->size(); ++i) {
                    ElementSpec child;
                    const std::string cp = At(Sub(path, "children"), i);
                    // The name path is saved and restored around the recursion so that siblings
                    // start from the same parent. Below the root it begins empty, so a path reads
                    // "Panel/CloseBttn" without the root's name, the form that CanvasSpec::Find
                    // takes.
                    const std::string parentNames = names_;
                    const std::string childName = NameIn((*children)[i]);
                    names_ = parentNames.empty() ? childName : parentNames + "/" + childName;
                    const bool read = ReadElement((*children)[i], cp, child, templatesKnown);
                    // What a builder binds below a refused element is not reported again.
                    if (!read && !childName.empty()) spec_.refused.push_back(names_);
                    names_ = parentNames;
                    if (!read) continue;
                    if (child.kind == ElementKind::Object)
                        Error(Sub(cp, "kind"), "an object can only be the file's root");
                    // The list includes children copied from the template, so a child that repeats
                    // one of their names is reported as a twin; such an element is changed through
                    // "set". The check has to come before the push, or the child would match
                    // itself.
                    const bool twin = std::any_of(e.children.begin(), e.children.end(),
                                                  [&](const ElementSpec& c) { return c.name == child.name; });
                    if (twin) Error(Sub(cp, "name"), "two children named " + Quoted(child.name));
                    e.children.push_back(std::move(child));
                }
            }
        }
        // True means the element is kept, even when some of its fields were reported as errors.
        return true;
    }

    // Peeks at an element's name before ReadElement runs, so that its path is known even if it is
    // refused. It reports nothing and gives an empty text when j is not an object or has no text
    // as its name.
    static std::string NameIn(const Json& j) {
        auto it = j.is_object() ? j.find("name") : j.end();
        return j.is_object() && it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    // Walks down one name per step and gives the element for writing. For "Panel/CloseBttn" the
    // first step looks for "Panel" and leaves "CloseBttn", and the second finds the button and
    // leaves nothing. A missing part ends the walk with null.
    static ElementSpec* FindIn(ElementSpec& e, std::string_view path) {
        ElementSpec* at = &e;
        while (at && !path.empty()) {
            const auto slash = path.find('/');
            // Without a slash the position is npos, and substr then takes the whole remaining path
            // as the last part.
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            ElementSpec* next = nullptr;
            for (ElementSpec& c : at->children)
                if (c.name == part) next = &c;
            at = next;
        }
        // An empty path would lead to e itself, which "set" may not change, so it gives null like
        // a path that was not found.
        return at == &e ? nullptr : at;
    }

    // The order decides which placement wins. Each anchor field clears a stretch inherited from a
    // template, and "stretch" is read last, so it applies when one object gives both.
    void ReadRect(const Json& j, const std::string& path, ElementSpec& e) {
        // The flag is only ever switched on, so a copy of a placed template stays placed. Pivot
        // and scale do not count as placement.
        for (const char* key : {"anchor", "anchorMin", "anchorMax", "size", "position", "stretch"})
            e.placed = e.placed || j.contains(key);
        Vec2 at;
        // One point sets both corners, and the two corner fields are read afterwards to refine it:
        // "anchor": [0, 0] with "anchorMax": [1, 0] gives the corners (0, 0) and (1, 0).
        if (Pair(j, path, "anchor", at)) {
            e.anchorMin = e.anchorMax = at;
            e.stretch.reset();
        }
        if (Pair(j, path, "anchorMin", e.anchorMin)) e.stretch.reset();
        if (Pair(j, path, "anchorMax", e.anchorMax)) e.stretch.reset();
        Pair(j, path, "pivot", e.pivot);
        if (Pair(j, path, "size", e.size) && (e.size.x < 0 || e.size.y < 0))
            Error(Sub(path, "size"), "cannot be negative");
        Pair(j, path, "position", e.position);
        if (const Json* s = Member(j, path, "scale", false)) {
            // A single number is handled here because Pair accepts only a list of two.
            if (s->is_number())
                e.scale = Vec2{s->get<float>()};
            else
                Pair(j, path, "scale", e.scale);
        }
        if (const Json* s = Member(j, path, "stretch", false)) {
            const std::string sp = Sub(path, "stretch");
            // True means a stretch with no inset, and false removes a stretch that came from a
            // template. Four numbers are the insets, so [10, 0, 10, 40] leaves 10 at the left and
            // right and 40 at the top.
            if (s->is_boolean()) {
                if (s->get<bool>())
                    e.stretch = Vec4{0.f};
                else
                    e.stretch.reset();
            } else if (s->is_array() && s->size() == 4 &&
                       std::all_of(s->begin(), s->end(), [](const Json& v) { return v.is_number(); })) {
                e.stretch = Vec4{(*s)[0].get<float>(), (*s)[1].get<float>(), (*s)[2].get<float>(), (*s)[3].get<float>()};
            } else {
                Error(sp, "expected true or four numbers (left, bottom, right, top)");
            }
        }
    }

    void ReadFill(const Json& f, const std::string& path, ElementSpec& e) {
        if (!f.is_object()) {
            Error(path, "expected an object");
            return;
        }
        OnlyKeys(f, path, {"method", "origin", "clockwise", "amount"});
        // The presence of "fill" is enough to make the image filled, even when the object is
        // empty. Fields left out keep the values e already has.
        e.imageType = Image::Type::Filled;
        Enum(f, path, "method", kFillMethods, e.fillMethod);
        if (const Json* o = Member(f, path, "origin", false)) {
            // The type is tested first so that the number is only taken from an integer. An origin
            // of 3 is accepted, while 4 is reported and the old origin stays.
            if (!o->is_number_integer() || o->get<int>() < 0 || o->get<int>() > 3)
                Error(Sub(path, "origin"), "expected 0, 1, 2 or 3");
            else
                e.fillOrigin = o->get<int>();
        }
        Bool(f, path, "clockwise", e.fillClockwise);
        if (Number(f, path, "amount", e.fillAmount) && (e.fillAmount < 0 || e.fillAmount > 1))
            Error(Sub(path, "amount"), "must be between 0 and 1");
    }

    void ReadLayout(const Json& l, const std::string& path, ElementSpec& e) {
        if (!l.is_object()) {
            Error(path, "expected an object");
            return;
        }
        OnlyKeys(l, path,
                 {"kind", "padding", "spacing", "cellSize", "columns", "controlChildWidth", "controlChildHeight",
                  "fitContent"});
        // Starts from the layout the element already has, so a use of a grid template that gives
        // only "columns": 3 keeps the grid and its spacing. Without one it starts from the
        // defaults, and even an empty object gives the element a layout.
        LayoutSpec g = e.layout.value_or(LayoutSpec{});
        Enum(l, path, "kind", kLayoutKinds, g.kind);
        if (const Json* p = Member(l, path, "padding", false)) {
            // The order is left, right, top, bottom, which differs from the left, bottom, right,
            // top of "stretch".
            if (p->is_array() && p->size() == 4 &&
                std::all_of(p->begin(), p->end(), [](const Json& v) { return v.is_number(); }))
                g.padding = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>(), (*p)[3].get<float>()};
            else
                Error(Sub(path, "padding"), "expected four numbers (left, right, top, bottom)");
        }
        if (const Json* s = Member(l, path, "spacing", false)) {
            if (s->is_number())
                g.spacing = Vec2{s->get<float>()};
            else
                Pair(l, path, "spacing", g.spacing);
        }
        Pair(l, path, "cellSize", g.cellSize);
        if (const Json* c = Member(l, path, "columns", false)) {
            if (!c->is_number_integer() || c->get<int>() < 0)
                Error(Sub(path, "columns"), "expected a whole number, 0 or more");
            else
                g.constraintCount = c->get<int>();
        }
        Bool(l, path, "controlChildWidth", g.controlChildWidth);
        Bool(l, path, "controlChildHeight", g.controlChildHeight);
        Bool(l, path, "fitContent", g.fitContent);
        e.layout = g;
    }

    // ---- typed fields: each reports a wrong type and leaves the value as it was

    bool String(const Json& v, const std::string& path, std::string& out) {
        if (!v.is_string()) {
            Error(path, "expected a text");
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    void Str(const Json& j, const std::string& path, std::string_view key, std::string& out) {
        if (const Json* v = Member(j, path, key, false)) String(*v, Sub(path, key), out);
    }
    void Bool(const Json& j, const std::string& path, std::string_view key, bool& out) {
        if (const Json* v = Member(j, path, key, false)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Error(Sub(path, key), "expected true or false");
        }
    }
    // False covers both a missing field and a wrong type, and in either case out is unchanged.
    // Callers rely on this to check the range of newly read numbers only.
    bool Number(const Json& j, const std::string& path, std::string_view key, float& out) {
        const Json* v = Member(j, path, key, false);
        if (!v) return false;
        if (!v->is_number()) {
            Error(Sub(path, key), "expected a number");
            return false;
        }
        out = v->get<float>();
        return true;
    }
    // Accepts exactly two numbers. The length is tested before the items are indexed, and out
    // changes only when both are valid, so it never holds half a pair.
    bool Pair(const Json& j, const std::string& path, std::string_view key, Vec2& out) {
        const Json* v = Member(j, path, key, false);
        if (!v) return false;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
            Error(Sub(path, key), "expected two numbers");
            return false;
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        return true;
    }
    // Parses into a local colour first, so a text that is not a colour leaves the optional as it
    // was, empty or inherited.
    void ColorValue(const Json& v, const std::string& path, std::optional<Color>& out) {
        Color c;
        if (!v.is_string() || !ParseColor(v.get<std::string>(), c)) {
            Error(path, "expected a colour (#RRGGBB, #RRGGBBAA or a name)");
            return;
        }
        out = c;
    }
    // Matches the spelling exactly, including case, and lists the accepted names from the same
    // table when nothing matches.
    template <class E, std::size_t N>
    void Enum(const Json& j, const std::string& path, std::string_view key, const Named<E> (&table)[N], E& out) {
        const Json* v = Member(j, path, key, false);
        if (!v) return;
        std::string name;
        if (!String(*v, Sub(path, key), name)) return;
        for (const auto& n : table)
            if (n.name == name) {
                out = n.value;
                return;
            }
        Error(Sub(path, key), "unknown value " + Quoted(name) + " (" + NameList(table) + ")");
    }

    // Read as well as written: ReadElement copies templates out of it while the document is still
    // being read. It is a reference, so the spec must outlive the reader.
    CanvasSpec& spec_;
    std::vector<std::string> declared_;  // every template's name, defined yet or not
    std::string names_;                  // the name path of the element being read
};

// Looks only at direct children; Find applies it once for each part of a path.
const ElementSpec* ChildNamed(const ElementSpec& e, std::string_view name) {
    for (const ElementSpec& c : e.children)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

// The view points at a string literal, so it stays valid for the whole run. A kind without a row
// in kKinds gives "?".
std::string_view ElementKindName(ElementKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

// Gives a pointer into the spec's own list, valid while the spec lives and its values are
// unchanged. Null means the file has no usable value of that name.
const Json* CanvasSpec::Value(std::string_view name) const {
    for (const auto& [key, value] : values)
        if (key == name) return &value;
    return nullptr;
}

// Nothing is converted: a value written as the number 12 gives the fallback, while an empty text
// counts as present and is returned.
std::string CanvasSpec::TextValue(std::string_view name, std::string fallback) const {
    const Json* v = Value(name);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

Color CanvasSpec::ColorValue(std::string_view name, Color fallback) const {
    const Json* v = Value(name);
    Color c;
    // The whole chain before the question mark is the condition, so c is used only after
    // ParseColor has accepted the text.
    return v && v->is_string() && ParseColor(v->get<std::string>(), c) ? c : fallback;
}

// The pointer is good until another template is added, which happens only while the file is read;
// ReadDocument just tests it for null.
const TemplateSpec* CanvasSpec::FindTemplate(std::string_view name) const {
    for (const TemplateSpec& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

// An empty path gives the starting element itself, and a missing part at any depth gives null. To
// search inside a template, pass the template's root as from.
const ElementSpec* CanvasSpec::Find(std::string_view path, const ElementSpec* from) const {
    const ElementSpec* at = from ? from : &root;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        at = ChildNamed(*at, part);
    }
    return at;
}

// Text that does not parse leaves the spec null with one error. Faults in the content still give a
// spec holding whatever could be read, so callers need ok(), not just a test of the pointer, to
// know that the file is good.
CanvasFileLoad ParseCanvasFile(std::string_view text, std::string_view fileName) {
    CanvasFileLoad out;
    Json doc;
    // Read within the content limits, so no document deeper or larger than a canvas can be
    // reaches the recursive reader below.
    if (std::string why; !json::Parse(text, doc, &why, json::kContentLimits)) {
        out.errors.push_back(std::string(fileName) + ": not valid JSON (" + why + ")");
        return out;
    }
    auto spec = std::make_shared<CanvasSpec>();
    spec->file = std::string(fileName);
    // The reader writes through references into out.errors and the spec, and both outlive it here.
    CanvasReader reader(fileName, out.errors, *spec);
    reader.ReadDocument(doc);
    // From here on the spec is shared as const, so its holders cannot change what was read.
    out.spec = std::move(spec);
    return out;
}

CanvasFileLoad LoadCanvasFile(const std::filesystem::path& assetsDir, std::string_view name) {
    // One relative name serves both the path on disk and the messages: "store_canvas" becomes
    // "ui/store_canvas.json".
    const std::string fileName = "ui/" + std::string(name) + ".json";
    return LoadContentFile(assetsDir / fileName, fileName, ParseCanvasFile);
}

}  // namespace eng::ui

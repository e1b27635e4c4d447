// Checking a builder's binding table and named values against a read canvas file.
#include "engine/ui/CanvasFile.h"

#include <algorithm>

#include "engine/persist/TableReader.h"

namespace eng::ui {

namespace {

using json::Json;

// The child parts an element kind makes of itself, by their path below it.
struct BuiltInPart {
    ElementKind owner;
    std::string_view path;
    ElementKind kind;
};
constexpr BuiltInPart kBuiltInParts[] = {
    {ElementKind::Button, "Text", ElementKind::Text},
    {ElementKind::Toggle, "Checkmark", ElementKind::Image},
    {ElementKind::Slider, "Background", ElementKind::Image},
    {ElementKind::Slider, "Fill Area/Fill", ElementKind::Image},
    {ElementKind::Slider, "Fill Area", ElementKind::Rect},
    {ElementKind::Slider, "Handle Slide Area/Handle", ElementKind::Image},
    {ElementKind::Slider, "Handle Slide Area", ElementKind::Rect},
    {ElementKind::ScrollView, "Viewport/Content", ElementKind::Rect},
    {ElementKind::ScrollView, "Viewport", ElementKind::Rect},
    {ElementKind::InputField, "Placeholder", ElementKind::Text},
    {ElementKind::InputField, "Text", ElementKind::Text},
};

// The built-in part that the path starts with (the whole path, or a scroll view's content
// followed by more).
const BuiltInPart* FindBuiltInPart(ElementKind owner, std::string_view path) {
    for (const BuiltInPart& p : kBuiltInParts) {
        if (p.owner != owner || path.substr(0, p.path.size()) != p.path) continue;
        if (path.size() == p.path.size()) return &p;
        if (path[p.path.size()] == '/' && p.path == "Viewport/Content") return &p;
    }
    return nullptr;
}

std::string WithArticle(std::string_view noun) {
    const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

const ElementSpec* ChildNamed(const ElementSpec& e, std::string_view name) {
    for (const ElementSpec& c : e.children)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

void CheckValues(const CanvasSpec& spec, const std::vector<ValueNeed>& needs, std::vector<std::string>& errors) {
    for (const ValueNeed& n : needs) {
        const Json* v = spec.Value(n.name);
        const std::string where = spec.file + ": values." + n.name + ": ";
        Color c;
        if (!v)
            errors.push_back(where + "missing");
        else if (!v->is_string())
            errors.push_back(where + "expected a text");
        else if (n.kind == ValueKind::Color && !ParseColor(v->get<std::string>(), c))
            errors.push_back(where + "expected a colour (#RRGGBB, #RRGGBBAA or a name)");
    }
}

void CheckBinding(const CanvasSpec& spec, const ElementSpec& root, const std::string& field, const std::string& path,
                  const BindingNeed& need, std::vector<std::string>& errors) {
    auto where = [&](const ElementSpec& e) { return spec.file + ": " + (e.jsonPath.empty() ? "(root)" : e.jsonPath) + ": "; };
    auto missing = [&](const ElementSpec& deepest) {
        errors.push_back(where(deepest) + "no element " + json::TableReader::Quoted(path) + " below " +
                         json::TableReader::Quoted(root.name) + " for " + field);
    };
    auto check = [&](const ElementSpec& e, ElementKind kind, std::string_view name) {
        if (need.kinds.empty() || std::find(need.kinds.begin(), need.kinds.end(), kind) != need.kinds.end()) return;
        errors.push_back(where(e) + json::TableReader::Quoted(name) + " is " + WithArticle(ElementKindName(kind)) +
                         ", but " + field + " needs " + need.what);
    };
    // Below an element the file's reading refused, the fault is already reported.
    const std::string key = (&root == &spec.root ? std::string() : root.name + "/") + path;
    for (const std::string& r : spec.refused)
        if (key == r || key.rfind(r + "/", 0) == 0) return;
    // Walk as far as the path goes, to name the deepest element that exists.
    const ElementSpec* at = &root;
    std::string_view rest = path;
    bool inContent = false;
    while (!rest.empty()) {
        // The parts a kind builds itself.
        if (const BuiltInPart* part = FindBuiltInPart(at->kind, rest)) {
            if (rest.size() == part->path.size()) return check(*at, part->kind, part->path);
            rest.remove_prefix(part->path.size() + 1);  // into a scroll view's content
            inContent = true;
            continue;
        }
        const auto slash = rest.find('/');
        const ElementSpec* next = ChildNamed(*at, rest.substr(0, slash));
        // A scroll view's children are built inside its content, and only found there.
        if (!next || (at->kind == ElementKind::ScrollView && !inContent)) return missing(*at);
        inContent = false;
        at = next;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    check(*at, at->kind, at->name);
}

}  // namespace eng::ui

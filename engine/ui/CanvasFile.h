#pragma once
// Canvases described as data: one JSON file per canvas (assets/ui/NAME.json) holding the tree of
// elements and the named templates of its repeated parts. The file is read once into a
// CanvasSpec; building it makes the objects and their interface parts, and game code then binds
// the fields of its own components to elements by name path through a binding table. A binding
// table can be checked against the canvas file without building anything, so a missing or wrongly kinded
// element is a content error at start-up, worded "file: JSON path: message".
//
// The format (README.md, "Canvases", has the full reference):
//
//   { "kind": "canvas", "name": "StoreCanvas", "sortOrder": 20, "active": false,
//     "templates": [ { "kind": "image", "name": "CartLine", "size": [320, 56], "children": [...] } ],
//     "children": [
//       { "kind": "button", "name": "CloseBttn", "text": "Close", "anchor": [1, 1], "pivot": [1, 1],
//         "size": [90, 50], "position": [-20, -20] },
//       { "template": "CartLine", "name": "Example", "position": [0, -80] } ] }
//
// Element kinds: rect, image, text, button, toggle, slider, scrollView, inputField, group (a rect
// with a canvas group), canvas (its own canvas, with a scaler and a raycaster) and object (a plain
// object without a rectangle, only as the file's root). A template is used by naming it in
// "template": the element starts as a copy of the template, its own fields replace the
// template's, and its children follow the template's. A template may use the templates defined
// before it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviours.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/persist/JsonRecord.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTypes.h"

namespace eng::ui {

class Button;
class CanvasGroup;
class InputField;
class RectTransform;
class ScrollRect;
class Selectable;
class Slider;
class Toggle;

enum class ElementKind { Object, Rect, Image, Text, Button, Toggle, Slider, ScrollView, InputField, Group, Canvas };

// The name an element kind has in the files ("scrollView").
std::string_view ElementKindName(ElementKind kind);

// The fields of a layout group, as read.
struct LayoutSpec {
    LayoutGroup::Kind kind = LayoutGroup::Kind::Vertical;
    LayoutGroup::Padding padding;
    Vec2 spacing{0.f};
    Vec2 cellSize{100.f, 100.f};
    int constraintCount = 0;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool fitContent = false;
};

struct ElementSpec {
    ElementKind kind = ElementKind::Rect;
    std::string name;
    std::string jsonPath;  // where it was read ("children[2].children[0]"), for messages
    bool active = true;

    // Rectangle. A stretched element spans its parent inset by (left, bottom, right, top).
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.f, 100.f};
    Vec2 position{0.f};
    std::optional<Vec4> stretch;
    Vec2 scale{1.f};
    bool placed = false;  // the file gave an anchor, size, position or stretch

    // Graphic: the image of image, button, toggle, scrollView and inputField; the text of text.
    std::optional<Color> color;
    bool raycastTarget = true;
    std::string sprite;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.f;
    bool preserveAspect = false;

    // Text (the label of a button; the placeholder of an input field is `placeholder`).
    std::string text;
    float fontSize = 24.f;
    std::optional<Color> textColor;  // a button's or input field's label colour
    Text::Alignment alignment = Text::Alignment::MiddleCenter;
    bool richText = true;
    bool bestFit = false;  // a text shrinks to fit its rectangle (a button's label always does)
    std::string placeholder;

    // Controls.
    bool interactable = true;
    bool isOn = false;    // toggle
    float value = 0.f;    // slider
    bool horizontal = false, vertical = true;  // scroll view
    // A slider's pictures: its groove is `sprite`, then the filled part and the knob (sliced
    // where they stretch). A scroll view with a `handleSprite` gets a bar along its scrolling
    // edge: the groove `scrollbarSprite`, the handle sized to the part of the content in view.
    std::string fillSprite, handleSprite, scrollbarSprite;

    // Canvas group.
    float alpha = 1.f;
    bool blocksRaycasts = true;

    // Layout group (on the element itself; on its content for a scroll view).
    std::optional<LayoutSpec> layout;

    // Canvas.
    int sortOrder = 0;
    Vec2 referenceResolution{1280.f, 720.f};
    CanvasScaler::ScreenMatchMode screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.f;
    bool raycaster = true;

    // Components attached by kind once the tree is built ("behaviours", engine/core/Behaviours.h).
    std::vector<BehaviourSpec> behaviours;

    std::vector<ElementSpec> children;
};

struct TemplateSpec {
    std::string name;
    ElementSpec root;
};

// One canvas file, read.
struct CanvasSpec {
    std::string file;  // as messages name it ("ui/store_canvas.json")
    ElementSpec root;
    std::vector<TemplateSpec> templates;
    // The file's named values ("values": {"redTextColor": "#FF3B30", "tabOnSprite": "..."}): the
    // settings of the canvas's components that are not elements (colours, sprite names, texts).
    std::vector<std::pair<std::string, json::Json>> values;
    // Name paths of elements left out for a fault (templates' paths start with their name).
    std::vector<std::string> refused;

    const json::Json* Value(std::string_view name) const;
    // The named value as a text or a colour; the fallback when it is missing or not one.
    std::string TextValue(std::string_view name, std::string fallback = {}) const;
    Color ColorValue(std::string_view name, Color fallback = Color::White()) const;

    const TemplateSpec* FindTemplate(std::string_view name) const;
    // The element at a slash-separated name path below `from` (the root when null); "" is `from`.
    const ElementSpec* Find(std::string_view path, const ElementSpec* from = nullptr) const;
};

struct CanvasFileLoad {
    std::shared_ptr<const CanvasSpec> spec;  // null when the file could not be read at all
    std::vector<std::string> errors;
    bool ok() const { return spec && errors.empty(); }
};

// Reads a document; fileName prefixes every error.
CanvasFileLoad ParseCanvasFile(std::string_view text, std::string_view fileName);
// Reads assetsDir/ui/<name>.json; messages name the file as "ui/<name>.json".
CanvasFileLoad LoadCanvasFile(const std::filesystem::path& assetsDir, std::string_view name);

// ---- building

// A built element tree: its root object and a lookup by name path.
class BuiltCanvas {
public:
    BuiltCanvas() = default;
    explicit BuiltCanvas(GameObject* root) : root_(root) {}
    GameObject* root() const { return root_; }
    // The object at a slash-separated name path below the root ("Panel/CloseBttn"); "" is the root.
    GameObject* Find(std::string_view path) const;
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

private:
    GameObject* root_ = nullptr;
};

// Builds the file's root element (and its tree) as a new object under parent.
BuiltCanvas BuildCanvas(Engine& engine, const CanvasSpec& spec, Transform* parent = nullptr);
// Builds an element's parts onto an existing object and its children below it.
void BuildElementInto(GameObject& go, const ElementSpec& element);
// A template as a factory: each copy is the template's tree, with `then` run on its root after.
Prefab TemplatePrefab(const std::shared_ptr<const CanvasSpec>& spec, std::string_view templateName,
                      std::function<void(GameObject&)> then = {});

// ---- binding

// What a bound field needs of its element, from the field's type.
struct BindingNeed {
    std::string what;                  // "a button", for messages
    std::vector<ElementKind> kinds;    // empty: any element
};

template <class T>
BindingNeed NeedOf() {
    using K = ElementKind;
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
                  std::is_same_v<T, RectTransform>)
        return {"an element", {}};
    else if constexpr (std::is_same_v<T, Text>)
        return {"a text", {K::Text}};
    else if constexpr (std::is_same_v<T, Image>)
        return {"an image", {K::Image, K::Button, K::Toggle, K::ScrollView, K::InputField}};
    else if constexpr (std::is_same_v<T, Graphic>)
        return {"an image or a text", {K::Image, K::Text, K::Button, K::Toggle, K::ScrollView, K::InputField}};
    else if constexpr (std::is_same_v<T, Button>)
        return {"a button", {K::Button}};
    else if constexpr (std::is_same_v<T, Toggle>)
        return {"a toggle", {K::Toggle}};
    else if constexpr (std::is_same_v<T, Slider>)
        return {"a slider", {K::Slider}};
    else if constexpr (std::is_same_v<T, Selectable>)
        return {"a button, toggle, slider or input field", {K::Button, K::Toggle, K::Slider, K::InputField}};
    else if constexpr (std::is_same_v<T, ScrollRect>)
        return {"a scroll view", {K::ScrollView}};
    else if constexpr (std::is_same_v<T, InputField>)
        return {"an input field", {K::InputField}};
    else if constexpr (std::is_same_v<T, CanvasGroup>)
        return {"a group", {K::Group}};
    else if constexpr (std::is_same_v<T, Canvas>)
        return {"a canvas", {K::Canvas}};
    else
        static_assert(sizeof(T) == 0, "no element kind carries this part");
}

namespace detail {
template <class F>
struct FieldTarget;
template <class T>
struct FieldTarget<T*> {
    using type = T;
};
template <class T>
struct FieldTarget<Ref<T>> {
    using type = T;
};
template <class T>
T* PartOf(GameObject* go) {
    if constexpr (std::is_same_v<T, GameObject>)
        return go;
    else if constexpr (std::is_same_v<T, Transform>)
        return go->transform();
    else
        return go->GetComponent<T>();
}
}  // namespace detail

// One field of a component of type C bound to the element at `path`.
template <class C>
struct Binding {
    std::string field;  // "StoreUIManager.buyBttn", for messages
    std::string path;
    BindingNeed need;
    std::function<void(C&, GameObject*)> assign;
};

// Binds a pointer or Ref field of C to the element at path. For a field C inherits, name C:
// Bind<ProductCard>("ProductCard.quantityText", &CatalogueCard::quantityText, "Quantity").
template <class C = void, class B, class F, class Target = std::conditional_t<std::is_void_v<C>, B, C>>
Binding<Target> Bind(std::string field, F B::*member, std::string path) {
    static_assert(std::is_base_of_v<B, Target>);
    using T = typename detail::FieldTarget<F>::type;
    return {std::move(field), std::move(path), NeedOf<T>(),
            [member](Target& c, GameObject* go) { static_cast<B&>(c).*member = detail::PartOf<T>(go); }};
}
// Binds the field of a part of C that C's accessor returns (a page of a manager, say).
template <class C, class Owner, class F>
Binding<C> BindVia(std::string field, Owner* (*owner)(C&), F Owner::*member, std::string path) {
    using T = typename detail::FieldTarget<F>::type;
    return {std::move(field), std::move(path), NeedOf<T>(), [owner, member](C& c, GameObject* go) {
                if (Owner* o = owner(c)) o->*member = detail::PartOf<T>(go);
            }};
}

template <class C>
using BindingTable = std::vector<Binding<C>>;

// A named value a builder reads, and what it must be.
enum class ValueKind { Text, Color };
struct ValueNeed {
    std::string name;
    ValueKind kind;
};
// "file: values.NAME: message" for each value that is missing or not of its kind.
void CheckValues(const CanvasSpec& spec, const std::vector<ValueNeed>& needs, std::vector<std::string>& errors);

// Checks each binding against the element tree at `root` (the file's root, or a template's root
// when templateName is given): "file: JSON path: message" for every missing or wrongly kinded
// element, and for a template that does not exist.
void CheckBinding(const CanvasSpec& spec, const ElementSpec& root, const std::string& field, const std::string& path,
                  const BindingNeed& need, std::vector<std::string>& errors);
template <class C>
void CheckBindings(const CanvasSpec& spec, const BindingTable<C>& table, std::vector<std::string>& errors,
                   std::string_view templateName = {}) {
    const ElementSpec* root = &spec.root;
    if (!templateName.empty()) {
        const TemplateSpec* t = spec.FindTemplate(templateName);
        if (!t) {
            errors.push_back(spec.file + ": templates: no template \"" + std::string(templateName) + "\"");
            return;
        }
        root = &t->root;
    }
    for (const Binding<C>& b : table) CheckBinding(spec, *root, b.field, b.path, b.need, errors);
}

// Fills the fields of c from the built tree under root; a missing element leaves its field as it
// was (the content check reports it before a scene is built).
template <class C>
void ApplyBindings(C& c, GameObject* root, const BindingTable<C>& table) {
    const BuiltCanvas tree(root);
    for (const Binding<C>& b : table)
        if (GameObject* go = tree.Find(b.path)) b.assign(c, go);
}

}  // namespace eng::ui

// Building a read canvas file into objects and their interface parts.
#include "engine/ui/CanvasFile.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace eng::ui {

namespace {

void ApplyRect(RectTransform& rt, const ElementSpec& e) {
    rt.pivot = e.pivot;
    // A stretch wins over the anchors, size and position in the element, which are then not read.
    if (e.stretch) {
        rt.Stretch(*e.stretch);
    } else {
        rt.anchorMin = e.anchorMin;
        rt.anchorMax = e.anchorMax;
        rt.sizeDelta = e.size;
        rt.setAnchoredPosition(e.position);
    }
    // A scale of 1 is not written, so an object that already has another local scale keeps it.
    // Depth is set to 1.
    if (e.scale != Vec2{1.f}) rt.transform()->setLocalScale({e.scale.x, e.scale.y, 1.f});
}

// Makes a child object that fills its parent, less the insets. Controls use it for their inner
// parts and then adjust the anchors or size where a part should cover less.
RectTransform* StretchedChild(GameObject& parent, const std::string& name, const Vec4& insets = Vec4{0.f}) {
    GameObject* go = parent.engine().CreateObject(name, parent.transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch(insets);
    return rt;
}

// The fallback colour counts only when the element names none: white for pictures and buttons, a
// translucent white for scroll views.
Image* AddImage(GameObject& go, const ElementSpec& e, const Color& fallback) {
    auto* img = go.AddComponent<Image>();
    img->color = e.color.value_or(fallback);
    img->raycastTarget = e.raycastTarget;
    img->sprite = e.sprite;
    img->type = e.imageType;
    img->fillMethod = e.fillMethod;
    img->fillOrigin = e.fillOrigin;
    img->fillClockwise = e.fillClockwise;
    img->setFillAmount(e.fillAmount);
    img->preserveAspect = e.preserveAspect;
    return img;
}

Text* AddLabel(GameObject& parent, const std::string& name, const std::string& text, const ElementSpec& e,
               const Vec4& insets = Vec4{0.f}) {
    RectTransform* rt = StretchedChild(parent, name, insets);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->setText(text);
    t->fontSize = e.fontSize;
    // Takes textColor, not color, because in a control color already goes to the background image.
    t->color = e.textColor.value_or(Color::Black());
    t->alignment = e.alignment;
    t->richText = e.richText;
    // Pointer hits pass through the label to the control's own image behind it.
    t->raycastTarget = false;
    return t;
}

void ApplyLayout(GameObject& go, const LayoutSpec& spec) {
    auto* g = go.GetComponent<LayoutGroup>();
    // An existing layout group is reused and its settings overwritten, so the object does not end
    // up with two.
    if (!g) g = go.AddComponent<LayoutGroup>();
    g->kind = spec.kind;
    g->padding = spec.padding;
    g->spacing = spec.spacing;
    g->cellSize = spec.cellSize;
    g->constraintCount = spec.constraintCount;
    g->controlChildWidth = spec.controlChildWidth;
    g->controlChildHeight = spec.controlChildHeight;
    g->fitContent = spec.fitContent;
}

// A picture on a part of a control, when the file names one.
void Pictured(Image& img, const std::string& sprite, Image::Type type) {
    // Without a picture the image type stays as it was too.
    if (sprite.empty()) return;
    img.sprite = sprite;
    img.type = type;
}

// A scroll view's bar, laid over its scrolling edge: the groove and, in it, the handle the
// scroll view sizes and moves.
constexpr float kScrollbarWidth = 8.f, kScrollbarInset = 3.f;
RectTransform* AddScrollbar(GameObject& go, const ElementSpec& e) {
    RectTransform* bar = StretchedChild(go, "Scrollbar");
    // The bar starts stretched over the whole view; moving one anchor then collapses it onto the
    // right edge, or onto the bottom edge for a horizontal view. When both directions scroll, the
    // vertical bar is the one made.
    if (e.vertical) {
        bar->anchorMin = {1.f, 0.f};
        bar->pivot = {1.f, 0.5f};
        // The negative part shortens the bar by the inset at both ends: 2 * 3 = 6, so a view 100
        // units high gets a bar 94 high and 8 wide.
        bar->sizeDelta = {kScrollbarWidth, -2.f * kScrollbarInset};
        bar->setAnchoredPosition({-kScrollbarInset, 0.f});
    } else {
        bar->anchorMax = {1.f, 0.f};
        bar->pivot = {0.5f, 0.f};
        bar->sizeDelta = {-2.f * kScrollbarInset, kScrollbarWidth};
        bar->setAnchoredPosition({0.f, kScrollbarInset});
    }
    auto* groove = bar->gameObject()->AddComponent<Image>();
    groove->raycastTarget = false;
    Pictured(*groove, e.scrollbarSprite, Image::Type::Sliced);
    // An image without a sprite would show as a plain box, so the groove is made fully
    // transparent.
    if (e.scrollbarSprite.empty()) groove->color = Color{0.f, 0.f, 0.f, 0.f};
    RectTransform* handle = StretchedChild(*bar->gameObject(), "Handle");
    auto* face = handle->gameObject()->AddComponent<Image>();
    face->raycastTarget = false;
    Pictured(*face, e.handleSprite, Image::Type::Sliced);
    return handle;
}

// The elements built that carry behaviours, attached once the whole tree stands.
using Carriers = std::vector<std::pair<GameObject*, const ElementSpec*>>;

// Declared early because BuildTree and BuildChildren call each other.
void BuildTree(GameObject& go, const ElementSpec& e, Carriers& carriers);

void BuildChildren(GameObject& parent, const ElementSpec& e, Carriers& carriers) {
    for (const ElementSpec& c : e.children) {
        GameObject* go = parent.engine().CreateObject(c.name, parent.transform());
        BuildTree(*go, c, carriers);
        // Switched off only after its own subtree is built. The root's active flag is not handled
        // here but passed along in the Prefab.
        if (!c.active) go->SetActive(false);
    }
}

// Builds one element: its rectangle, the components of its kind, its layout, then its children.
// Behaviours are only noted in carriers, as pointers into the spec, so the spec must stay alive
// and unchanged until they are attached.
void BuildTree(GameObject& go, const ElementSpec& e, Carriers& carriers) {
    Engine& engine = go.engine();
    RectTransform* rt = nullptr;
    if (e.kind != ElementKind::Object) {
        rt = go.GetComponent<RectTransform>();
        if (!rt) rt = go.AddComponent<RectTransform>();
        if (e.kind == ElementKind::Canvas && !e.placed) {
            // A canvas covers what it is placed in unless told otherwise.
            rt->pivot = e.pivot;
            rt->Stretch();
        } else {
            ApplyRect(*rt, e);
        }
    }
    // Children go directly below the element, except in a scroll view, which redirects them to its
    // content.
    GameObject* childrenParent = &go;
    switch (e.kind) {
        case ElementKind::Object:
        case ElementKind::Rect: break;
        case ElementKind::Canvas: {
            auto* c = go.AddComponent<Canvas>();
            c->sortOrder = e.sortOrder;
            auto* s = go.AddComponent<CanvasScaler>();
            s->referenceResolution = e.referenceResolution;
            s->screenMatchMode = e.screenMatchMode;
            s->matchWidthOrHeight = e.matchWidthOrHeight;
            if (e.raycaster) go.AddComponent<GraphicRaycaster>();
            break;
        }
        case ElementKind::Image: AddImage(go, e, Color::White()); break;
        case ElementKind::Text: {
            auto* t = go.AddComponent<Text>();
            t->setText(e.text);
            t->fontSize = e.fontSize;
            t->color = e.color.value_or(Color::Black());
            t->alignment = e.alignment;
            t->richText = e.richText;
            t->autoSize = e.bestFit;
            t->raycastTarget = e.raycastTarget;
            break;
        }
        case ElementKind::Button: {
            Image* bg = AddImage(go, e, Color::White());
            auto* b = go.AddComponent<Button>();
            b->targetGraphic = bg;
            b->interactable = e.interactable;
            AddLabel(go, "Text", e.text, e)->autoSize = true;
            break;
        }
        case ElementKind::Toggle: {
            Image* bg = AddImage(go, e, Color::White());
            auto* t = go.AddComponent<Toggle>();
            t->targetGraphic = bg;
            t->interactable = e.interactable;
            RectTransform* check = StretchedChild(go, "Checkmark");
            // Anchors at 15% and 85% leave the mark 70% of the box: in a toggle 40 units wide it
            // is 28 wide with 6 on either side.
            check->anchorMin = Vec2{0.15f};
            check->anchorMax = Vec2{0.85f};
            auto* mark = check->gameObject()->AddComponent<Image>();
            mark->color = e.textColor.value_or(Color::Black());
            mark->raycastTarget = false;
            t->graphic = mark;
            // Set after the mark is assigned, so the control already knows its graphic, and
            // without notifying, as a starting state is not a change made by the user.
            t->SetIsOnWithoutNotify(e.isOn);
            break;
        }
        case ElementKind::Slider: {
            RectTransform* back = StretchedChild(go, "Background");
            auto* groove = back->gameObject()->AddComponent<Image>();
            // Grey is for the plain box; white leaves a picture's own colours untinted. The
            // element's color goes to the fill and its textColor to the handle.
            groove->color = e.sprite.empty() ? Color::Grey() : Color::White();
            Pictured(*groove, e.sprite, Image::Type::Sliced);
            RectTransform* fillArea = StretchedChild(go, "Fill Area");
            GameObject* fillGo = engine.CreateObject("Fill", fillArea->transform());
            auto* fillRt = fillGo->AddComponent<RectTransform>();
            fillRt->sizeDelta = Vec2{0.f};
            auto* fill = fillGo->AddComponent<Image>();
            fill->color = e.color.value_or(Color::White());
            fill->raycastTarget = false;
            Pictured(*fill, e.fillSprite, Image::Type::Sliced);
            RectTransform* handleArea = StretchedChild(go, "Handle Slide Area");
            GameObject* handleGo = engine.CreateObject("Handle", handleArea->transform());
            auto* handleRt = handleGo->AddComponent<RectTransform>();
            // The handle is as wide as the slider's size is high: a slider of 160 by 20 gets a
            // handle 20 wide. The figure comes from size even when the slider is placed by
            // stretch.
            handleRt->sizeDelta = {e.size.y, 0.f};
            auto* handle = handleGo->AddComponent<Image>();
            handle->color = e.textColor.value_or(Color::White());
            Pictured(*handle, e.handleSprite, Image::Type::Simple);
            // A handle picture keeps its proportions, while a plain box fills the rectangle.
            handle->preserveAspect = !e.handleSprite.empty();
            auto* s = go.AddComponent<Slider>();
            s->targetGraphic = handle;
            s->fillRect = fillRt;
            s->handleRect = handleRt;
            s->interactable = e.interactable;
            // Comes after fillRect and handleRect are set, so the starting value has parts to act
            // on.
            s->SetValueWithoutNotify(e.value);
            break;
        }
        case ElementKind::ScrollView: {
            AddImage(go, e, Color{1, 1, 1, 0.4f});
            RectTransform* viewport = StretchedChild(go, "Viewport");
            // Clips the content to the viewport. The scrollbar is added beside the viewport, not
            // in it, so it is neither clipped nor scrolled.
            viewport->gameObject()->AddComponent<RectMask>();
            GameObject* contentGo = engine.CreateObject("Content", viewport->transform());
            auto* content = contentGo->AddComponent<RectTransform>();
            // Spans the viewport's width and hangs from its top edge. With the pivot at the top,
            // added height extends downwards and the first row stays in place.
            content->anchorMin = {0.f, 1.f};
            content->anchorMax = {1.f, 1.f};
            content->pivot = {0.5f, 1.f};
            content->sizeDelta = Vec2{0.f};
            // Used when the element gives no layout: a column that sets its children's width and
            // fits the content to them, so the scrollable length follows from the children.
            LayoutSpec column;
            column.kind = LayoutGroup::Kind::Vertical;
            column.controlChildWidth = true;
            column.fitContent = true;
            ApplyLayout(*contentGo, e.layout.value_or(column));
            auto* sr = go.AddComponent<ScrollRect>();
            sr->viewport = viewport;
            sr->content = content;
            sr->horizontal = e.horizontal;
            sr->vertical = e.vertical;
            // The handle picture decides whether there is a bar at all; a groove picture alone
            // makes none.
            if (!e.handleSprite.empty()) sr->scrollbarHandle = AddScrollbar(go, e);
            // This is why CheckBinding accepts a scroll view's children only under
            // Viewport/Content.
            childrenParent = contentGo;
            break;
        }
        case ElementKind::InputField: {
            Image* bg = AddImage(go, e, Color::White());
            auto* f = go.AddComponent<InputField>();
            f->targetGraphic = bg;
            f->interactable = e.interactable;
            Text* ph = AddLabel(go, "Placeholder", e.placeholder, e, {10, 0, 10, 0});
            // Replaces the colour AddLabel took from textColor, so a placeholder is grey whatever
            // the element says.
            ph->color = Color::Grey();
            Text* t = AddLabel(go, "Text", "", e, {10, 0, 10, 0});
            f->placeholder = ph;
            f->textComponent = t;
            // The label is made empty and the text goes through the field, once both of its labels
            // are connected.
            f->SetTextWithoutNotify(e.text);
            break;
        }
        case ElementKind::Group: {
            auto* g = go.AddComponent<CanvasGroup>();
            g->alpha = e.alpha;
            g->interactable = e.interactable;
            g->blocksRaycasts = e.blocksRaycasts;
            break;
        }
    }
    // A scroll view has already given its layout to the content; applying it here would arrange
    // the viewport and scrollbar as well.
    if (e.layout && e.kind != ElementKind::ScrollView) ApplyLayout(go, *e.layout);
    // Noted before the children are built, so a parent's behaviours are attached before those of
    // its descendants.
    if (!e.behaviours.empty()) carriers.emplace_back(&go, &e);
    BuildChildren(*childrenParent, e, carriers);
}

}  // namespace

// Works in two passes, so that a behaviour being attached can already find every element of this
// tree, including those that come later in the spec.
void BuildElementInto(GameObject& go, const ElementSpec& e) {
    Carriers carriers;
    BuildTree(go, e, carriers);
    for (const auto& [carrier, spec] : carriers) AttachBehaviours(*carrier, spec->behaviours);
}

BuiltCanvas BuildCanvas(Engine& engine, const CanvasSpec& spec, Transform* parent) {
    const ElementSpec& root = spec.root;
    // The builder refers to the root inside spec without owning it, which is enough for a prefab
    // that is local to this call.
    Prefab prefab{root.name, [&root](GameObject& go) { BuildElementInto(go, root); }, root.active};
    return BuiltCanvas(engine.Instantiate(prefab, parent));
}

Prefab TemplatePrefab(const std::shared_ptr<const CanvasSpec>& spec, std::string_view templateName,
                      std::function<void(GameObject&)> then) {
    const TemplateSpec* t = spec ? spec->FindTemplate(templateName) : nullptr;
    // A null spec or an unknown template name gives a prefab that has the name but no builder.
    if (!t) return {std::string(templateName), nullptr};
    return {t->name,
            [spec, root = &t->root, then = std::move(then)](GameObject& go) {
                BuildElementInto(go, *root);
                // Runs last, when the elements are built and their behaviours attached.
                if (then) then(go);
            },
            t->root.active};
}

// An empty path means the root itself. A canvas without a root and a path that matches nothing
// both give null.
GameObject* BuiltCanvas::Find(std::string_view path) const {
    if (!root_) return nullptr;
    if (path.empty()) return root_;
    Transform* t = root_->transform()->Find(std::string(path));
    return t ? t->gameObject() : nullptr;
}

}  // namespace eng::ui

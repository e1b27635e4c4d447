/*
 * Lays out the interface, finds what lies where on the screen, and hands pointer and text input to
 * components. RefreshLayout sorts the root canvases and Walk descends through each, writing
 * resolved rectangles into the RectTransforms and filling a draw list from back to front; hit
 * tests and click searches read that list from its end. stamp_ goes up with each pass and so tells
 * a rectangle the latest pass resolved from a stale one. ProcessTouches keeps a state per finger
 * and sends events to the nearest handler up the hierarchy, while ProcessText feeds the selected
 * input field.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPart.h"

namespace eng::ui {

// What an element hands down to its children in Walk. A point q in local units lies at pivotScreen
// + scale * q on the screen; clip is the screen area the children may show in, and alpha and
// blocks gather the canvas groups met so far.
struct UiSystem::Frame {
    Vec2 pivotScreen{0.f};
    Vec2 scale{1.f};  // local units to screen pixels
    Rect local;       // the element's rectangle in its local units
    Rect clip;
    float alpha = 1.f;
    bool blocks = true;
};

namespace {

GameObject* ParentOf(const GameObject* g) {
    const Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

const GameObject* RootOf(const GameObject* g) {
    while (GameObject* p = ParentOf(g)) g = p;
    return g;
}

template <class I>
I* As(Component* c) {
    return dynamic_cast<I*>(c);
}

// An EventTrigger answers for itself which kinds it takes; for other components, implementing the
// handler's interface is enough. A disabled component handles nothing.
bool Handles(Component* c, PointerEventKind kind) {
    if (!c->isActiveAndEnabled()) return false;
    if (auto* t = dynamic_cast<EventTrigger*>(c)) return t->Handles(kind);
    switch (kind) {
        case PointerEventKind::Down: return As<IPointerDownHandler>(c);
        case PointerEventKind::Up: return As<IPointerUpHandler>(c);
        case PointerEventKind::Click: return As<IPointerClickHandler>(c);
        case PointerEventKind::Enter: return As<IPointerEnterHandler>(c);
        case PointerEventKind::Exit: return As<IPointerExitHandler>(c);
        case PointerEventKind::InitializePotentialDrag: return As<IInitializePotentialDragHandler>(c);
        case PointerEventKind::BeginDrag: return As<IBeginDragHandler>(c);
        case PointerEventKind::Drag: return As<IDragHandler>(c);
        case PointerEventKind::EndDrag: return As<IEndDragHandler>(c);
    }
    return false;
}

// The casts are not checked, so call this only for a kind that Handles has just accepted for the
// same component.
void Call(Component* c, PointerEventKind kind, PointerEventData& e) {
    switch (kind) {
        case PointerEventKind::Down: As<IPointerDownHandler>(c)->OnPointerDown(e); break;
        case PointerEventKind::Up: As<IPointerUpHandler>(c)->OnPointerUp(e); break;
        case PointerEventKind::Click: As<IPointerClickHandler>(c)->OnPointerClick(e); break;
        case PointerEventKind::Enter: As<IPointerEnterHandler>(c)->OnPointerEnter(e); break;
        case PointerEventKind::Exit: As<IPointerExitHandler>(c)->OnPointerExit(e); break;
        case PointerEventKind::InitializePotentialDrag:
            As<IInitializePotentialDragHandler>(c)->OnInitializePotentialDrag(e);
            break;
        case PointerEventKind::BeginDrag: As<IBeginDragHandler>(c)->OnBeginDrag(e); break;
        case PointerEventKind::Drag: As<IDragHandler>(c)->OnDrag(e); break;
        case PointerEventKind::EndDrag: As<IEndDragHandler>(c)->OnEndDrag(e); break;
    }
}

bool HasHandler(const GameObject* g, PointerEventKind kind) {
    for (auto& c : g->components())
        if (!g->destroyPending() && Handles(c.get(), kind)) return true;
    return false;
}

}  // namespace

// The search starts at the given object, so a label inside a button leads to the button. Inactive
// or dying objects are passed over and do not end the climb.
GameObject* FindPointerHandler(GameObject* from, PointerEventKind kind) {
    for (GameObject* g = from; g; g = ParentOf(g))
        if (!g->destroyPending() && g->activeInHierarchy() && HasHandler(g, kind)) return g;
    return nullptr;
}

bool SendPointerEvent(GameObject* go, PointerEventKind kind, PointerEventData& e) {
    if (!go || go->destroyPending() || !go->activeInHierarchy()) return false;
    // The receivers are collected as references before the first call, because a handler may add
    // or destroy components and upset a loop over the live list. Each one is checked again right
    // before its turn, as an earlier handler may have disabled or destroyed it.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (Handles(c.get(), kind)) targets.emplace_back(c.get());
    bool any = false;
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !Handles(c, kind)) continue;
        Call(c, kind, e);
        any = true;
    }
    return any;
}

// ------------------------------------------------------------------ canvases and layout

Vec2 UiSystem::screenSize() const {
    if (auto* in = engine_.GetModule<InputSystem>()) return in->screenSize();
    return {1280.f, 720.f};
}

std::uint64_t UiSystem::RegisterCanvas(Canvas* c) {
    // A canvas is listed once however often it registers, but the number returned is new each
    // time.
    if (std::find(registered_.begin(), registered_.end(), c) == registered_.end()) registered_.push_back(c);
    return nextSeq_++;
}

void UiSystem::UnregisterCanvas(Canvas* c) { std::erase(registered_, c); }

void UiSystem::OnObjectDestroyed(GameObject& go) {
    std::erase_if(registered_, [&](Canvas* c) { return c->gameObject() == &go; });
    // The draw list may point at the object until the next refresh; drop it now.
    for (auto& cd : canvases_) std::erase_if(cd.items, [&](const UiDrawItem& i) { return i.object == &go; });
    std::erase_if(canvases_, [&](const UiCanvasDraw& cd) { return cd.object == &go; });
}

void UiSystem::RefreshLayout() {
    // Raised before the walk, so rectangles this pass does not reach keep an older stamp and can
    // be recognised as out of date.
    ++stamp_;
    std::vector<Canvas*> roots;
    for (Canvas* c : registered_) {
        if (!c->isActiveAndEnabled() || c->gameObject()->destroyPending()) continue;
        // A canvas below another one is no root: the walk of the outer canvas reaches it and draws
        // it in its place there. Listing it here too would draw it twice.
        bool nested = false;
        for (GameObject* g = ParentOf(c->gameObject()); g && !nested; g = ParentOf(g))
            nested = g->GetComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    // Lowest order first, so the canvas at the end of the list is on top. Equal orders are settled
    // by the enable sequence, the later one on top.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enableSequence() < b->enableSequence();
    });
    const Vec2 screen = screenSize();
    // The entries are reused from one pass to the next, so the fields are all written anew and the
    // old items cleared.
    canvases_.resize(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        UiCanvasDraw& cd = canvases_[i];
        cd.canvas = c;
        cd.object = c->gameObject();
        cd.sortOrder = c->sortOrder;
        cd.scaleFactor = c->ScaleFactor(screen);
        // The screen size is divided by this factor below, so zero or less falls back to 1.
        if (cd.scaleFactor <= 0) cd.scaleFactor = 1.f;
        const auto* ray = c->GetComponent<GraphicRaycaster>();
        cd.raycaster = ray && ray->enabled();
        cd.items.clear();
        Frame root;
        root.scale = Vec2{cd.scaleFactor};
        // The root's local size is the screen in canvas units: 1920 by 1080 pixels at a factor of
        // 1.5 are 1280 by 720 units, with the origin at the bottom left.
        root.local = {Vec2{0.f}, screen / cd.scaleFactor};
        root.clip = {Vec2{0.f}, screen};
        Walk(c->gameObject(), root, cd, true);
    }
}

// Resolves one element against its parent's frame, adds its graphics to the draw list and then
// walks its children in order, so an item comes after those of its ancestors and earlier siblings.
// An inactive or dying object cuts off its whole branch, whose rectangles then keep their old
// stamp.
void UiSystem::Walk(GameObject* go, const Frame& parent, UiCanvasDraw& cd, bool root) {
    if (!go->activeSelf() || go->destroyPending()) return;
    // One pass over the components sorts out the parts the layout reads.
    RectTransform* rt = nullptr;
    LayoutGroup* layout = nullptr;
    bool mask = false;
    bool nestedOff = false;
    // At most four enabled graphics and two enabled canvas groups count per object; further ones
    // are passed over.
    Graphic* graphics[4];
    int graphicCount = 0;
    CanvasGroup* groups[2];
    int groupCount = 0;
    for (auto& comp : go->components()) {
        auto* part = dynamic_cast<UiPart*>(comp.get());
        if (!part) continue;
        switch (part->uiKind()) {
            case UiPart::Kind::Rect:
                if (!rt) rt = static_cast<RectTransform*>(part);
                break;
            case UiPart::Kind::Image:
            case UiPart::Kind::Text:
                if (part->enabled() && graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(part);
                break;
            case UiPart::Kind::Layout:
                if (part->enabled() && !layout) layout = static_cast<LayoutGroup*>(part);
                break;
            case UiPart::Kind::Mask: mask = mask || part->enabled(); break;
            case UiPart::Kind::Group:
                if (part->enabled() && groupCount < 2) groups[groupCount++] = static_cast<CanvasGroup*>(part);
                break;
            // A nested canvas that is switched off hides its whole branch. For the root this was
            // settled in RefreshLayout.
            case UiPart::Kind::Canvas: nestedOff = !root && !part->enabled(); break;
        }
    }
    if (nestedOff) return;

    // Starting from a copy of the parent's frame lets an object without a RectTransform pass that
    // frame on, so its children are laid out as if they sat directly in the parent.
    Frame f = parent;
    if (root) {
        f.local = parent.local;
        if (rt) rt->screenRect_ = parent.clip;
    } else if (rt) {
        if (layout && layout->fitContent) {
            // The width is worked out first and handed to the group, which needs it to measure its
            // content. In a parent 400 wide, anchors 0 to 1, sizeDelta 0 and a padding of 10 on
            // either side leave 380.
            const float innerW = parent.local.size.x * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x -
                                 layout->padding.left - layout->padding.right;
            const Vec2 need = layout->ContentSize(innerW);
            const bool fitX = layout->kind != LayoutGroup::Kind::Vertical;
            const bool fitY = layout->kind != LayoutGroup::Kind::Horizontal;
            // The anchor region is subtracted because the size below adds it again. Content that
            // needs 500 in a parent 300 high gets a sizeDelta.y of 200 with anchors 0 to 1, and
            // 500 with both anchors at 1.
            if (fitX) rt->sizeDelta.x = need.x - parent.local.size.x * (rt->anchorMax.x - rt->anchorMin.x);
            if (fitY) rt->sizeDelta.y = need.y - parent.local.size.y * (rt->anchorMax.y - rt->anchorMin.y);
        }
        // On one axis: a parent at -200..200 with both anchors at 0.5 gives the point 0. With
        // sizeDelta 100, pivot 0.5 and position 30, the pivot lies at 30 and the local rectangle
        // is -50..50. If the parent's pivot is at pixel 640 with scale 2, the pivot lands at 700
        // and the element covers 600..800.
        const Vec2 aMin = parent.local.min + parent.local.size * rt->anchorMin;
        const Vec2 aMax = parent.local.min + parent.local.size * rt->anchorMax;
        // A sizeDelta more negative than the anchor region gives an empty element, not one with a
        // negative size.
        const Vec2 size = glm::max((aMax - aMin) + rt->sizeDelta, Vec2{0.f});
        const Vec2 pivotInParent = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition();
        const Vec3 ls = go->transform()->localScale();
        f.pivotScreen = parent.pivotScreen + parent.scale * pivotInParent;
        f.scale = parent.scale * Vec2{ls.x, ls.y};
        f.local = {-rt->pivot * size, size};
        rt->screenRect_ = Rect::FromMinMax(f.pivotScreen + f.scale * f.local.min, f.pivotScreen + f.scale * f.local.max());
    }
    // Groups apply in component order. One that ignores its parents replaces whatever was gathered
    // so far, while the others multiply: alpha 0.5 inside alpha 0.5 gives 0.25.
    for (int i = 0; i < groupCount; ++i) {
        const CanvasGroup* g = groups[i];
        if (g->ignoreParentGroups) {
            f.alpha = g->alpha;
            f.blocks = g->blocksRaycasts;
        } else {
            f.alpha *= g->alpha;
            f.blocks = f.blocks && g->blocksRaycasts;
        }
    }
    if (rt) {
        rt->pivotScreen_ = f.pivotScreen;
        rt->scaleToScreen_ = f.scale;
        rt->localRect_ = f.local;
        rt->clipRect_ = parent.clip;
        rt->alpha_ = f.alpha;
        rt->stamp_ = stamp_;
    }
    // Without a RectTransform the frame is still the parent's, so the graphics cover the parent's
    // rectangle.
    const Rect ownRect = rt ? rt->screenRect_ : Rect::FromMinMax(f.pivotScreen + f.scale * f.local.min,
                                                                 f.pivotScreen + f.scale * f.local.max());
    for (int i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i];
        UiDrawItem& item = cd.items.emplace_back();
        item.object = go;
        item.rect = rt;
        item.graphic = g;
        if (g->uiKind() == UiPart::Kind::Image)
            item.image = static_cast<const Image*>(g);
        else
            item.text = static_cast<const Text*>(g);
        item.screenRect = ownRect;
        item.clipRect = parent.clip;
        item.scale = f.scale;
        item.color = g->DrawColor();
        // A control whose component is switched off takes no input, and shows it (its LateUpdate,
        // which tints it otherwise, does not run then).
        for (const Selectable* sel : go->GetComponents<Selectable>())
            if (!sel->enabled() && sel->targetGraphic.Get() == g)
                item.color = Color{g->color.r * sel->disabledColor.r, g->color.g * sel->disabledColor.g,
                                   g->color.b * sel->disabledColor.b, g->color.a * sel->disabledColor.a};
        // The group alpha goes on last, so it fades both the normal colour and the disabled tint
        // set above.
        item.color.a *= f.alpha;
        // The graphic, the canvas groups and the root's raycaster must all agree. Alpha plays no
        // part, so a fully transparent graphic can still be hit.
        item.raycastTarget = g->raycastTarget && f.blocks && cd.raycaster;
    }
    // The clip is narrowed after the element's own items are added: a mask cuts its children, not
    // itself. Nested masks intersect.
    if (mask) f.clip = f.clip.Intersect(ownRect);
    // Has to come before the children are walked, so that what the group sets on them counts in
    // this same pass.
    if (layout && rt) layout->Arrange(f.local.size);
    for (Transform* child : go->transform()->children()) Walk(child->gameObject(), f, cd, false);
}

// The next refresh rewrites this list in place, and the queries here refresh too, so use the
// result before calling them.
const std::vector<UiCanvasDraw>& UiSystem::DrawList() {
    RefreshLayout();
    return canvases_;
}

// ------------------------------------------------------------------ hit-testing and queries

GameObject* UiSystem::HitTest(const Vec2& p) const {
    // Canvases and items are read backwards, so the first match is the one drawn last. The list is
    // used as it stands, which is why Raycast refreshes first. A canvas without a raycaster lets
    // the point through to those below.
    for (auto cit = canvases_.rbegin(); cit != canvases_.rend(); ++cit) {
        if (!cit->raycaster) continue;
        for (auto it = cit->items.rbegin(); it != cit->items.rend(); ++it)
            if (it->raycastTarget && it->clipRect.Contains(p) && it->screenRect.Contains(p)) return it->object;
    }
    return nullptr;
}

GameObject* UiSystem::Raycast(const Vec2& screen) {
    RefreshLayout();
    return HitTest(screen);
}

bool UiSystem::IsPointerOverUI() {
    auto* in = engine_.GetModule<InputSystem>();
    return in ? IsPointerOverUI(in->pointerPosition()) : false;
}

GameObject* UiSystem::Find(const std::string& path) const {
    // The first name is matched against root objects and the rest is looked up from there:
    // "Hud/Panel/Ok" splits into "Hud" and "Panel/Ok".
    std::string first = path, rest;
    if (const auto slash = path.find('/'); slash != std::string::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    GameObject* fallback = nullptr;
    for (auto& o : engine_.objects()) {
        if (o->destroyPending() || o->transform()->parent() || o->name() != first) continue;
        Transform* t = rest.empty() ? o->transform() : o->transform()->Find(rest);
        if (!t) continue;
        // An active match wins at once, even over an inactive one found earlier. The first
        // inactive match is returned only if no active one turns up.
        if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        if (!fallback) fallback = t->gameObject();
    }
    return fallback;
}

std::vector<const Text*> UiSystem::VisibleTexts() {
    RefreshLayout();
    std::vector<const Text*> out;
    for (auto& cd : canvases_)
        for (auto& it : cd.items)
            if (it.text && it.Visible() && !it.text->VisibleText().empty()) out.push_back(it.text);
    return out;
}

std::vector<std::string> UiSystem::OpenCanvasNames() {
    RefreshLayout();
    std::vector<std::string> out;
    for (auto& cd : canvases_) out.push_back(cd.object->name());
    return out;
}

bool UiSystem::IsVisible(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    RefreshLayout();
    // An element counts as visible when something at or below it is drawn, so a bare container is
    // visible through its children.
    for (auto& cd : canvases_)
        for (auto& it : cd.items) {
            if (!it.Visible()) continue;
            for (const GameObject* g = it.object; g; g = ParentOf(g))
                if (g == go) return true;
        }
    return false;
}

Rect UiSystem::ScreenRectOf(const GameObject* go) {
    if (!go) return {};
    RefreshLayout();
    const auto* rt = go->GetComponent<RectTransform>();
    // An old stamp means that the last pass did not reach the object, for instance because it is
    // inactive; its stored rectangle is then ignored and an empty one returned.
    if (!rt || rt->layoutStamp() != stamp_) return {};
    return rt->screenRect();
}

std::string UiSystem::NamePath(const GameObject* go) {
    std::string path;
    for (const GameObject* g = go; g; g = ParentOf(g)) path = g->name() + (path.empty() ? "" : "/" + path);
    return path;
}

namespace {

bool Contains(const GameObject* ancestor, const GameObject* g) {
    for (; g; g = ParentOf(g))
        if (g == ancestor) return true;
    return false;
}

// Counts the object itself: a root has depth 1, null has 0.
int Depth(const GameObject* g) {
    int d = 0;
    for (; g; g = ParentOf(g)) ++d;
    return d;
}

// Whether the branch of the common element that holds a candidate is another copy of the branch
// that holds the context: it has an element at the context's name path (two cards made from one
// template, the candidate on the other card).
bool OtherCopyOfContextBranch(const GameObject* candidateBranch, const GameObject* contextBranch,
                              const GameObject* context) {
    // The path leaves out the branch's own name, so copies with different names still match. For a
    // context at "CardA/Info/Title" and a candidate on "CardB" it is "Info/Title"; if CardB has
    // that too, it is another copy. A context that is the branch itself gives an empty path and
    // never counts as a copy.
    std::string path;
    for (const GameObject* g = context; g && g != contextBranch; g = ParentOf(g))
        path = g->name() + (path.empty() ? "" : "/" + path);
    return !path.empty() && candidateBranch->transform()->Find(path) != nullptr;
}

// The child of ancestor on the way down to g (g itself when it is a child).
const GameObject* BranchOf(const GameObject* ancestor, const GameObject* g) {
    while (g && ParentOf(g) != ancestor) g = ParentOf(g);
    return g;
}

// Keeps the candidates inside the smallest element that also shows one of the context objects
// (not counting a candidate that sits in another copy of the context's branch); none when no
// context object shares an element with any candidate.
std::vector<GameObject*> NarrowToContext(const std::vector<GameObject*>& candidates,
                                         const std::vector<GameObject*>& contexts,
                                         const std::function<UiSystem::Extent(const GameObject*)>& extentOf) {
    std::vector<GameObject*> best;
    UiSystem::Extent bestExtent;
    for (GameObject* m : candidates) {
        bool found = false;
        UiSystem::Extent mine;
        for (GameObject* c : contexts) {
            // Climbs from the candidate to the lowest element that also holds the context. This
            // can be the candidate itself, when the context is shown inside it.
            GameObject* common = m;
            while (common && !Contains(common, c)) common = ParentOf(common);
            if (!common) continue;
            // Copies can exist only when candidate and context sit in two separate branches below
            // the shared element, so the check is skipped when one of them is that element.
            if (common != m && common != c &&
                OtherCopyOfContextBranch(BranchOf(common, m), BranchOf(common, c), c))
                continue;
            const UiSystem::Extent e = extentOf(common);
            if (!found || e < mine) mine = e;
            found = true;
        }
        if (!found) continue;
        if (best.empty() || mine < bestExtent) {
            best = {m};
            bestExtent = mine;
        } else if (mine == bestExtent) {
            // Ties are kept, which lets FindClickTarget report the key as ambiguous instead of
            // picking one.
            best.push_back(m);
        }
    }
    return best;
}

}  // namespace

UiSystem::Extent UiSystem::ExtentOf(const GameObject* g) {
    const Rect r = ScreenRectOf(g);
    // Area in square pixels together with depth. An element that has no rectangle from the latest
    // pass counts as area 0.
    return Extent{r.empty() ? 0.f : r.size.x * r.size.y, Depth(g)};
}

std::vector<GameObject*> UiSystem::FindTextElements(const std::string& text, const std::string& context) {
    RefreshLayout();
    std::vector<GameObject*> matches, contexts;
    for (const auto& c : canvases_)
        for (const auto& it : c.items) {
            if (!it.text || !it.Visible()) continue;
            const std::string shown = it.text->VisibleText();
            if (shown == text) matches.push_back(it.object);
            if (!context.empty() && shown == context) contexts.push_back(it.object);
        }
    // Without a context the matches come back in draw order. A context that nothing shows gives an
    // empty result, not the unfiltered one.
    if (context.empty()) return matches;
    return NarrowToContext(matches, contexts, [this](const GameObject* g) { return ExtentOf(g); });
}

GameObject* PressTarget(GameObject* g) {
    if (!g) return nullptr;
    // A click handler anywhere above wins over a nearer part that takes only presses; the second
    // search serves elements that react to being held and have no click handler over them.
    GameObject* t = FindPointerHandler(g, PointerEventKind::Click);
    if (!t) t = FindPointerHandler(g, PointerEventKind::Down);
    // The groups are asked here as well because the target need not be a Selectable, and then
    // IsInteractable below is not consulted.
    if (!t || !GroupsAllowInteraction(t)) return nullptr;
    if (auto* s = t->GetComponent<Selectable>(); s && !s->IsInteractable()) {
        // A switched-off button still takes presses when a hold part sits beside it.
        bool holdPart = false;
        for (auto& c : t->components())
            holdPart = holdPart || (c.get() != s && c->enabled() && Handles(c.get(), PointerEventKind::Down));
        if (!holdPart) return nullptr;
    }
    return t;
}

// Looks for the key first as visible text, then as an object name, narrows the matches by the
// context and succeeds only with exactly one target. Any other outcome fills in an error, so check
// that before using the point.
UiSystem::ClickTarget UiSystem::FindClickTarget(const std::string& key, const std::string& context) {
    RefreshLayout();
    auto pressable = [](GameObject* g) { return PressTarget(g); };
    // Aims at the middle of the part that shows, not of the whole element: a button at 0..100
    // clipped at 40 is pressed at 20. If nothing of the target's own rectangle shows, the drawn
    // item that led to it is used.
    auto pointFor = [&](GameObject* target, const UiDrawItem* item) {
        const RectTransform* rt = target->GetComponent<RectTransform>();
        Rect r = (rt && rt->layoutStamp() == stamp_) ? rt->screenRect().Intersect(rt->clipRect())
                                                      : item->screenRect.Intersect(item->clipRect);
        if (r.empty() && item) r = item->screenRect.Intersect(item->clipRect);
        return r.center();
    };
    struct Match {
        GameObject* target;
        const UiDrawItem* item;
    };
    // Distinct pressable targets, top-most first.
    auto add = [](std::vector<Match>& list, GameObject* t, const UiDrawItem* item) {
        // Two matching labels on one button lead to the same target and must not look ambiguous.
        for (const Match& m : list)
            if (m.target == t) return;
        list.push_back({t, item});
    };
    std::vector<Match> matches;
    bool sawText = false, sawName = false;  // shown, but not taking presses now
    // By visible text.
    for (auto cit = canvases_.rbegin(); cit != canvases_.rend(); ++cit)
        for (auto it = cit->items.rbegin(); it != cit->items.rend(); ++it) {
            if (!it->text || !it->Visible() || it->text->VisibleText() != key) continue;
            sawText = true;
            if (GameObject* t = pressable(it->object)) add(matches, t, &*it);
        }
    // Else by name: a visible element with that name, or inside one.
    if (matches.empty())
        for (auto cit = canvases_.rbegin(); cit != canvases_.rend(); ++cit)
            for (auto it = cit->items.rbegin(); it != cit->items.rend(); ++it) {
                if (!it->Visible()) continue;
                // Climbing from the drawn object lets a container be named through its visible
                // children. The press target is then searched for from the named object, so naming
                // a label also finds the button around it.
                for (GameObject* g = it->object; g; g = ParentOf(g)) {
                    if (g->name() != key) continue;
                    if (GameObject* t = pressable(g)) add(matches, t, &*it);
                    else sawName = true;
                }
            }
    ClickTarget out;
    if (matches.empty()) {
        // An element drawn at no size yet (its panel is about to grow open) is held back too.
        bool opening = false;
        for (auto cit = canvases_.rbegin(); cit != canvases_.rend() && !sawText && !sawName && !opening; ++cit)
            for (const UiDrawItem& item : cit->items) {
                // Passes over items that are fully transparent or have a real size on both axes,
                // which leaves those collapsed on at least one axis.
                if (item.color.a <= 0.f || (item.screenRect.size.x > 0.f && item.screenRect.size.y > 0.f)) continue;
                bool named = item.text && item.text->VisibleText() == key;
                for (GameObject* g = item.object; g && !named; g = ParentOf(g)) named = g->name() == key;
                if (named && pressable(item.object)) {
                    opening = true;
                    break;
                }
            }
        out.error = sawText   ? "the element showing \"" + key + "\" cannot be pressed now (not interactable)"
                    : sawName ? "the element named \"" + key + "\" cannot be pressed now (not interactable)"
                    : opening ? "the element showing or named \"" + key + "\" is still opening"
                              : "no visible element shows or is named \"" + key + "\"";
        // Tells an element that exists but takes no press at the moment from a key that matches
        // nothing.
        out.inert = sawText || sawName || opening;
        return out;
    }
    if (!context.empty()) {
        std::vector<GameObject*> targets;
        for (const Match& m : matches) targets.push_back(m.target);
        // The context is matched by visible text only, never by object name.
        const std::vector<GameObject*> kept = FindTextElements(context);
        const std::vector<GameObject*> inside = NarrowToContext(targets, kept, [this](const GameObject* g) { return ExtentOf(g); });
        if (inside.empty()) {
            out.error = "no element showing \"" + context + "\" holds a match for \"" + key + "\"";
            return out;
        }
        std::vector<Match> narrowed;
        for (const Match& m : matches)
            if (std::find(inside.begin(), inside.end(), m.target) != inside.end()) narrowed.push_back(m);
        matches = std::move(narrowed);
    }
    if (matches.size() > 1) {
        out.error = "\"" + key + "\"" + (context.empty() ? "" : " in \"" + context + "\"") + " matches " +
                    std::to_string(matches.size()) + " elements:";
        for (const Match& m : matches) out.error += " " + NamePath(m.target) + ";";
        // Drops the semicolon after the last path.
        out.error.pop_back();
        out.error += " (name one with \"in CONTEXT\")";
        return out;
    }
    out.target = matches.front().target;
    out.point = pointFor(out.target, matches.front().item);
    return out;
}

void UiSystem::MovePivotTo(RectTransform* rt, const Vec2& screen) {
    if (!rt) return;
    RefreshLayout();
    if (rt->layoutStamp() != stamp_) return;
    // The anchored position is in the parent's units, so the element's own scale is divided out: 3
    // on screen with a local scale of 1.5 leaves 2 for the parent, and a pivot 40 pixels off is
    // moved by 20 units.
    Vec2 parentScale = rt->scaleToScreen();
    const Vec3 ls = rt->transform()->localScale();
    if (ls.x != 0 && ls.y != 0) parentScale = parentScale / Vec2{ls.x, ls.y};
    if (parentScale.x == 0 || parentScale.y == 0) return;
    const Vec2 d = (screen - rt->pivotScreen()) / parentScale;
    rt->setAnchoredPosition(rt->anchoredPosition() + d);
}

// ------------------------------------------------------------------ event system

void UiSystem::SetSelected(GameObject* go) { selected_ = go; }

// The nearest enabled scroll view at or above the hit object takes the wheel. It counts as taken
// even when that view is at its end, so an outer view does not move instead.
bool UiSystem::Scroll(const Vec2& screen, const Vec2& lines) {
    for (GameObject* g = Raycast(screen); g; g = ParentOf(g))
        if (auto* view = g->GetComponent<ScrollRect>(); view && view->isActiveAndEnabled()) {
            view->Scroll(lines);
            return true;
        }
    return false;
}

// The result points into pointers_, so do not keep it past the next ProcessTouches.
const PointerEventData* UiSystem::PointerState(int id) const {
    for (auto& [pid, st] : pointers_)
        if (pid == id) return &st.data;
    return nullptr;
}

void UiSystem::UpdateEnter(PointerState_& st, GameObject* hit) {
    GameObject* next = nullptr;
    for (GameObject* g = hit; g && !next; g = ParentOf(g))
        if (!g->destroyPending() && (HasHandler(g, PointerEventKind::Enter) || HasHandler(g, PointerEventKind::Exit)))
            next = g;
    GameObject* prev = st.enterTarget.Get();
    // Moving about inside one element sends nothing. On a change the old target gets Exit before
    // the new one gets Enter; a null hit sends the Exit alone.
    if (prev == next) return;
    st.data.pointerEnter = next;
    if (prev) SendPointerEvent(prev, PointerEventKind::Exit, st.data);
    st.enterTarget = next;
    if (next) SendPointerEvent(next, PointerEventKind::Enter, st.data);
}

void UiSystem::ProcessTouches(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Stationary) continue;
        auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](auto& p) { return p.first == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            // A finger that begins again starts with a fresh state.
            if (it != pointers_.end()) pointers_.erase(it);
            pointers_.push_back({t.fingerId, {}});
            PointerState_& st = pointers_.back().second;
            PointerEventData& e = st.data;
            e.pointerId = t.fingerId;
            e.position = e.pressPosition = t.position;
            GameObject* hit = Raycast(t.position);
            e.pointerCurrentRaycast = hit;
            UpdateEnter(st, hit);
            // The two may be different objects: a press can go to a part inside a button while the
            // click belongs to the button. Both are remembered now, since the release is judged
            // against them.
            GameObject* down = hit ? FindPointerHandler(hit, PointerEventKind::Down) : nullptr;
            GameObject* click = hit ? FindPointerHandler(hit, PointerEventKind::Click) : nullptr;
            // Pressing anywhere else takes the focus from the selected input field, before the new
            // target hears of the press.
            if (GameObject* sel = selected_.Get(); sel && sel != down && sel != click)
                if (auto* field = sel->GetComponent<InputField>()) field->Unfocus();
            e.pointerPress = down ? down : click;
            st.clickTarget = click;
            e.eligibleForClick = true;
            if (down && SendPointerEvent(down, PointerEventKind::Down, e)) {
                ++presses_;
                lastPressed_ = down;
            }
            if (GameObject* drag = hit ? FindPointerHandler(hit, PointerEventKind::Drag) : nullptr) {
                e.pointerDrag = drag;
                // Set before the event is sent, so that a handler can switch the threshold off, as
                // Slider does.
                e.useDragThreshold = true;
                SendPointerEvent(drag, PointerEventKind::InitializePotentialDrag, e);
            }
            continue;
        }
        if (it == pointers_.end()) continue;
        PointerState_& st = it->second;
        PointerEventData& e = st.data;
        // Must be taken before the position is overwritten, as it is the step since this finger's
        // last event.
        e.delta = t.position - e.position;
        e.position = t.position;
        if (t.phase == TouchPhase::Moved) {
            GameObject* hit = Raycast(t.position);
            e.pointerCurrentRaycast = hit;
            UpdateEnter(st, hit);
            GameObject* drag = e.pointerDrag.Get();
            // The threshold is measured from where the finger went down, not from its last step,
            // so a slow drag starts too.
            if (drag && !e.dragging &&
                (!e.useDragThreshold || glm::length(t.position - e.pressPosition) >= dragThreshold)) {
                SendPointerEvent(drag, PointerEventKind::BeginDrag, e);
                e.dragging = true;
                // A button in a scroll view gets its Up here and loses the click once the view
                // starts to drag. If press and drag belong to one object, as on a slider, the
                // press lasts until release.
                if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
                    SendPointerEvent(press, PointerEventKind::Up, e);
                    e.pointerPress.Reset();
                    st.clickTarget.Reset();
                    e.eligibleForClick = false;
                }
            }
            if (e.dragging && e.pointerDrag) SendPointerEvent(e.pointerDrag.Get(), PointerEventKind::Drag, e);
            continue;
        }
        // Ended or cancelled.
        GameObject* hit = Raycast(t.position);
        e.pointerCurrentRaycast = hit;
        // A release sends Up, Click, EndDrag and Exit in that order, leaving out those that do not
        // apply. A cancelled touch goes the same way but without the Click.
        if (GameObject* press = e.pointerPress.Get()) SendPointerEvent(press, PointerEventKind::Up, e);
        if (t.phase == TouchPhase::Ended && e.eligibleForClick) {
            GameObject* target = st.clickTarget.Get();
            // A click normally needs the same click handler under the finger at release as at the
            // press, so sliding off a button calls it off.
            GameObject* click = hit ? FindPointerHandler(hit, PointerEventKind::Click) : nullptr;
            bool takes = target && click == target;
            // The element moved from under a finger that stayed put (a panel still growing as it
            // opens): the press still counts, unless another canvas now lies under the finger.
            if (!takes && target && target->activeInHierarchy() &&
                glm::length(t.position - e.pressPosition) < dragThreshold && (!hit || RootOf(hit) == RootOf(target)))
                takes = true;
            if (takes && SendPointerEvent(target, PointerEventKind::Click, e)) {
                ++clicks_;
                lastClicked_ = target;
            }
        }
        if (e.dragging && e.pointerDrag) SendPointerEvent(e.pointerDrag.Get(), PointerEventKind::EndDrag, e);
        e.dragging = false;
        UpdateEnter(st, nullptr);
        // Looked up anew, since the handlers called above run code that may have changed
        // pointers_.
        auto again = std::find_if(pointers_.begin(), pointers_.end(), [&](auto& p) { return p.first == t.fingerId; });
        if (again != pointers_.end()) pointers_.erase(again);
    }
}

void UiSystem::ProcessText(const std::vector<TextInputEvent>& events) {
    for (const auto& ev : events) {
        // Read again for each event, because an earlier one, such as a submit, may have changed
        // the selection or the focus. Once no focused field is selected, the remaining events are
        // dropped.
        GameObject* sel = selected_.Get();
        auto* field = sel ? sel->GetComponent<InputField>() : nullptr;
        if (!field || !field->isFocused()) return;
        switch (ev.kind) {
            case TextInputEvent::Kind::Text: field->TypeText(ev.text); break;
            case TextInputEvent::Kind::Backspace: field->Backspace(); break;
            case TextInputEvent::Kind::Submit: field->Submit(); break;
        }
    }
}

}  // namespace eng::ui

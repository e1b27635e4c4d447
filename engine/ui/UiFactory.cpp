/*
 * Assembles interface objects from a few parts. CreateRect makes an object with its rectangle,
 * CreateImage and CreateText add a graphic to it, and the larger builders combine these and then
 * hand the parts to the control component as its references. Where a part is stretched after it is
 * made, the size passed at creation no longer counts.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace eng::ui {

GameObject* CreateCanvas(Engine& engine, const std::string& name, int sortOrder, const Vec2& reference, float match) {
    GameObject* go = engine.CreateObject(name);
    // Placed under another canvas, it covers that canvas (a root canvas covers the screen anyway).
    go->AddComponent<RectTransform>()->Stretch();
    auto* c = go->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    auto* s = go->AddComponent<CanvasScaler>();
    s->referenceResolution = reference;
    s->matchWidthOrHeight = match;
    // The layout pass marks graphics as hit targets only if the root canvas has an enabled
    // raycaster; without this component the canvas would be drawn but take no presses.
    go->AddComponent<GraphicRaycaster>();
    return go;
}

RectTransform* CreateRect(Transform* parent, const std::string& name, const Vec2& size, const Vec2& position) {
    // Without a parent there is no object to ask for its engine, so the current one is used.
    Engine& e = parent ? parent->gameObject()->engine() : Engine::Current();
    GameObject* go = e.CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchor({0.5f, 0.5f}, size, position);
    return rt;
}

Image* CreateImage(Transform* parent, const std::string& name, const Color& color, const Vec2& size,
                   const Vec2& position) {
    auto* rt = CreateRect(parent, name, size, position);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* CreateText(Transform* parent, const std::string& name, const std::string& text, const Vec2& size,
                 const Vec2& position, float fontSize) {
    auto* rt = CreateRect(parent, name, size, position);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->color = Color::Black();
    return t;
}

Button* CreateButton(Transform* parent, const std::string& name, const std::string& label, const Vec2& size,
                     const Vec2& position) {
    Image* bg = CreateImage(parent, name, Color::White(), size, position);
    auto* b = bg->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    // The label may be what a press hits; the press still reaches the button, because handlers are
    // searched for upwards from the object hit.
    Text* t = CreateText(bg->transform(), "Text", label, size);
    t->GetComponent<RectTransform>()->Stretch();
    return b;
}

Toggle* CreateToggle(Transform* parent, const std::string& name, const Vec2& size, const Vec2& position) {
    Image* bg = CreateImage(parent, name, Color::White(), size, position);
    auto* t = bg->gameObject()->AddComponent<Toggle>();
    t->targetGraphic = bg;
    // The mark takes 70% of the toggle, so 28 by 28 in one of 40 by 40.
    Image* check = CreateImage(bg->transform(), "Checkmark", Color::Black(), size * 0.7f);
    check->raycastTarget = false;
    t->graphic = check;
    // The value is false already, but this call still runs Show, which hides the check mark.
    // setIsOn would return early and leave it showing.
    t->SetIsOnWithoutNotify(false);
    return t;
}

Slider* CreateSlider(Transform* parent, const std::string& name, const Vec2& size, const Vec2& position) {
    auto* rt = CreateRect(parent, name, size, position);
    GameObject* go = rt->gameObject();
    Image* back = CreateImage(go->transform(), "Background", Color::Grey(), size);
    back->GetComponent<RectTransform>()->Stretch();
    auto* fillArea = CreateRect(go->transform(), "Fill Area");
    fillArea->Stretch();
    Image* fill = CreateImage(fillArea->transform(), "Fill", Color::White(), Vec2{0.f});
    fill->raycastTarget = false;
    // With no size of its own the fill is exactly the region between the anchors that Slider
    // writes.
    fill->GetComponent<RectTransform>()->sizeDelta = Vec2{0.f};
    auto* handleArea = CreateRect(go->transform(), "Handle Slide Area");
    handleArea->Stretch();
    // Slider stretches the handle across the track, so a height of 0 adds nothing there, while the
    // width stays fixed: a slider of 160 by 20 gets a handle of 20 by 20.
    Image* handle = CreateImage(handleArea->transform(), "Handle", Color::White(), {size.y, 0.f});
    auto* s = go->AddComponent<Slider>();
    s->targetGraphic = handle;
    s->fillRect = fill->GetComponent<RectTransform>();
    s->handleRect = handle->GetComponent<RectTransform>();
    // Has to follow the two references above: the value does not change, but Set runs
    // UpdateVisuals, which gives fill and handle their first anchors.
    s->SetValueWithoutNotify(0.f);
    return s;
}

ScrollRect* CreateScrollView(Transform* parent, const std::string& name, const Vec2& size, const Vec2& position) {
    Image* bg = CreateImage(parent, name, Color{1, 1, 1, 0.4f}, size, position);
    GameObject* go = bg->gameObject();
    auto* viewport = CreateRect(go->transform(), "Viewport");
    viewport->Stretch();
    viewport->gameObject()->AddComponent<RectMask>();
    auto* content = CreateRect(viewport->transform(), "Content");
    // Anchored along the viewport's top edge with the pivot at its own top, the content keeps that
    // edge in place and grows downwards as its height changes. Its width follows the viewport.
    content->anchorMin = {0.f, 1.f};
    content->anchorMax = {1.f, 1.f};
    content->pivot = {0.5f, 1.f};
    content->sizeDelta = {0.f, 0.f};
    content->setAnchoredPosition(Vec2{0.f});
    auto* layout = content->gameObject()->AddComponent<LayoutGroup>();
    layout->kind = LayoutGroup::Kind::Vertical;
    layout->controlChildWidth = true;
    // The layout pass now writes the content's height into sizeDelta.y; for a vertical group the
    // width is left to the anchors.
    layout->fitContent = true;
    auto* sr = go->AddComponent<ScrollRect>();
    sr->viewport = viewport;
    sr->content = content;
    // The content is as wide as the viewport, so there is nothing to scroll sideways.
    sr->horizontal = false;
    return sr;
}

InputField* CreateInputField(Transform* parent, const std::string& name, const std::string& placeholder,
                             const Vec2& size, const Vec2& position) {
    Image* bg = CreateImage(parent, name, Color::White(), size, position);
    auto* f = bg->gameObject()->AddComponent<InputField>();
    f->targetGraphic = bg;
    Text* ph = CreateText(bg->transform(), "Placeholder", placeholder, size);
    // Insets left and right: a field 200 wide leaves 180 for the text. The typed text below uses
    // the same insets, so both start at the same place.
    ph->GetComponent<RectTransform>()->Stretch({10, 0, 10, 0});
    ph->color = Color::Grey();
    // Keeps the placeholder out of hit tests, so that a press lands on the background, which
    // carries the field.
    ph->raycastTarget = false;
    Text* t = CreateText(bg->transform(), "Text", "", size);
    t->GetComponent<RectTransform>()->Stretch({10, 0, 10, 0});
    t->raycastTarget = false;
    f->placeholder = ph;
    f->textComponent = t;
    f->SetTextWithoutNotify("");
    return f;
}

}  // namespace eng::ui

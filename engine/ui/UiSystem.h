#pragma once
// The UI system: the open canvases, their layout, what they draw, hit-testing, and the event
// system that turns touches into pointer events on elements. A module: the input system hands it
// each frame's touches and typed text in its BeginFrame.
//
// Renderer-agnostic: a painter calls DrawList() and walks canvases in drawing order (lowest sort
// order first), drawing each canvas's items in order, each with its resolved screen rectangle,
// clip rectangle, final colour (state tint and group alpha included), and its image or text.
//
// Headless queries for play tests and scripts: Find by name path, visible texts in drawing order,
// visibility of an element, the element a click by text or name would press.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace eng {
class Engine;
class GameObject;
struct Touch;
struct TextInputEvent;
}  // namespace eng

namespace eng::ui {

class Canvas;
class Graphic;
class Image;
class Text;
class RectTransform;

struct UiDrawItem {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // may be null for a graphic on an object without a rectangle
    Graphic* graphic = nullptr;
    const Image* image = nullptr;  // exactly one of image and text is set
    const Text* text = nullptr;
    Rect screenRect;
    Rect clipRect;  // draw only inside this
    Color color;    // final colour: the graphic's colour, its state tint and the group alpha
    Vec2 scale{1.f};  // screen pixels per local unit (a text's font size in pixels: fontSize * scale.y)
    bool raycastTarget = false;  // takes pointer events (graphic flag, groups, canvas raycaster)
    // Visible: something shows on screen (non-empty clipped rectangle, alpha above zero).
    bool Visible() const { return color.a > 0.f && screenRect.Overlaps(clipRect); }
};

struct UiCanvasDraw {
    Canvas* canvas = nullptr;
    GameObject* object = nullptr;
    int sortOrder = 0;
    float scaleFactor = 1.f;
    bool raycaster = false;
    std::vector<UiDrawItem> items;  // in drawing order
};

class UiSystem : public Module {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    int Priority() const override { return -90; }
    void OnObjectDestroyed(GameObject& go) override;

    Engine& engine() const { return engine_; }
    // The screen size in pixels (the input system's setting; 1280 x 720 without one).
    Vec2 screenSize() const;

    // ---- canvases (called by Canvas)
    std::uint64_t RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);

    // ---- layout and drawing
    // Resolves every rectangle of the open canvases now.
    void RefreshLayout();
    // The open canvases in drawing order, with their items (refreshes the layout first).
    const std::vector<UiCanvasDraw>& DrawList();
    // The draw list of the last refresh, without refreshing.
    const std::vector<UiCanvasDraw>& LastDrawList() const { return canvases_; }
    std::uint64_t layoutStamp() const { return stamp_; }

    // ---- hit-testing
    // The top-most element that takes pointer events at a screen point, or null.
    GameObject* Raycast(const Vec2& screen);
    // The same against the last layout, without refreshing it (for repeated tests in one frame).
    GameObject* HitTest(const Vec2& screen) const;
    bool IsPointerOverUI(const Vec2& screen) { return Raycast(screen) != nullptr; }
    // At the current pointer position (the input system's).
    bool IsPointerOverUI();

    // ---- queries
    // An object by a slash-separated name path from a root object ("HUD/Panel/OK"), active or not.
    GameObject* Find(const std::string& path) const;
    // Texts that show on screen, in drawing order.
    std::vector<const Text*> VisibleTexts();
    // Names of the open canvases, in drawing order.
    std::vector<std::string> OpenCanvasNames();
    // The element is active, on an open canvas and shows something of itself or its children.
    bool IsVisible(const GameObject* go);
    // The screen rectangle of an element after a fresh layout (empty when not laid out).
    Rect ScreenRectOf(const GameObject* go);

    struct ClickTarget {
        GameObject* target = nullptr;  // the object that takes the press (a button, a trigger...)
        Vec2 point{0.f};               // where to press it, in screen pixels
        std::string error;             // why there is none
        bool inert = false;            // it shows, but cannot be pressed now
    };
    // The visible, interactable element whose text is `textOrName`, else the one named so. With a
    // context, only the match inside the smallest element that also shows the text `context`
    // counts. Several matches are an error that lists each one's name path.
    ClickTarget FindClickTarget(const std::string& textOrName, const std::string& context = {});
    // The visible elements showing exactly `text` (tags removed), narrowed by a context as above.
    std::vector<GameObject*> FindTextElements(const std::string& text, const std::string& context = {});
    // "Root/Panel/OK": the names from the root object down to the element.
    static std::string NamePath(const GameObject* go);
    // How small an element is, when choosing the smallest one that shows a context: its screen
    // area, then the deeper one.
    struct Extent {
        float area = 0;
        int depth = 0;
        bool operator<(const Extent& o) const { return area != o.area ? area < o.area : depth > o.depth; }
        bool operator==(const Extent& o) const { return area == o.area && depth == o.depth; }
    };
    Extent ExtentOf(const GameObject* go);

    // Moves an element so that its pivot lands on a screen point (layout refreshed first).
    void MovePivotTo(RectTransform* rt, const Vec2& screen);

    // ---- event system
    float dragThreshold = 10.f;  // pixels a touch must travel before a drag begins
    // Sends pointer events for this frame's touches (called by the input system).
    void ProcessTouches(const std::vector<Touch>& touches);
    // The wheel over a screen point scrolls the nearest scroll view holding the element there.
    // False when no scroll view is under it.
    bool Scroll(const Vec2& screen, const Vec2& lines);
    // Presses and clicks sent so far, and the last object that took each (for scripts to see a
    // tap arrive).
    std::uint64_t pressCount() const { return presses_; }
    GameObject* lastPressed() const { return lastPressed_.Get(); }
    std::uint64_t clickCount() const { return clicks_; }
    GameObject* lastClicked() const { return lastClicked_.Get(); }
    // Typed text and keys go to the selected input field.
    void ProcessText(const std::vector<TextInputEvent>& events);
    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* go);
    // The pointer event state of a touch that is down (null when none).
    const PointerEventData* PointerState(int pointerId) const;

private:
    struct Frame;
    struct PointerState_ {
        PointerEventData data;
        Ref<GameObject> clickTarget;
        Ref<GameObject> enterTarget;
    };
    void Walk(GameObject* go, const Frame& parent, UiCanvasDraw& cd, bool root);
    void UpdateEnter(PointerState_& st, GameObject* hit);

    Engine& engine_;
    std::vector<Canvas*> registered_;
    std::vector<UiCanvasDraw> canvases_;
    std::vector<std::pair<int, PointerState_>> pointers_;
    Ref<GameObject> selected_;
    Ref<GameObject> lastPressed_, lastClicked_;
    std::uint64_t presses_ = 0, clicks_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t stamp_ = 0;
};

// Finds the nearest object, from `from` up through its parents, with an active and enabled
// component that handles the given kind of pointer event.
GameObject* FindPointerHandler(GameObject* from, PointerEventKind kind);
// The object that takes a press on `g` now (a button, a trigger, a hold part beside a switched-off
// button), or null when nothing there can be pressed now.
GameObject* PressTarget(GameObject* g);
// Sends one pointer event to every handling component on an object. False when none handled it.
bool SendPointerEvent(GameObject* go, PointerEventKind kind, PointerEventData& e);

}  // namespace eng::ui

#pragma once
// Building interface elements in code: a canvas and the usual controls with their child parts,
// named as below so that game code and tests can find them by path.
//   Button:      the button object (Image + Button) / "Text"
//   Toggle:      the toggle (Image + Toggle) / "Checkmark"
//   Slider:      the slider / "Background", "Fill Area"/"Fill", "Handle Slide Area"/"Handle"
//   ScrollView:  the scroll view (Image + ScrollRect) / "Viewport" (RectMask) / "Content"
//                (a vertical LayoutGroup that fits its children)
//   InputField:  the field (Image + InputField) / "Placeholder", "Text"
// Sizes and positions are canvas units; elements are anchored at the parent's centre unless
// said otherwise.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace eng {
class Engine;
class GameObject;
class Transform;
}  // namespace eng

namespace eng::ui {

class Button;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;

// A root canvas with a scaler for the reference resolution and a raycaster.
GameObject* CreateCanvas(Engine& engine, const std::string& name, int sortOrder = 0,
                         const Vec2& referenceResolution = {1280.f, 720.f}, float matchWidthOrHeight = 0.f);
// An empty element (a RectTransform) under parent.
RectTransform* CreateRect(Transform* parent, const std::string& name, const Vec2& size = {100.f, 100.f},
                          const Vec2& position = Vec2{0.f});
Image* CreateImage(Transform* parent, const std::string& name, const Color& color, const Vec2& size,
                   const Vec2& position = Vec2{0.f});
Text* CreateText(Transform* parent, const std::string& name, const std::string& text, const Vec2& size,
                 const Vec2& position = Vec2{0.f}, float fontSize = 24.f);
Button* CreateButton(Transform* parent, const std::string& name, const std::string& label, const Vec2& size,
                     const Vec2& position = Vec2{0.f});
Toggle* CreateToggle(Transform* parent, const std::string& name, const Vec2& size, const Vec2& position = Vec2{0.f});
Slider* CreateSlider(Transform* parent, const std::string& name, const Vec2& size, const Vec2& position = Vec2{0.f});
ScrollRect* CreateScrollView(Transform* parent, const std::string& name, const Vec2& size,
                             const Vec2& position = Vec2{0.f});
InputField* CreateInputField(Transform* parent, const std::string& name, const std::string& placeholder,
                             const Vec2& size, const Vec2& position = Vec2{0.f});

}  // namespace eng::ui

#pragma once
// What is painted over the 3D view: the engine's interface model (canvases of images and texts),
// drawn through Dear ImGui draw lists with the shared font, and any extra drawing the window adds
// (the pause banner). Works in any current GL 3.3 context: the window's or the off-screen one.
#include <functional>
#include <memory>
#include <string>

struct ImGuiContext;
struct ImDrawList;

namespace eng {
class Engine;
}

namespace eng::gl {

class FontAtlas;
class TextureFolder;
class UiPainter;

class UiOverlay {
public:
    using Extra = std::function<void(ImDrawList&, float width, float height)>;

    // sprites: the context's shared pictures, where images' sprites are looked up.
    UiOverlay(FontAtlas& font, TextureFolder& sprites);
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // Paints into the framebuffer bound now, of the given size in pixels.
    void Paint(Engine& engine, int width, int height, float dt, const Extra& extra = {});

private:
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<UiPainter> painter_;
};

}  // namespace eng::gl

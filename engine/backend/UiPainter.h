#pragma once
// Paints the engine's interface model into a Dear ImGui draw list: every open canvas in drawing
// order, each visible image (a plain colour or a sprite tinted by its colour: simple, nine-slice,
// tiled, filled horizontally, vertically or radially, or fitted to the sprite's aspect) and text (coloured runs, aligned in its rectangle, in the shared font), clipped to the
// item's clip rectangle.
#include <string>

#include "engine/backend/TextureFile.h"

struct ImDrawList;

namespace eng {
class Engine;
namespace ui {
struct UiDrawItem;
}
}  // namespace eng

namespace eng::gl {

class FontAtlas;

class UiPainter {
public:
    // sprites: the context's shared pictures; must be made with a current GL context.
    UiPainter(FontAtlas& font, TextureFolder& sprites);
    ~UiPainter();
    void Paint(Engine& engine, ImDrawList& dl, float width, float height);

private:
    void PaintImage(ImDrawList& dl, const ui::UiDrawItem& item, float screenH);
    void PaintText(ImDrawList& dl, const ui::UiDrawItem& item, float scale, float screenH);

    FontAtlas& font_;
    TextureFolder& sprites_;
};

}  // namespace eng::gl

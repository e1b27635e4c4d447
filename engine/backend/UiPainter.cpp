#include "engine/backend/UiPainter.h"

#include <imgui.h>

#include "engine/backend/FontAtlas.h"

namespace eng::gl {

UiPainter::UiPainter(FontAtlas& font, std::string spritesDir) : font_(font), spritesDir_(std::move(spritesDir)) {}
UiPainter::~UiPainter() = default;

void UiPainter::Paint(Engine&, ImDrawList& dl, float width, float height) {
    (void)dl;
    (void)width;
    (void)height;
}

}  // namespace eng::gl

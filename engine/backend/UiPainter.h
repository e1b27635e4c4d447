#pragma once
// Paints the engine's interface model into a Dear ImGui draw list.
#include <map>
#include <string>

struct ImDrawList;

namespace eng {
class Engine;
}

namespace eng::gl {

class FontAtlas;

class UiPainter {
public:
    UiPainter(FontAtlas& font, std::string spritesDir);
    ~UiPainter();
    void Paint(Engine& engine, ImDrawList& dl, float width, float height);

private:
    FontAtlas& font_;
    std::string spritesDir_;
    std::map<std::string, unsigned> sprites_;  // 0: missing (warned once)
};

}  // namespace eng::gl

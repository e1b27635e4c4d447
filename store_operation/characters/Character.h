#pragma once
// Who a character of the store is: the template it was built from and its kind, and the colour
// slot of every part of its body, so that its look can change (the rewarded cashier's skin).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "store_operation/characters/CharacterTable.h"

namespace eng {
class MeshRenderer;
}

namespace garmora {

class Character : public eng::Component {
public:
    std::string templateName;
    CharacterKind kind = CharacterKind::Customer;

    // Remembers which slot colours each part of a renderer (parts in order; "" keeps its colour).
    void AddColoredRenderer(eng::MeshRenderer* renderer, std::vector<std::string> slots);
    // Paints every remembered part whose slot the colours name.
    void Recolor(const std::map<std::string, eng::Vec4>& colors);

private:
    struct Painted {
        eng::Ref<eng::GameObject> object;
        eng::MeshRenderer* renderer;
        std::vector<std::string> slots;
    };
    std::vector<Painted> painted_;
};

}  // namespace garmora

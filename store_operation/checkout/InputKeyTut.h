#pragma once
// One key the give-change guide can point at: the value the key stands for, written the way the
// guide writes its track (a denomination as a plain number with a point, "0.25"; a keypad digit
// as its one character; the separator key, Undo, OK and Reset as the text of their special
// numbers), and the pointer over it.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class InputKeyTut : public eng::Component {
public:
    std::string keyValue;
    eng::GameObject* keyHand = nullptr;  // hidden unless the guide asks for this key
};

}  // namespace garmora

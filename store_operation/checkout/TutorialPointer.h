#pragma once
// A pointer of the tutorials: a hand, an arrow or a highlight frame. It marks the element it sits
// on (its nearest ancestor button), or, when it stands apart from what it shows, the object the
// step that shows it gives in `marks`. The harness taps what a visible pointer marks and lists
// the visible ones.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace garmora {

class TutorialPointer : public eng::Component {
public:
    eng::Ref<eng::GameObject> marks;  // none: the nearest ancestor that takes taps
};

}  // namespace garmora

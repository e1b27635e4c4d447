#pragma once
// A step's mark on a world object: an arrow standing over it or an outline round it. Each is a
// child of the object it marks, off until its step shows it (the step record's indicationArrow and
// highlightedMesh); the harness walks to the one object a visible mark is on.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
class Highlight;
}  // namespace eng

namespace garmora {

class TutorialMark : public eng::Component {
public:
    enum class Kind { arrow, outline };
    Kind kind = Kind::arrow;
    eng::Highlight* outline = nullptr;  // the outline drawn round the marked object while shown

    // What the mark is on.
    eng::GameObject* marked() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Makes the mark of that kind on the object, hidden; none without an object.
eng::GameObject* MakeTutorialMark(eng::GameObject* on, TutorialMark::Kind kind);

}  // namespace garmora

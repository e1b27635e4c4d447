#pragma once
// Keeps its object turned towards the weighted mean of its sources' positions, blended with the
// animated rotation by `weight`, while `constraintActive`. Applied by the animation module after
// the animators, so it bends an animated head; inactive, the object keeps what animation gives.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::anim {

class LookAtConstraint : public Component {
public:
    struct Source {
        Ref<GameObject> source;
        float weight = 1;
    };
    std::vector<Source> sources;
    float weight = 1;
    bool constraintActive = true;

    // Turns the object (the animation module calls this once a frame).
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng::anim

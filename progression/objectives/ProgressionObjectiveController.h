#pragma once
// What the objective line needs of the progression goals: the static event that announces the
// next purchase goal, and the goals' debug lines ("POS :- " + text, only with isDebug).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "progression/objectives/ObjectiveType.h"

namespace garmora {

class ProgressionObjectiveController : public eng::Component {
public:
    // Raised with the goal's text and kind; the objective line shows it when nothing holds it back.
    static inline eng::StaticEvent<const std::string&, ObjectiveType> onObjectiveUpdated;

    bool isDebug = false;

    void SendDebug(const std::string& text) const;
};

}  // namespace garmora

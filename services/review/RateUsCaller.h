#pragma once
// Opens the rate-us panel at a day start unless the question was answered ("RateUsShown").
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class RateUsCaller : public eng::Component {
public:
    static constexpr const char* kRateUsShownPref = "RateUsShown";

    eng::GameObject* RateUsPanel = nullptr;

    // True when the panel opened; false when it was answered already or there is none.
    bool ShowRateUsPanel();
};

}  // namespace garmora

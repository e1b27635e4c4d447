#pragma once
// The rate-us panel: one to five stars, or "Not now". A star lights that many stars and, 0.45 s
// of real time later, closes the panel ("RateUs_Stars_" + the stars); four or five stars start
// the review flow first ("RateUs_Native_Opened"). "Not now" closes at once
// ("RateUs_Closed_Stars_0"). Either way "RateUsShown" = 1 and the day-start chain goes on; only
// the first answer counts.
//   enable: hides ToHideOnEnableObjects and opens the canvas.   disable: shows them again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}

namespace garmora {

class UICanvas;

class RateUsHandler : public eng::Component {
public:
    eng::GameObject* Hand = nullptr;
    UICanvas* ratePanelUICanvas = nullptr;
    eng::GameObject* ReviewObject = nullptr;
    std::vector<eng::GameObject*> ToHideOnEnableObjects;
    std::vector<eng::GameObject*> AllStars;
    int rateValue = 0;

    void FillImage(float fillAmount);
    eng::Routine WaitForStarsToShowUp(float fillAmount);
    void OnRateOrClosePanel(float fillAmount, const char* eventString);
    void OnClosePressed();

    // An answer was taken while the panel is up.
    bool answered() const { return answered_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool answered_ = false;
};

}  // namespace garmora

/*
 * Takes one answer per opening of the rate-us panel and turns it into a stored flag, an analytics
 * event and the next day-start popup. A star tap runs FillImage, then a coroutine that waits and
 * calls OnRateOrClosePanel; the close button calls OnRateOrClosePanel directly. Both entries share
 * answered_, which OnEnable clears, so the panel must be enabled again before it takes another
 * answer.
 */
#include "services/review/RateUsHandler.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/ui/UICanvases.h"
#include "progression/daystart/DayStartPopUpsCanvas.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/review/RateUsCaller.h"

namespace garmora {

namespace {
void Design(const std::string& name) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(name);
}
}  // namespace

void RateUsHandler::OnEnable() {
    answered_ = false;
    for (eng::GameObject* go : ToHideOnEnableObjects)
        if (go) go->SetActive(false);
    for (eng::GameObject* star : AllStars)
        if (star) star->SetActive(false);
    if (Hand) Hand->SetActive(true);
    if (UICanvases* c = UICanvases::Current()) c->NewCanvasState(ratePanelUICanvas, true, false, false);
}

void RateUsHandler::OnDisable() {
    for (eng::GameObject* go : ToHideOnEnableObjects)
        if (go) go->SetActive(true);
}

void RateUsHandler::FillImage(float fillAmount) {
    // A second tap before the panel closes would continue the chain twice.
    if (answered_) return;
    answered_ = true;
    // fillAmount is the tapped star's share of five. The second star passes 2 / 5 = 0.4, which
    // becomes 2 again here, and the loop lights indices 0 and 1 and turns the rest off.
    const float stars = 5.f * fillAmount;
    rateValue = static_cast<int>(std::ceil(stars));
    for (std::size_t i = 0; i < AllStars.size(); ++i)
        if (AllStars[i]) AllStars[i]->SetActive(static_cast<int>(i) < rateValue);
    StartCoroutine(WaitForStarsToShowUp(fillAmount));
}

eng::Routine RateUsHandler::WaitForStarsToShowUp(float fillAmount) {
    if (Hand) Hand->SetActive(false);
    co_await eng::WaitRealSeconds{0.45f};
    // The fourth star's 4 / 5 is the same float as 0.8f, so it passes this test; the third star's
    // 0.6 does not.
    if (fillAmount >= 0.8f) {
        if (ReviewObject) ReviewObject->SetActive(true);
        Design("RateUs_Native_Opened");
    }
    OnRateOrClosePanel(fillAmount, "RateUs_Stars_");
}

void RateUsHandler::OnRateOrClosePanel(float fillAmount, const char* eventString) {
    // Stored before the canvas lookup, so the answer is remembered even when there is no current
    // UICanvases. In that case the event is still sent, but no popup chain is continued.
    eng::Prefs().SetInt(RateUsCaller::kRateUsShownPref, 1);
    if (UICanvases* c = UICanvases::Current()) {
        c->NewCanvasState(ratePanelUICanvas, false, false, false);
        Design(eventString + eng::svc::NumberText(5.f * fillAmount));
        if (c->dayStartPopUpsCanvas) c->dayStartPopUpsCanvas->ContinueDayStartPopUps(0.f);
    } else {
        Design(eventString + eng::svc::NumberText(5.f * fillAmount));
    }
}

void RateUsHandler::OnClosePressed() {
    // Shares the guard with FillImage: a close press during the wait after a star tap is ignored.
    if (answered_) return;
    answered_ = true;
    OnRateOrClosePanel(0.f, "RateUs_Closed_Stars_");
}

}  // namespace garmora

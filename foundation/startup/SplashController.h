#pragma once
// The privacy step of the splash scene: until "PolicyShown" exists it stops game time and shows
// the privacy panel; Accept stores the acceptance, records the user's consent, lets time run and
// wakes the consent-form manager. The region-bound consent flow is not bound in this game.
//
//   enable: the privacy check (after the ad orchestrator's wake-up, which sets time to normal).
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class SplashController : public eng::Component {
public:
    bool isDebug = false;
    eng::GameObject* PrivacyPolicyPanel = nullptr;
    std::string privacyPolicyLink;  // links.json "privacyPolicy"
    eng::GameObject* consentFormManager = nullptr;  // none in this game yet
    int wakeOrder = 0;
    int ExecutionOrder() const override { return wakeOrder; }

    void OnPolicyAcceptPressedBtn();
    void OnPolicyAcceptPressed(bool fromUser);
    void OnPrivacyPolicyClicked();
    void SendDebug(const std::string& logStr);

protected:
    void OnEnable() override;
};

}  // namespace garmora

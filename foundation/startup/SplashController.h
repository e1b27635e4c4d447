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
    eng::GameObject* consentFormManager = nullptr;  // the consent form's long-lived object
    int wakeOrder = 0;
    int ExecutionOrder() const override { return wakeOrder; }

    void OnPolicyAcceptPressedBtn();
    // The consent form closed with a stored answer: the policy's acceptance, the user's consent
    // recorded only for the consent character '1'. Without a splash (a gameplay start) only what
    // is kept: "PolicyShown" and the consent.
    static void OnConsentFormAccepted(SplashController* splash, char consent);
    void OnPolicyAcceptPressed(bool fromUser);
    void OnPrivacyPolicyClicked();
    void SendDebug(const std::string& logStr);

protected:
    void OnEnable() override;
};

}  // namespace garmora

#pragma once
// A second, simpler privacy flow that nothing in the game starts: the policy panel (or, in GDPR
// regions, the ad-mediation service's own consent flow) with its accept and policy-page buttons.
// "PolicyCheck" = 1 once accepted.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class ConsentManager : public eng::Component {
public:
    static inline const std::string kPolicyCheckKey = "PolicyCheck";
    static inline bool IsPolicyCheck = false;  // the flow is open

    eng::GameObject* PrivacyPolicyPannel = nullptr;
    std::string privacyPolicyLink;  // links.json "privacyPolicy"
    bool singlecall = false;        // started once in this object's life

    void StartPolicy();
    void ShowCustomConsentDialog();
    void VisitPolicy();
    void Accept();
};

}  // namespace garmora

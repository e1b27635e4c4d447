#pragma once
// The privacy-consent form: asks the consent platform whether consent is needed, shows its form
// when it is required, and once the player has closed it reads the stored TCF purpose consents,
// turns them into one consent character and forwards it: the backend's consent mode, the
// partners' data-sharing options (OnConsentForwarded) and the policy's acceptance. After each
// dismissal a new form is loaded and held. A long-lived object, made by the first scene that
// needs it and active from that scene's start.
//
//   Start  the consent-information update (not under the age of consent).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
}

namespace garmora {

class SplashController;

class ConsentFormManager : public eng::Component {
public:
    // Raised after the backend was told, with "IABTCF_gdprApplies" as decimal text and the
    // consent character; the attribution reporter passes both on as data-sharing options.
    static inline eng::Event<const std::string&, char> OnConsentForwarded;

    bool isDebug = false;
    std::string testDeviceHashedId;  // a setting: 32 hexadecimal digits
    eng::Ref<SplashController> splashController;  // gone with the splash scene
    // '1' personalised ads, '0' non-personalised, 0 while no evaluation has matched.
    char ispersonlizd = 0;

    // The consent character of a TCF purpose string: '1' when purposes 1, 2, 3, 4, 7, 9 and 10 are
    // all '1', else '0' when purposes 1, 2, 7, 9 and 10 are, else `previous`. Only the first ten
    // positions count; a position a short string lacks counts as '0'.
    static char Evaluate(const std::string& purposes, char previous);
    // What the ad-mediation service is told: consent unless a stored answer gave anything but '1'.
    static bool MediationConsent();

    void LoadForm();
    int formsShown = 0;

protected:
    void Start() override;

private:
    void OnFormDismissed(const std::string& error);
    void SendDebug(const std::string& line) const;
};

// The long-lived form manager, made with its settings when none exists.
void EnsureConsentFormManager(eng::Engine& e, SplashController* splash);
// The snapshot's "consent": status, formShown, purposes, gdprApplies, personalised.
nlohmann::json ConsentSnapshot(eng::Engine& e);

}  // namespace garmora

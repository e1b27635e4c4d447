/*
 * Runs the consent form as a chain of callbacks: Start asks for consent information, LoadForm
 * loads a form and shows it if consent is required, and OnFormDismissed evaluates the stored
 * answer, forwards it and calls LoadForm again. An error at any of these steps is logged in debug
 * mode and ends the chain. Callbacks hold a Ref to the manager and look the platform up again,
 * since either may be gone by the time they run.
 */
#include "services/consent/ConsentFormManager.h"

#include "services/attribution/AttributionEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/LocalConsent.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/SplashController.h"
#include "foundation/state/GameConstants.h"
#include "services/consent/ConsentSettings.h"

namespace garmora {

namespace {

// Null when no engine is running or it has no consent module, so callers have to check it.
eng::svc::LocalConsent* Platform() {
    return eng::Engine::HasCurrent() ? eng::Engine::Current().GetModule<eng::svc::LocalConsent>() : nullptr;
}

bool AllOne(const std::string& p, std::initializer_list<int> purposes) {
    for (int n : purposes) {
        // Purposes are numbered from 1 and string positions from 0. A string that ends early fails
        // the test: "11" has no position for purpose 3.
        const std::size_t at = static_cast<std::size_t>(n - 1);
        if (at >= p.size() || p[at] != '1') return false;
    }
    return true;
}

}  // namespace

char ConsentFormManager::Evaluate(const std::string& purposes, char previous) {
    // The stricter list must be tested first, because the second is a subset of it and would
    // otherwise claim every full consent as '0'. For example, "1111001011" gives '1', "1100001011"
    // gives '0', and "1000000000" matches neither and keeps the previous character.
    if (AllOne(purposes, {1, 2, 3, 4, 7, 9, 10})) return '1';
    if (AllOne(purposes, {1, 2, 7, 9, 10})) return '0';
    return previous;
}

bool ConsentFormManager::MediationConsent() {
    const eng::svc::LocalConsent* p = Platform();
    const std::string stored = p ? p->PurposeConsents() : std::string();
    // Evaluates the stored string afresh, without the manager's own character. With 0 as the
    // previous value, an answer matching neither list counts as no consent, while an empty string,
    // meaning no stored answer, counts as consent.
    return stored.empty() || Evaluate(stored, 0) == '1';
}

void ConsentFormManager::Start() {
    eng::svc::LocalConsent* p = Platform();
    if (!p) return;
    eng::Ref<ConsentFormManager> self(this);
    p->RequestConsentInfoUpdate(false, {"", testDeviceHashedId}, [self](const std::string& error) {
        ConsentFormManager* m = self.Get();
        if (!m) return;
        if (!error.empty()) return m->SendDebug("Consent Info Error " + error);
        const eng::svc::LocalConsent* platform = Platform();
        if (platform && platform->IsConsentFormAvailable()) m->LoadForm();
    });
}

void ConsentFormManager::LoadForm() {
    eng::svc::LocalConsent* p = Platform();
    if (!p) return;
    eng::Ref<ConsentFormManager> self(this);
    p->LoadForm([self](const std::string& error) {
        ConsentFormManager* m = self.Get();
        eng::svc::LocalConsent* platform = Platform();
        if (!m || !platform) return;
        if (!error.empty()) return m->SendDebug("Form Load Error " + error);
        m->SendDebug("Form>> Form Loaded");
        // When consent is not required the loaded form stays unshown. This is also what ends the
        // cycle of LoadForm and OnFormDismissed once the status has changed.
        if (platform->status() != eng::svc::ConsentStatus::Required) return;
        m->SendDebug("Form>> Form Required Done");
        GameConstants::isConsentShown = true;
        ++m->formsShown;
        platform->ShowForm([self](const std::string& dismissError) {
            if (ConsentFormManager* mm = self.Get()) mm->OnFormDismissed(dismissError);
        });
    });
}

void ConsentFormManager::OnFormDismissed(const std::string& error) {
    if (!error.empty()) return SendDebug("Form Show Error " + error);
    SendDebug("Form>> Form Show Done");
    const eng::svc::LocalConsent* p = Platform();
    const std::string purposes = p ? p->PurposeConsents() : std::string();
    const int gdpr = p ? p->GdprApplies() : 0;
    SendDebug("IABTCF_PurposeConsents: " + purposes + " IABTCF_gdprApplies: " + std::to_string(gdpr));
    if (!purposes.empty()) {
        // The current character goes in as the fallback, so an answer matching neither list keeps
        // the earlier result; if there was none, 0 is what gets forwarded.
        ispersonlizd = Evaluate(purposes, ispersonlizd);
        if (BackendCall* backend = BackendCall::Instance()) backend->SendBackendConsentDetail(ispersonlizd);
        if (AttributionEvents* attribution = AttributionEvents::Instance())
            attribution->UpdateSharingOptions(std::to_string(gdpr), ispersonlizd, ispersonlizd);
        OnConsentForwarded.Invoke(std::to_string(gdpr), ispersonlizd);
        SplashController::OnConsentFormAccepted(splashController.Get(), ispersonlizd);
    }
    // Runs even when no purposes were stored; only a show error, which returned above, skips the
    // reload.
    LoadForm();
}

void ConsentFormManager::SendDebug(const std::string& line) const {
    if (isDebug) GM_ERROR(line);
}

// Can be called again by later scenes: settings are read only when a manager has to be made, and
// errors in them are logged without stopping its creation. The links between splash and manager
// are renewed on each call that passes a splash.
void EnsureConsentFormManager(eng::Engine& e, SplashController* splash) {
    ConsentFormManager* m = e.FindObjectOfType<ConsentFormManager>(true);
    if (!m) {
        const ConsentSettingsLoad load = LoadConsentSettings();
        for (const std::string& error : load.errors) GM_ERROR(error);
        eng::GameObject* go = e.CreateObject("ConsentFormManager");
        e.DontDestroyOnLoad(go);
        m = go->AddComponent<ConsentFormManager>();
        // Start passes this id to the platform, so it has to be set before Start runs.
        m->testDeviceHashedId = load.settings.testDeviceHashedId;
        m->isDebug = load.settings.isDebug;
    }
    if (splash) {
        m->splashController = eng::Ref<SplashController>(splash);
        splash->consentFormManager = m->gameObject();
    }
}

nlohmann::json ConsentSnapshot(eng::Engine& e) {
    nlohmann::json out;
    const eng::svc::LocalConsent* p = e.GetModule<eng::svc::LocalConsent>();
    out["status"] = p ? eng::svc::LocalConsent::StatusName(p->status()) : "none";
    out["formShown"] = p && p->formShowing();
    out["purposes"] = p ? p->PurposeConsents() : "";
    out["gdprApplies"] = p ? p->GdprApplies() : 0;
    const ConsentFormManager* m = e.FindObjectOfType<ConsentFormManager>(true);
    const char c = m ? m->ispersonlizd : 0;
    // The zero character means no result yet and is written as empty text, not as a string holding
    // a NUL.
    out["personalised"] = c == 0 ? std::string() : std::string(1, c);
    out["isConsentShown"] = GameConstants::isConsentShown;
    return out;
}

}  // namespace garmora

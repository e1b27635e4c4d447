#pragma once
// The privacy-consent platform's local stand-in: the consent-information update, the form's load
// and show, and the consent status. `configured` (the run's --consent) says what the platform
// answers: Required shows the form of assets/ui/consent_form.json until it is answered once, after
// which the status is Obtained; Obtained and NotRequired never show it. Answering writes the IAB
// TCF values "IABTCF_PurposeConsents" and "IABTCF_gdprApplies" (1) to consent.json in the data
// folder (the app's default preferences), crash-safely; a consent.json that cannot be read is
// moved aside and counts as no answer. A shorter or longer purpose text is kept as it is. Every callback runs in a later frame, on the main thread.
//
//   Consent          "1111111111"   every purpose
//   Manage options   "1100001011"   purposes 1, 2, 7, 9 and 10
//   Do not consent   "0000000000"
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace eng::svc {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

inline constexpr const char* kConsentFormCanvasFile = "consent_form";
inline constexpr const char* kConsentFile = "consent.json";
inline constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
inline constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";

// The elements the stand-in binds in its form.
std::vector<std::string> ConsentFormCanvasErrors(const ui::CanvasSpec& spec);

class LocalConsent : public Module {
public:
    explicit LocalConsent(Engine& engine) : engine_(engine) {}
    using Done = std::function<void(const std::string& error)>;  // "" without error

    // What the platform answers for this device (--consent).
    ConsentStatus configured = ConsentStatus::NotRequired;
    // What an answer stores as "IABTCF_gdprApplies": the device's region is under GDPR.
    int gdprApplies = 1;
    // "required", "obtained" or "notrequired"; false for another word.
    static bool ParseStatus(const std::string& word, ConsentStatus& out);
    static const char* StatusName(ConsentStatus s);

    // The update with its request parameters (only recorded: the stand-in has no geography).
    void RequestConsentInfoUpdate(bool tagUnderAgeOfConsent, std::vector<std::string> testDeviceIds, Done done);
    bool IsConsentFormAvailable() const { return updated_; }
    ConsentStatus status() const;
    void LoadForm(Done done);
    // Shows the loaded form; `dismissed` runs when the player has answered it.
    void ShowForm(Done dismissed);

    // The default preferences' TCF values: "" and 0 when nothing was answered.
    std::string PurposeConsents() const;
    int GdprApplies() const;

    bool formShowing() const { return form_.Get() != nullptr; }
    int formsShown() const { return formsShown_; }
    bool tagUnderAgeOfConsent() const { return underAge_; }
    const std::vector<std::string>& testDeviceIds() const { return testDevices_; }

    // The answer of one of the form's buttons (what a click does).
    void Answer(const std::string& purposes);

private:
    struct Stored {
        std::string purposes;
        int gdprApplies = 0;
    };
    Engine& engine_;
    bool updated_ = false, loaded_ = false, underAge_ = false;
    int formsShown_ = 0;
    std::vector<std::string> testDevices_;
    std::vector<std::function<void()>> due_;  // answers of the next frame
    Ref<GameObject> form_;
    Done dismissed_;
    mutable std::optional<Stored> stored_;  // consent.json as last read or written

    const Stored& Read() const;
    void Update() override;
};

}  // namespace eng::svc

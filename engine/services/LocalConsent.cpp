/*
 * Answers each consent call by queuing a closure in due_, which Update runs, so a callback never
 * fires inside the call that asked for it. The steps build on each other: the update sets
 * updated_, a load turns that into loaded_, and showing the form uses loaded_ up. A click on the
 * form goes through Answer, which closes it, writes the file and queues the callback given to
 * ShowForm. The status and both preference getters share Read, which keeps the file's content in
 * stored_.
 */
#include "engine/services/LocalConsent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Selectable.h"

namespace eng::svc {

namespace {

constexpr const char* kConsentBttn = "Panel/ConsentBttn";
constexpr const char* kManageBttn = "Panel/ManageBttn";
constexpr const char* kDenyBttn = "Panel/DenyBttn";

constexpr const char* kAllPurposes = "1111111111";
constexpr const char* kManagedPurposes = "1100001011";
constexpr const char* kNoPurposes = "0000000000";

}  // namespace

std::vector<std::string> ConsentFormCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    const ui::BindingNeed button = ui::NeedOf<ui::Button>();
    ui::CheckBinding(spec, spec.root, "Consent", kConsentBttn, button, errors);
    ui::CheckBinding(spec, spec.root, "Manage options", kManageBttn, button, errors);
    ui::CheckBinding(spec, spec.root, "Do not consent", kDenyBttn, button, errors);
    return errors;
}

bool LocalConsent::ParseStatus(const std::string& word, ConsentStatus& out) {
    if (word == "required") out = ConsentStatus::Required;
    else if (word == "obtained") out = ConsentStatus::Obtained;
    else if (word == "notrequired") out = ConsentStatus::NotRequired;
    else return false;
    return true;
}

const char* LocalConsent::StatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Required: return "required";
        case ConsentStatus::NotRequired: return "notrequired";
        case ConsentStatus::Obtained: return "obtained";
        case ConsentStatus::Unknown: break;
    }
    return "unknown";
}

void LocalConsent::RequestConsentInfoUpdate(bool tagUnderAgeOfConsent, std::vector<std::string> testDeviceIds,
                                            Done done) {
    underAge_ = tagUnderAgeOfConsent;
    testDevices_ = std::move(testDeviceIds);
    // The parameters are recorded at once, but updated_ turns true only when this entry runs;
    // status() stays Unknown until then.
    due_.push_back([this, done = std::move(done)] {
        updated_ = true;
        if (done) done("");
    });
}

ConsentStatus LocalConsent::status() const {
    if (!updated_) return ConsentStatus::Unknown;
    // An empty purpose text is the mark of no answer, so "0000000000" also gives Obtained:
    // refusing every purpose is still an answer.
    if (configured == ConsentStatus::Required && !Read().purposes.empty()) return ConsentStatus::Obtained;
    return configured;
}

void LocalConsent::LoadForm(Done done) {
    due_.push_back([this, done = std::move(done)] {
        // Decided when the queue runs, not at the call. An update and a load asked in that order
        // in one frame both succeed, because the update's entry runs first.
        loaded_ = updated_;
        if (done) done(loaded_ ? "" : "the consent information was not updated");
    });
}

void LocalConsent::ShowForm(Done dismissed) {
    // Showing clears loaded_, so a second call during the same form reports that none is loaded;
    // the other message needs another load while the form is up.
    if (!loaded_ || form_.Get()) {
        due_.push_back([dismissed = std::move(dismissed), loaded = loaded_] {
            if (dismissed) dismissed(loaded ? "a form is already showing" : "no form is loaded");
        });
        return;
    }
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(AssetsDir(), kConsentFormCanvasFile);
    for (const std::string& e : file.errors) GM_ERROR(e);
    GameObject* root = nullptr;
    ui::BuiltCanvas built;
    if (file.spec) {
        built = ui::BuildCanvas(engine_, *file.spec);
        root = built.root();
    }
    // Leaving here keeps loaded_ set and dismissed_ untouched, so the form can be tried again
    // without another load.
    if (!root) {
        due_.push_back([dismissed = std::move(dismissed)] {
            if (dismissed) dismissed("the form cannot be shown");
        });
        return;
    }
    engine_.DontDestroyOnLoad(root);
    root->SetActive(true);
    form_ = Ref<GameObject>(root);
    dismissed_ = std::move(dismissed);
    loaded_ = false;  // a shown form is used up
    ++formsShown_;
    const auto bind = [&](const char* path, const char* purposes) {
        // The captured pointer stays valid for as long as the listener lives, since it points at a
        // string literal.
        if (auto* b = built.Get<ui::Button>(path)) b->onClick.AddListener([this, purposes] { Answer(purposes); });
    };
    bind(kConsentBttn, kAllPurposes);
    bind(kManageBttn, kManagedPurposes);
    bind(kDenyBttn, kNoPurposes);
}

void LocalConsent::Answer(const std::string& purposes) {
    GameObject* root = form_.Get();
    // Clearing form_ below makes a second click end here, so one shown form is answered at most
    // once.
    if (!root) return;
    engine_.Destroy(root);
    form_ = {};
    std::string text = "{\"";
    text += kPurposeConsentsKey;
    // dump() adds the quotes and any escapes. "1100001011" with gdprApplies 1 gives
    // {"IABTCF_PurposeConsents":"1100001011","IABTCF_gdprApplies":1}.
    text += "\":" + nlohmann::json(purposes).dump() + ",\"" + kGdprAppliesKey + "\":" + std::to_string(gdprApplies) + "}\n";
    std::string error;
    if (engine_.data().Write(kConsentFile, text)) {
        // The cache follows the file only after a successful write. After a failed one the earlier
        // answer, or none, still counts, and the callback gets the error.
        stored_ = Stored{purposes, gdprApplies};
    } else {
        error = "the answer could not be stored: " + engine_.data().lastError();
        GM_WARN("consent: ", error);
    }
    Done done = std::move(dismissed_);
    dismissed_ = {};
    due_.push_back([done = std::move(done), error] {
        if (done) done(error);
    });
}

const LocalConsent::Stored& LocalConsent::Read() const {
    if (stored_) return *stored_;
    // Filled before the file is read, so a missing or unreadable file is looked for once and then
    // counts as empty until an answer is written.
    stored_ = Stored{};
    DataFolder& folder = engine_.data();
    const std::optional<std::string> text = folder.Read(kConsentFile);
    if (!text) return *stored_;
    // With exceptions off, broken text gives a discarded value, which is not an object and so
    // fails the check below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const auto purposes = doc.is_object() ? doc.find(kPurposeConsentsKey) : doc.end();
    const auto gdpr = doc.is_object() ? doc.find(kGdprAppliesKey) : doc.end();
    const bool good = doc.is_object() && purposes != doc.end() && purposes->is_string() && gdpr != doc.end() &&
                      gdpr->is_number_integer();
    if (!good) {
        const std::optional<std::string> aside = folder.MoveAside(kConsentFile);
        GM_WARN("consent: ", kConsentFile, " cannot be read; ",
                aside ? "moved aside as " + *aside : "left in place: " + folder.lastError(), "; no answer is stored");
        return *stored_;
    }
    stored_->purposes = purposes->get<std::string>();
    stored_->gdprApplies = gdpr->get<int>();
    return *stored_;
}

std::string LocalConsent::PurposeConsents() const { return Read().purposes; }

int LocalConsent::GdprApplies() const { return Read().gdprApplies; }

void LocalConsent::Update() {
    if (due_.empty()) return;
    std::vector<std::function<void()>> now;
    // Emptying due_ first lets a callback queue more work without disturbing this loop; what it
    // adds waits for the next Update.
    now.swap(due_);
    for (auto& fn : now) fn();
}

}  // namespace eng::svc

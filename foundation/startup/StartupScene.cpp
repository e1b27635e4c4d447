/*
 * Builds the startup canvases from their files and wires them to components. For each canvas,
 * ReadGameCanvas gives a spec, BuildCanvas turns it into objects, and element paths connect those
 * to component fields and button clicks. The error functions test the same paths, and the loading
 * values, on the spec alone, so a bad file can be reported without building anything. A canvas
 * that can't be read is skipped and the rest still goes ahead. The snapshot functions read the
 * resulting state back as JSON, and ApplyInternetArgs switches the reachability that
 * InternetSnapshot reports.
 */
#include "foundation/startup/StartupScene.h"

#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/UrlOpener.h"
#include "engine/services/LocalBackend.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/CheckInternet.h"
#include "foundation/startup/LoadingFake.h"
#include "foundation/startup/LoadingScreen.h"
#include "foundation/startup/SplashController.h"
#include "foundation/startup/UpdateOnRemoteCode.h"
#include "foundation/ui/GameCanvasFile.h"
#include "services/ads/AdsManager.h"

namespace garmora {

namespace ui = eng::ui;

namespace {

// After the ad orchestrator's wake-up (order 0), which sets game time to normal speed.
constexpr int kSplashWakeOrder = 10;

// Paths run from the canvas root, one slash per level. Error checks and builders share these
// constants, so a renamed element needs changing here and in the canvas file only.
constexpr const char* kPrivacyPanel = "PrivacyPanel";
constexpr const char* kAcceptBttn = "PrivacyPanel/Panel/AcceptBttn";
constexpr const char* kPolicyBttn = "PrivacyPanel/Panel/PrivacyPolicyBttn";
constexpr const char* kUpdatePanel = "UpdatePanel";
constexpr const char* kUpdateBttn = "UpdatePanel/Panel/UpdateBttn";
constexpr const char* kRetryBttn = "Panel/RetryBttn";
constexpr const char* kFiller = "Filler";
constexpr const char* kTip = "Tip";
constexpr const char* kFill = "Bar/Fill";
constexpr const char* kHandle = "Bar/Handle";
constexpr const char* kHandleEnd = "Bar/HandleEnd";
constexpr const char* kPercent = "Bar/Percent";

// Empty terms are dropped and order is kept: "a||b|" gives a and b, while "" and "|" give no tips,
// which LoadingCanvasErrors reports.
std::vector<std::string> SplitTips(const std::string& text) {
    std::vector<std::string> tips;
    std::stringstream in(text);
    for (std::string term; std::getline(in, term, '|');)
        if (!term.empty()) tips.push_back(term);
    return tips;
}

// A path with no button behind it is passed over silently, so when a click does nothing, the
// canvas error functions are the place to look.
void OnClick(const ui::BuiltCanvas& built, const char* path, std::function<void()> fn) {
    if (auto* b = built.Get<ui::Button>(path)) b->onClick.AddListener(std::move(fn));
}

}  // namespace

std::vector<std::string> SplashCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    const ui::BindingNeed object = ui::NeedOf<eng::GameObject>();
    const ui::BindingNeed button = ui::NeedOf<ui::Button>();
    ui::CheckBinding(spec, spec.root, "SplashController.PrivacyPolicyPanel", kPrivacyPanel, object, errors);
    ui::CheckBinding(spec, spec.root, "Accept", kAcceptBttn, button, errors);
    ui::CheckBinding(spec, spec.root, "Privacy Policy", kPolicyBttn, button, errors);
    ui::CheckBinding(spec, spec.root, "UpdateOnRemoteCode.UpdatePanel", kUpdatePanel, object, errors);
    ui::CheckBinding(spec, spec.root, "Update", kUpdateBttn, button, errors);
    return errors;
}

std::vector<std::string> LoadingCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBinding(spec, spec.root, "LoadingScreen.m_loadingFiller", kFiller, ui::NeedOf<ui::Image>(), errors);
    ui::CheckBinding(spec, spec.root, "LoadingScreen.m_tipsText", kTip, ui::NeedOf<ui::Text>(), errors);
    ui::CheckBinding(spec, spec.root, "LoadingFake.ImageFill", kFill, ui::NeedOf<ui::Image>(), errors);
    ui::CheckBinding(spec, spec.root, "LoadingFake.handle", kHandle, ui::NeedOf<ui::RectTransform>(), errors);
    ui::CheckBinding(spec, spec.root, "LoadingFake.target", kHandleEnd, ui::NeedOf<ui::RectTransform>(), errors);
    ui::CheckBinding(spec, spec.root, "LoadingFake.m_loadingText", kPercent, ui::NeedOf<ui::Text>(), errors);
    const std::string file = spec.file + ": values/";
    // The type test comes before get<double>(), which throws on a text value. A lower bound of 0
    // accepts 0; a small positive one stands for "above 0", so a tipChangeDelay of 0 fails against
    // 1e-6.
    const auto number = [&](const char* name, double lo) {
        const eng::json::Json* v = spec.Value(name);
        if (!v || !v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo)
            errors.push_back(file + name + ": must be a number" + (lo > 0 ? " above 0" : ", 0 or more"));
    };
    number("initialWait", 0);
    number("tipChangeDelay", 1e-6);
    const eng::json::Json* tips = spec.Value("tips");
    if (!tips || !tips->is_string() || SplitTips(tips->get<std::string>()).empty())
        errors.push_back(file + "tips: must be a text of tip terms separated by \"|\"");
    return errors;
}

std::vector<std::string> NoInternetCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBinding(spec, spec.root, "Retry", kRetryBttn, ui::NeedOf<ui::Button>(), errors);
    return errors;
}

// Can be called by each scene that needs the gate: once one exists the call returns at once. If
// the canvas can't be read, the gate is still made, with no panel to show.
void EnsureStartupServices(eng::Engine& e) {
    if (CheckInternet::Instance()) return;
    eng::GameObject* go = e.CreateObject("CheckInternet");
    auto* gate = go->AddComponent<CheckInternet>();
    if (const auto spec = ReadGameCanvas(kNoInternetCanvasFile)) {
        const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
        if (eng::GameObject* root = built.root()) {
            // The gate outlives its first scene and keeps a raw pointer to this panel, so the
            // panel has to survive scene loads too.
            e.DontDestroyOnLoad(root);
            root->SetActive(false);
            gate->PanelToShow = root;
            // The handler holds a Ref, so a Retry pressed after the gate is gone does nothing
            // instead of using a dead pointer.
            eng::Ref<CheckInternet> ref(gate);
            OnClick(built, kRetryBttn, [ref] {
                if (CheckInternet* g = ref.Get()) g->Retry();
            });
        }
    }
}

void BuildSplash(eng::Engine& e, const std::string& nextScene) {
    const AppLinks links = LoadAppLinks().links;
    if (const auto spec = ReadGameCanvas(kSplashCanvasFile)) {
        const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
        if (eng::GameObject* root = built.root()) {
            auto* splash = root->AddComponent<SplashController>();
            splash->wakeOrder = kSplashWakeOrder;
            splash->PrivacyPolicyPanel = built.Find(kPrivacyPanel);
            splash->privacyPolicyLink = links.privacyPolicy;
            // Capturing the raw pointer works because the component sits on the root that holds
            // the button, so both go away together.
            OnClick(built, kAcceptBttn, [splash] { splash->OnPolicyAcceptPressedBtn(); });
            OnClick(built, kPolicyBttn, [splash] { splash->OnPrivacyPolicyClicked(); });
            auto* update = root->AddComponent<UpdateOnRemoteCode>();
            update->UpdatePanel = built.Find(kUpdatePanel);
            update->RemoteVersionCode = LoadAppSettings().settings.requiredBuild;
            auto* now = root->AddComponent<UpdateNow>();
            now->storePage = links.StorePage();
            OnClick(built, kUpdateBttn, [now] { now->UpdateButtonClick(); });
        }
    }
    if (const auto spec = ReadGameCanvas(kLoadingCanvasFile)) {
        const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
        if (eng::GameObject* root = built.root()) {
            // Made inactive so the bar's fields are set before the screen's enable starts it.
            root->SetActive(false);
            auto* fake = root->AddComponent<LoadingFake>();
            fake->ImageFill = built.Get<ui::Image>(kFill);
            fake->handle = built.Get<ui::RectTransform>(kHandle);
            fake->target = built.Get<ui::RectTransform>(kHandleEnd);
            fake->m_loadingText = built.Get<ui::Text>(kPercent);
            // A missing or non-number value leaves LoadingFake's own default in place.
            if (const eng::json::Json* v = spec->Value("initialWait"); v && v->is_number())
                fake->initialWait = v->get<float>();
            auto* screen = root->AddComponent<LoadingScreen>();
            // The two refer to each other, and both links must be in place before the root is
            // activated. AppSnapshot also goes from the bar to its screen this way.
            screen->loadingFake = fake;
            fake->loadingScreen = screen;
            screen->nextScene = nextScene;
            screen->m_loadingFiller = built.Get<ui::Image>(kFiller);
            screen->m_tipsText = built.Get<ui::Text>(kTip);
            if (const eng::json::Json* v = spec->Value("tipChangeDelay"); v && v->is_number())
                screen->tipChangeDelay = v->get<float>();
            screen->tipsLocalizedString = SplitTips(spec->TextValue("tips"));
            screen->tipsStringsNew = screen->tipsLocalizedString;
            root->SetActive(true);
        }
    }
}

nlohmann::json AppSnapshot(eng::Engine& e, const std::string& sceneRunName) {
    nlohmann::json out;
    out["scene"] = sceneRunName;
    out["timeScale"] = e.time().timeScale;
    const SplashController* splash = e.FindObjectOfType<SplashController>(true);
    out["privacyPanel"] = splash && splash->PrivacyPolicyPanel && splash->PrivacyPolicyPanel->activeInHierarchy();
    if (const LoadingFake* bar = e.FindObjectOfType<LoadingFake>()) {
        const LoadingScreen* screen = bar->loadingScreen;
        float seconds = bar->SecondsLeft();
        // A bar that has not started, on a screen whose delay is still 0, has no countdown to
        // report; -1 marks that and becomes null in the JSON below.
        if (!bar->started() && screen && screen->delay() == 0) seconds = -1;  // waits for the policy
        nlohmann::json loading;
        loading["percent"] = bar->m_loadingText ? bar->m_loadingText->text() : "";
        // Rounds to hundredths in double: 1.2345 becomes 123.45, then 123, then 1.23. A float
        // widened without rounding would print stray digits, as 0.1f does with
        // 0.10000000149011612.
        const double rounded = std::round(static_cast<double>(seconds) * 100.0) / 100.0;
        loading["seconds"] = seconds < 0 ? nlohmann::json(nullptr) : nlohmann::json(rounded);
        out["loading"] = loading;
    } else {
        out["loading"] = nullptr;
    }
    const eng::UrlOpener* opener = e.GetModule<eng::UrlOpener>();
    out["links"] = opener ? opener->opened() : std::vector<std::string>{};
    return out;
}

// The flags are static members, so they are reported even when no BackendCall exists; "fetch" is
// then "none" and "applied" false.
nlohmann::json RemoteSnapshot(eng::Engine&) {
    nlohmann::json out;
    const BackendCall* b = BackendCall::Instance();
    out["fetch"] = b ? b->fetchState() : "none";
    out["applied"] = b && b->applied();
    // The JSON library makes an object from a brace list only when each entry is a pair that
    // starts with a string; one entry of another shape would turn the whole list into an array.
    out["statics"] = {{"isSpawnGiftBox", BackendCall::isSpawnGiftBox},
                      {"giftBoxSpawnDelay", BackendCall::giftBoxSpawnDelay},
                      {"isShowLvlUpRewardPanel", BackendCall::isShowLvlUpRewardPanel},
                      {"isResetAdTimerOnReward", BackendCall::isResetAdTimerOnReward}};
    out["adShowTimerThreshold"] = AdsManager::adShowTimerThreshold;
    out["showTutAd"] = AdsManager::showTutAd;
    return out;
}

nlohmann::json InternetSnapshot(eng::Engine& e) {
    nlohmann::json out;
    const CheckInternet* gate = CheckInternet::Instance();
    out["state"] = gate ? gate->StateName() : "none";
    const eng::Device* device = e.GetModule<eng::Device>();
    // With no device module the game counts as connected.
    out["connected"] = !device || device->internetReachable;
    out["panel"] = gate && gate->PanelToShow && gate->PanelToShow->activeSelf();
    return out;
}

std::string CheckInternetArgs(const std::string& args) {
    return args == "off" || args == "on" ? "" : "needs off or on";
}

// Anything except "on" turns reachability off, so arguments should pass CheckInternetArgs first;
// that test is exact, and "On" is refused. With no device module the command changes nothing and
// the snapshot goes on showing connected.
void ApplyInternetArgs(eng::Engine& e, const std::string& args) {
    if (auto* device = e.GetModule<eng::Device>()) device->internetReachable = args == "on";
}

}  // namespace garmora

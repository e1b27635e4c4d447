#include "engine/ads/LocalAdNetwork.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace eng::ads {

namespace {

constexpr const char* kPanel = "AdPanel";
constexpr const char* kLine = "AdPanel/Line";
constexpr const char* kCountdown = "AdPanel/Countdown";
constexpr const char* kSkip = "AdPanel/SkipBttn";
constexpr const char* kClose = "AdPanel/CloseBttn";
constexpr const char* kBanner = "Banner";

struct FormatNames {
    const char* label;  // as the ad canvas and the snapshot name it
    const char* name;   // as impressions name it
};
constexpr FormatNames kFormats[] = {{"Banner", "BANNER"}, {"Interstitial", "INTER"}, {"Rewarded", "REWARDED"}};
const char* Label(Format f) { return kFormats[static_cast<int>(f)].label; }

GameObject* Child(GameObject* root, std::string_view path) {
    return root ? ui::BuiltCanvas(root).Find(path) : nullptr;
}

}  // namespace

const char* FormatName(Format format) { return kFormats[static_cast<int>(format)].name; }

AdNetwork* AdNetwork::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetModule<LocalAdNetwork>();
}

bool LocalAdNetwork::Covering(Engine& engine) {
    const auto* n = engine.GetModule<LocalAdNetwork>();
    return n && n->show_.has_value();
}

double LocalAdNetwork::Now() const { return engine_.time().unscaledTimeAsDouble; }

double LocalAdNetwork::Revenue(Format f) const {
    switch (f) {
        case Format::Banner: return settings.bannerRevenue;
        case Format::Interstitial: return settings.interstitialRevenue;
        case Format::Rewarded: return settings.rewardedRevenue;
    }
    return 0;
}

void LocalAdNetwork::SetNext(Next next, int count) {
    SetNext(next);
    if (next_ != Next::Wait) nextCount_ = count < 1 ? 1 : count;
}

void LocalAdNetwork::SetNext(Next next) {
    next_ = next;
    nextCount_ = 1;
    if (next != Next::NoFill) return;
    for (Unit* u : {&interstitial_, &rewarded_}) {
        u->loaded = u->failing = u->loading = false;
    }
    next_ = Next::Wait;
}

// ---- monetisation layer

void LocalAdNetwork::Start(const StartConfig&, std::function<void(const StartResponse&)> done) {
    startDone_ = std::move(done);
    startDue_ = Now() + settings.initSeconds;
}

void LocalAdNetwork::SetCallbacks(Format format, FullScreenCallbacks callbacks) {
    if (format == Format::Banner) return;
    UnitOf(format).callbacks = std::move(callbacks);
}

void LocalAdNetwork::Load(Format format, const std::string& adUnitId) {
    if (format == Format::Banner) return;
    Unit& u = UnitOf(format);
    u.adUnitId = adUnitId;
    if (u.loading) return;  // one load at a time answers
    u.loading = true;
    u.dueAt = Now() + settings.loadLatency;
    ++loads;
}

bool LocalAdNetwork::IsReady(Format format) const {
    if (format == Format::Banner) return bannerCreated_;
    return UnitOf(format).loaded && !show_;
}

void LocalAdNetwork::AnswerLoad(Unit& u) {
    u.loading = false;
    if (u.loaded) {  // it keeps the ad it holds
        if (u.callbacks.loaded) u.callbacks.loaded(u.adUnitId);
        return;
    }
    if (fill_ == Fill::NoFill) {
        if (u.callbacks.loadFailed) u.callbacks.loadFailed(u.adUnitId, "No Fill");
        return;
    }
    u.loaded = true;
    u.failing = fill_ == Fill::Fail;
    if (u.callbacks.loaded) u.callbacks.loaded(u.adUnitId);
}

void LocalAdNetwork::Show(Format format) {
    if (format == Format::Banner) return ShowBanner();
    Unit& u = UnitOf(format);
    const Next next = next_;
    if (--nextCount_ <= 0) {
        next_ = Next::Wait;
        nextCount_ = 1;
    }
    if (show_ || !u.loaded || u.failing || next == Next::Fail) {
        u.loaded = u.failing = false;  // a failed ad is spent
        if (u.callbacks.showFailed) u.callbacks.showFailed(show_ ? "an ad is showing" : "the ad cannot be shown");
        return;
    }
    u.loaded = false;
    ++shows;
    show_ = Show_{format, Now() + settings.adSeconds, next == Next::Watch, engine_.time().timeScale};
    EnsureCanvas();
    RefreshCanvas();
    if (u.callbacks.shown) u.callbacks.shown();
    if (u.callbacks.paid)
        u.callbacks.paid(PaidImpression{Revenue(format), settings.networkName, u.adUnitId, FormatName(format), {}});
    engine_.SetApplicationFocus(false);
    engine_.SetApplicationPause(true);
    engine_.time().timeScale = 0.f;  // the world waits behind the ad
    if (next == Next::Close) Skip();
}

int LocalAdNetwork::ReportPaid(Format format, double revenue, int count) {
    const bool banner = format == Format::Banner;
    const auto& paid = banner ? bannerPaid_ : UnitOf(format).callbacks.paid;
    if (!paid || count <= 0) return 0;
    const std::string unit = banner ? bannerUnit_ : UnitOf(format).adUnitId;
    for (int i = 0; i < count; ++i) paid(PaidImpression{revenue, settings.networkName, unit, FormatName(format), {}});
    return count;
}

void LocalAdNetwork::Skip() {
    if (show_) EndShow(false);
}

void LocalAdNetwork::Close() {
    if (show_ && Now() + 1e-9 >= show_->endsAt) EndShow(true);
}

void LocalAdNetwork::EndShow(bool watched) {
    const Show_ s = *show_;
    show_.reset();
    RefreshCanvas();
    Unit& u = UnitOf(s.format);
    engine_.time().timeScale = s.heldTimeScale;
    engine_.SetApplicationPause(false);
    engine_.SetApplicationFocus(true);
    if (watched && s.format == Format::Rewarded && u.callbacks.rewarded) u.callbacks.rewarded();
    if (u.callbacks.hidden) u.callbacks.hidden();
}

std::optional<LocalAdNetwork::Showing> LocalAdNetwork::showing() const {
    if (!show_) return std::nullopt;
    const double left = std::max(0.0, show_->endsAt - Now());
    return Showing{settings.networkName, Label(show_->format), static_cast<float>(left)};
}

// ---- mediation service

void LocalAdNetwork::StartMediation(const std::string&, std::function<void()> initialized) {
    mediationInit_ = std::move(initialized);
    mediationPending_ = true;
}

ui::Rect LocalAdNetwork::BannerScreenRect() const {
    GameObject* root = canvas_.Get();
    GameObject* banner = root && bannerShown_ ? Child(root, kBanner) : nullptr;
    auto* uiSystem = engine_.GetModule<ui::UiSystem>();
    if (!banner || !uiSystem || !banner->activeInHierarchy()) return {};
    return uiSystem->ScreenRectOf(banner);
}

float LocalAdNetwork::AdaptiveBannerHeight(float width) const {
    // Adaptive banners keep about the standard banner's proportions, never under 50 pixels.
    return std::max(50.f, std::round(width * 50.f / 320.f));
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, const std::map<std::string, std::string>& extras,
                                  float, std::function<void(const PaidImpression&)> paid) {
    bannerCreated_ = true;
    bannerUnit_ = adUnitId;
    bannerExtras_ = extras;
    bannerPaid_ = std::move(paid);
}

void LocalAdNetwork::ShowBanner() {
    if (!bannerCreated_ || bannerShown_) return;
    bannerShown_ = true;
    bannerNextPaid_ = Now();  // the first impression is paid as it shows
    EnsureCanvas();
    RefreshCanvas();
}

void LocalAdNetwork::HideBanner() {
    bannerShown_ = false;
    RefreshCanvas();
}

// ---- the frame

void LocalAdNetwork::Update() {
    const double now = Now();
    if (startDone_ && now + 1e-9 >= startDue_) {
        auto done = std::move(startDone_);
        startDone_ = nullptr;
        done(StartResponse{true, settings.userGroup});
    }
    if (mediationPending_) {
        mediationPending_ = false;
        mediationReady_ = true;
        if (mediationInit_) mediationInit_();
    }
    for (Unit* u : {&interstitial_, &rewarded_})
        if (u->loading && now + 1e-9 >= u->dueAt) AnswerLoad(*u);
    if (bannerShown_ && now + 1e-9 >= bannerNextPaid_) {
        bannerNextPaid_ = now + settings.bannerRefresh;
        if (bannerPaid_)
            bannerPaid_(PaidImpression{settings.bannerRevenue, settings.networkName, bannerUnit_, "BANNER", {}});
    }
    if (show_) {
        if (show_->autoClose && now + 1e-9 >= show_->endsAt) {
            EndShow(true);
        } else {
            RefreshCanvas();
        }
    }
}

// ---- the canvas

bool LocalAdNetwork::EnsureCanvas() {
    if (canvas_.Get()) return true;
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(AssetsDir(), kAdCanvasFile);
    for (const std::string& e : file.errors) GM_ERROR(e);
    if (!file.spec) return false;
    const ui::BuiltCanvas built = ui::BuildCanvas(engine_, *file.spec);
    GameObject* root = built.root();
    if (!root) return false;
    engine_.DontDestroyOnLoad(root);
    canvas_ = Ref<GameObject>(root);
    if (auto* skip = built.Get<ui::Button>(kSkip)) skip->onClick.AddListener([this] { Skip(); });
    if (auto* close = built.Get<ui::Button>(kClose)) close->onClick.AddListener([this] { Close(); });
    return true;
}

void LocalAdNetwork::RefreshCanvas() {
    GameObject* root = canvas_.Get();
    if (!root) return;
    const bool open = bannerShown_ || show_.has_value();
    if (root->activeSelf() != open) root->SetActive(open);
    if (!open) return;
    if (GameObject* banner = Child(root, kBanner)) banner->SetActive(bannerShown_);
    GameObject* panel = Child(root, kPanel);
    if (!panel) return;
    if (panel->activeSelf() != show_.has_value()) panel->SetActive(show_.has_value());
    if (!show_) return;
    const int left = static_cast<int>(std::ceil(std::max(0.0, show_->endsAt - Now()) - 1e-9));
    const bool rewarded = show_->format == Format::Rewarded;
    if (auto* line = Child(root, kLine) ? Child(root, kLine)->GetComponent<ui::Text>() : nullptr)
        line->setText(std::string("Test ad · ") + settings.networkName + " · " + Label(show_->format));
    if (auto* count = Child(root, kCountdown) ? Child(root, kCountdown)->GetComponent<ui::Text>() : nullptr)
        count->setText(left > 0 ? (rewarded ? "Reward in " : "Close in ") + std::to_string(left) : std::string());
    if (GameObject* skip = Child(root, kSkip)) skip->SetActive(left > 0);
    if (GameObject* close = Child(root, kClose)) close->SetActive(left <= 0);
}

std::vector<std::string> AdCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    const ui::BindingNeed text = ui::NeedOf<ui::Text>();
    const ui::BindingNeed button = ui::NeedOf<ui::Button>();
    const ui::BindingNeed element = ui::NeedOf<GameObject>();
    ui::CheckBinding(spec, spec.root, "AdCanvas.panel", kPanel, element, errors);
    ui::CheckBinding(spec, spec.root, "AdCanvas.line", kLine, text, errors);
    ui::CheckBinding(spec, spec.root, "AdCanvas.countdown", kCountdown, text, errors);
    ui::CheckBinding(spec, spec.root, "AdCanvas.skip", kSkip, button, errors);
    ui::CheckBinding(spec, spec.root, "AdCanvas.close", kClose, button, errors);
    ui::CheckBinding(spec, spec.root, "AdCanvas.banner", kBanner, element, errors);
    return errors;
}

}  // namespace eng::ads

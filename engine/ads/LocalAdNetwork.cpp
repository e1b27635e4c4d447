/*
 * Plays the part of two ad networks on the engine's unscaled clock, without any outside service. A
 * request only stores its callbacks and a due time; Update compares those times with the clock
 * each frame and gives the answers. Both networks share one full-screen slot, show_, so one ad at
 * a time can cover the app, and EndShow is the single way out of it, undoing the pause and held
 * time that Show set. The canvas is built on first need and holds no state of its own: code
 * changes the fields, then calls RefreshCanvas to redraw from them.
 */
#include "engine/ads/LocalAdNetwork.h"

#include "engine/ui/RectTransform.h"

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

// Element paths inside the ad canvas file. The runtime lookups and AdCanvasErrors share these
// constants, so an element renamed in the file has to be renamed here as well.
constexpr const char* kPanel = "AdPanel";
constexpr const char* kLine = "AdPanel/Line";
constexpr const char* kCountdown = "AdPanel/Countdown";
constexpr const char* kSkip = "AdPanel/SkipBttn";
constexpr const char* kClose = "AdPanel/CloseBttn";
constexpr const char* kBanner = "Banner";
constexpr const char* kBannerLabel = "Banner/Label";
constexpr const char* kInspector = "InspectorPanel";
constexpr const char* kInspectorUnits = "InspectorPanel/Units";
constexpr const char* kInspectorClose = "InspectorPanel/CloseBttn";

struct FormatNames {
    const char* label;  // as the ad canvas and the snapshot name it
    const char* name;   // as impressions name it
};
// Indexed by the enum's integer value, so the rows must stay in the order Format declares: Banner,
// Interstitial, Rewarded.
constexpr FormatNames kFormats[] = {{"Banner", "BANNER"}, {"Interstitial", "INTER"}, {"Rewarded", "REWARDED"}};
const char* Label(Format f) { return kFormats[static_cast<int>(f)].label; }

// Accepts a null root and passes the null on, so callers need only one test on the result.
GameObject* Child(GameObject* root, std::string_view path) {
    return root ? ui::BuiltCanvas(root).Find(path) : nullptr;
}

}  // namespace

const char* FormatName(Format format) { return kFormats[static_cast<int>(format)].name; }

// The labels are indexed by the enum's value, so their order must follow SecondaryFormat.
const char* SecondaryFormatLabel(SecondaryFormat format) {
    constexpr const char* kLabels[] = {"Interstitial", "Rewarded", "Rewarded interstitial", "App open"};
    return kLabels[static_cast<int>(format)];
}

SecondaryAdNetwork* SecondaryAdNetwork::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetModule<LocalAdNetwork>();
}

// Looks the module up by its concrete type and returns it as the interface. The HasCurrent test
// comes first because this may be asked when no engine is current.
AdNetwork* AdNetwork::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetModule<LocalAdNetwork>();
}

// Ads of both networks count here, since each kind of Show fills the same show_.
bool LocalAdNetwork::Covering(Engine& engine) {
    const auto* n = engine.GetModule<LocalAdNetwork>();
    return n && n->show_.has_value();
}

// Unscaled time is essential: a show sets timeScale to 0, and on scaled time its countdown would
// never end.
double LocalAdNetwork::Now() const { return engine_.time().unscaledTimeAsDouble; }

double LocalAdNetwork::Revenue(Format f) const {
    switch (f) {
        case Format::Banner: return settings.bannerRevenue;
        case Format::Interstitial: return settings.interstitialRevenue;
        case Format::Rewarded: return settings.rewardedRevenue;
    }
    return 0;
}

void LocalAdNetwork::SetFill(Source source, Fill fill) {
    (source == Source::Mediation ? fill_ : source == Source::Secondary ? secondaryFill_ : appOpenFill_) = fill;
}

LocalAdNetwork::Fill LocalAdNetwork::fill(Source source) const {
    return source == Source::Mediation ? fill_ : source == Source::Secondary ? secondaryFill_ : appOpenFill_;
}

// The one-argument form runs first because it resets the count to 1. NoFill has already turned
// into Wait by then, so its count is ignored; a count of 0 or less becomes 1.
void LocalAdNetwork::SetNext(Next next, int count) {
    SetNext(next);
    if (next_ != Next::Wait) nextCount_ = count < 1 ? 1 : count;
}

void LocalAdNetwork::SetNext(Next next) {
    next_ = next;
    nextCount_ = 1;
    // The other modes wait for the next show, but NoFill acts right here. Clearing loading also
    // cancels loads under way, so those requests get no callback.
    if (next != Next::NoFill) return;
    for (Unit* u : {&interstitial_, &rewarded_}) {
        u->loaded = u->failing = u->loading = false;
    }
    // The second network's full-screen slots too (not the app-open one).
    for (int i = 0; i < 3; ++i) secondaryUnits_[i].loaded = secondaryUnits_[i].failing = secondaryUnits_[i].loading = false;
    // NoFill has done its work by now, so later requests go the normal way.
    next_ = Next::Wait;
}

// ---- monetisation layer

void LocalAdNetwork::Start(const StartConfig&, std::function<void(const StartResponse&)> done) {
    // Nothing is answered inside this call. With the default of 1 second, a start at 10.0 is
    // answered by the first Update at or after 11.0.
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
    // The id is replaced even while a load is under way, so the pending answer reports the newest
    // id. The due time stays as it was, and loads counts only requests that start a wait.
    u.adUnitId = adUnitId;
    if (u.loading) return;  // one load at a time answers
    u.loading = true;
    u.dueAt = Now() + settings.loadLatency;
    ++loads;
}

// A full-screen unit is not ready while any ad covers the app, whichever network it belongs to. A
// unit filled in Fail mode still reads as ready, because its failure comes out only in Show.
bool LocalAdNetwork::IsReady(Format format) const {
    if (format == Format::Banner) return bannerCreated_;
    return UnitOf(format).loaded && !show_;
}

void LocalAdNetwork::AnswerLoad(Unit& u) {
    // Cleared before any callback runs, so a handler may ask for the next load at once; a flag
    // still set would make Load ignore it.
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
    // Fail mode still reports a successful load. The flag is kept with the ad, so changing the
    // fill later does not mend an ad already held.
    u.failing = fill_ == Fill::Fail;
    if (u.callbacks.loaded) u.callbacks.loaded(u.adUnitId);
}

void LocalAdNetwork::Show(Format format) {
    if (format == Format::Banner) return ShowBanner();
    Unit& u = UnitOf(format);
    // Read before the countdown below, so the last counted request still gets its mode. After
    // SetNext(Watch, 3), successive calls here take the count to 2, 1 and 0; the third still plays
    // as Watch and then sets Wait.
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
    // The current time scale is stored with the show and must be read before it is set to 0 below,
    // or EndShow would restore a stopped world. Watch becomes autoClose, which Update acts on once
    // endsAt is reached.
    show_ = Show_{format, std::nullopt, Now() + settings.adSeconds, next == Next::Watch, engine_.time().timeScale};
    EnsureCanvas();
    RefreshCanvas();
    if (u.callbacks.shown) u.callbacks.shown();
    if (u.callbacks.paid)
        u.callbacks.paid(PaidImpression{Revenue(format), settings.networkName, u.adUnitId, FormatName(format), {}});
    engine_.SetApplicationFocus(false);
    engine_.SetApplicationPause(true);
    engine_.time().timeScale = 0.f;  // the world waits behind the ad
    // Comes last so that EndShow undoes a finished cover: the app is already paused and the time
    // scale held. The ad counts as shown and paid, but gives no reward.
    if (next == Next::Close) Skip();
}

// Leaves show_, the canvas and the shows counter untouched; only the paid handler runs, count
// times with the same values.
int LocalAdNetwork::ReportPaid(Format format, double revenue, int count) {
    const bool banner = format == Format::Banner;
    const auto& paid = banner ? bannerPaid_ : UnitOf(format).callbacks.paid;
    if (!paid || count <= 0) return 0;
    const std::string unit = banner ? bannerUnit_ : UnitOf(format).adUnitId;
    for (int i = 0; i < count; ++i) paid(PaidImpression{revenue, settings.networkName, unit, FormatName(format), {}});
    return count;
}

// Works at any point of a show and for either network, always without a reward; with no ad up it
// does nothing.
void LocalAdNetwork::Skip() {
    if (show_) EndShow(false);
}

void LocalAdNetwork::Close() {
    // A press before the countdown ends is ignored. The tiny tolerance keeps rounding in the
    // floating-point clock from refusing a press exactly at the end.
    if (show_ && Now() + 1e-9 >= show_->endsAt) EndShow(true);
}

void LocalAdNetwork::EndShow(bool watched) {
    // The show is copied and cleared before any handler runs, so a hidden or closed handler
    // already sees no ad on screen and may show another one.
    const Show_ s = *show_;
    show_.reset();
    RefreshCanvas();
    engine_.time().timeScale = s.heldTimeScale;
    engine_.SetApplicationPause(false);
    engine_.SetApplicationFocus(true);
    // A set secondaryFormat decides whose handlers hear the end; the plain format field has no
    // meaning for such a show.
    if (s.secondaryFormat) {
        // The slot's handlers are copied: a closed handler loads the slot again.
        const SecondaryCallbacks cb = SlotOf(*s.secondaryFormat).callbacks;
        const bool rewardedKind = *s.secondaryFormat == SecondaryFormat::Rewarded ||
                                  *s.secondaryFormat == SecondaryFormat::RewardedInterstitial;
        if (watched && rewardedKind && cb.earned) cb.earned();
        if (cb.closed) cb.closed();
        return;
    }
    Unit& u = UnitOf(s.format);
    // The reward goes out before the hide, so a game that settles its result in the hidden handler
    // already knows whether the reward was earned.
    if (watched && s.format == Format::Rewarded && u.callbacks.rewarded) u.callbacks.rewarded();
    if (u.callbacks.hidden) u.callbacks.hidden();
}

std::optional<LocalAdNetwork::Showing> LocalAdNetwork::showing() const {
    if (!show_) return std::nullopt;
    const double left = std::max(0.0, show_->endsAt - Now());
    if (show_->secondaryFormat)
        return Showing{kSecondaryName, SecondaryFormatLabel(*show_->secondaryFormat), static_cast<float>(left)};
    return Showing{settings.networkName, Label(show_->format), static_cast<float>(left)};
}

// ---- the second network

void LocalAdNetwork::Initialize(std::function<void()> done) {
    if (!done) return;
    if (secondaryInit_) {  // already starting: both hear the answer
        // Later callers are chained behind earlier ones and share the first due time. If A asks at
        // 10.0 and B at 10.5, both are answered, A first, once 11.0 is reached with the default
        // wait.
        secondaryInit_ = [first = std::move(secondaryInit_), done = std::move(done)] {
            first();
            done();
        };
        return;
    }
    secondaryInit_ = std::move(done);
    secondaryInitDue_ = Now() + settings.initSeconds;
}

void LocalAdNetwork::Load(SecondaryFormat format, const std::string& adUnitId, SecondaryCallbacks callbacks) {
    SecondaryUnit& u = SlotOf(format);
    u.adUnitId = adUnitId;
    // The newest handlers and id replace the old ones even during a load, so the answer to a load
    // under way goes to the latest caller.
    u.callbacks = std::move(callbacks);
    if (u.loading) return;  // one load at a time answers
    u.loading = true;
    u.dueAt = Now() + settings.loadLatency;
    ++secondaryLoads;
}

void LocalAdNetwork::AnswerSecondaryLoad(SecondaryFormat f) {
    SecondaryUnit& u = SlotOf(f);
    u.loading = false;
    const Fill fill = f == SecondaryFormat::AppOpen ? appOpenFill_ : secondaryFill_;
    // A copy, because a handler may call Load for the same slot, which would replace the function
    // while it is still running.
    const SecondaryCallbacks cb = u.callbacks;
    if (fill == Fill::NoFill) {
        u.loaded = false;
        if (cb.loadFailed) cb.loadFailed("No Fill");
        return;
    }
    u.loaded = true;
    u.failing = fill == Fill::Fail;
    if (cb.loaded) cb.loaded();
}

// Tells only whether an ad is stored. It stays true while another ad covers the app, whereas
// CanShow turns false then.
bool LocalAdNetwork::HasAd(SecondaryFormat format) const { return SlotOf(format).loaded; }

bool LocalAdNetwork::CanShow(SecondaryFormat format) const { return SlotOf(format).loaded && !show_; }

// Empties the slot but leaves its handlers and any load under way, so that load still answers when
// due.
void LocalAdNetwork::Destroy(SecondaryFormat format) {
    SecondaryUnit& u = SlotOf(format);
    u.loaded = u.failing = false;
}

std::optional<ResponseInfo> LocalAdNetwork::Response(SecondaryFormat format) const {
    // Show clears loaded, so the second test keeps the information available while the slot's own
    // ad is on screen.
    if (!SlotOf(format).loaded && !(show_ && show_->secondaryFormat == format)) return std::nullopt;
    return secondary.response;
}

long long LocalAdNetwork::Micros(std::optional<SecondaryFormat> f) const {
    // No format means the banner view, which has no slot of its own.
    if (!f) return secondary.bannerMicros;
    switch (*f) {
        case SecondaryFormat::Interstitial: return secondary.interstitialMicros;
        case SecondaryFormat::Rewarded: return secondary.rewardedMicros;
        case SecondaryFormat::RewardedInterstitial: return secondary.rewardedInterstitialMicros;
        case SecondaryFormat::AppOpen: return secondary.appOpenMicros;
    }
    return 0;
}

void LocalAdNetwork::Show(SecondaryFormat format) {
    SecondaryUnit& u = SlotOf(format);
    const Next next = next_;
    next_ = Next::Wait;
    // Copied for the whole show, since a handler called below may load this slot again and replace
    // its callbacks.
    const SecondaryCallbacks cb = u.callbacks;
    if (show_ || !u.loaded || u.failing || next == Next::Fail) {
        u.loaded = u.failing = false;  // a failed ad is spent
        if (cb.showFailed) cb.showFailed(show_ ? "an ad is showing" : "the ad cannot be shown");
        return;
    }
    u.loaded = false;
    ++secondaryShows;
    // With 0 seconds an app-open ad is due the moment it opens, so its Close button shows at once
    // and Close accepts it.
    const float seconds = format == SecondaryFormat::AppOpen ? 0.f : settings.adSeconds;
    // Interstitial is only a filler here: code that reads the show checks secondaryFormat first.
    show_ = Show_{Format::Interstitial, format, Now() + seconds, next == Next::Watch, engine_.time().timeScale};
    EnsureCanvas();
    RefreshCanvas();
    if (cb.opened) cb.opened();
    if (cb.impression) cb.impression();
    // Values are in millionths of the currency unit: the default interstitial's 4000 micros come
    // to 0.004 US dollars.
    if (cb.paid) cb.paid(ValueOf(Micros(format)));
    engine_.SetApplicationFocus(false);
    engine_.SetApplicationPause(true);
    engine_.time().timeScale = 0.f;  // the world waits behind the ad
    if (next == Next::Close) Skip();
}

int LocalAdNetwork::ReportSecondaryPaid(std::optional<SecondaryFormat> format, long long valueMicros) {
    const SecondaryCallbacks& cb = format ? SlotOf(*format).callbacks : secondaryBanner_.callbacks;
    // A slot needs only a paid handler, which its Load sets; the banner view must also have been
    // created.
    if (!cb.paid || (!format && !secondaryBanner_.created)) return 0;
    cb.paid(ValueOf(valueMicros));
    return 1;
}

void LocalAdNetwork::CreateBannerView(const std::string& adUnitId, int widthDp, SecondaryCallbacks callbacks) {
    // Resets the whole view, so a load under way for the old banner is dropped and the new one
    // starts unloaded and hidden.
    DestroyBannerView();
    secondaryBanner_.created = true;
    secondaryBanner_.adUnitId = adUnitId;
    secondaryBanner_.widthDp = widthDp;
    secondaryBanner_.callbacks = std::move(callbacks);
}

void LocalAdNetwork::LoadBannerView() {
    SecondaryBanner& b = secondaryBanner_;
    // Needs a created view and lets one load run at a time. The loaded flag is left alone, so a
    // banner on screen keeps its ad while the next one is fetched.
    if (!b.created || b.loading) return;
    b.loading = true;
    b.dueAt = Now() + settings.loadLatency;
    ++secondaryLoads;
    ++secondaryBannerLoads;
}

void LocalAdNetwork::ShowBannerView() {
    SecondaryBanner& b = secondaryBanner_;
    if (!b.created || b.shown) return;
    b.shown = true;
    // Payment also waits for a loaded ad. A view shown at 10.0 whose load answers at 11.5 is first
    // paid at 11.5, then at about 41.5 with the default refresh.
    b.nextPaid = Now();
    EnsureCanvas();
    RefreshCanvas();
}

void LocalAdNetwork::HideBannerView() {
    secondaryBanner_.shown = false;
    RefreshCanvas();
}

void LocalAdNetwork::DestroyBannerView() {
    secondaryBanner_ = SecondaryBanner{};
    RefreshCanvas();
}

std::optional<ResponseInfo> LocalAdNetwork::BannerResponse() const {
    if (!secondaryBanner_.loaded) return std::nullopt;
    return secondary.response;
}

// ---- mediation service

void LocalAdNetwork::StartMediation(const std::string&, std::function<void()> initialized) {
    mediationInit_ = std::move(initialized);
    // A flag of its own rather than a test of the callback, so the service becomes ready on the
    // next Update even when the callback is empty.
    mediationPending_ = true;
}

// Gives an empty rectangle unless a banner of either network is up, the canvas has the element and
// the element is active. The UI system works out the rectangle from the laid-out element.
ui::Rect LocalAdNetwork::BannerScreenRect() const {
    GameObject* root = canvas_.Get();
    GameObject* banner = root && bannerShown() ? Child(root, kBanner) : nullptr;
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
    // Only records the banner; nothing appears until ShowBanner, which does nothing before this
    // has run.
    bannerCreated_ = true;
    bannerUnit_ = adUnitId;
    bannerExtras_ = extras;
    bannerPaid_ = std::move(paid);
}

void LocalAdNetwork::ShowBanner() {
    // A repeated call while the banner is up returns here, so it cannot restart the refresh timer
    // and earn an extra impression.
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
    // Read once, so every due time in this pass is compared with the same moment.
    const double now = Now();
    if (startDone_ && now + 1e-9 >= startDue_) {
        // The handler is moved out and the member cleared before the call, so it runs once and may
        // itself call Start again without its new request being wiped.
        auto done = std::move(startDone_);
        startDone_ = nullptr;
        done(StartResponse{true, settings.userGroup});
    }
    if (mediationPending_) {
        mediationPending_ = false;
        // Set before the callback, because CountryCode returns an empty string until the service
        // is ready and the callback may ask for it.
        mediationReady_ = true;
        if (mediationInit_) mediationInit_();
    }
    for (Unit* u : {&interstitial_, &rewarded_})
        if (u->loading && now + 1e-9 >= u->dueAt) AnswerLoad(*u);
    if (secondaryInit_ && now + 1e-9 >= secondaryInitDue_) {
        auto done = std::move(secondaryInit_);
        secondaryInit_ = nullptr;
        done();
    }
    // The index is also the slot's SecondaryFormat value, so the array size, this bound and the
    // enum must change together.
    for (int i = 0; i < 4; ++i)
        if (secondaryUnits_[i].loading && now + 1e-9 >= secondaryUnits_[i].dueAt)
            AnswerSecondaryLoad(static_cast<SecondaryFormat>(i));
    if (SecondaryBanner& b = secondaryBanner_; b.loading && now + 1e-9 >= b.dueAt) {
        b.loading = false;
        // Copied because a handler may create or destroy the banner view, which overwrites the
        // struct holding these callbacks.
        const SecondaryCallbacks cb = b.callbacks;
        if (secondaryFill_ == Fill::NoFill) {
            b.loaded = false;
            if (cb.loadFailed) cb.loadFailed("No Fill");
        } else {
            b.loaded = true;
            if (cb.loaded) cb.loaded();
        }
    }
    if (SecondaryBanner& b = secondaryBanner_; b.shown && b.loaded && now + 1e-9 >= b.nextPaid) {
        // Counted from now and not from the missed due time, so a long stall pays once. Due at 30
        // but reached at 95, it pays one impression and is next due at 125.
        b.nextPaid = now + settings.bannerRefresh;
        if (b.callbacks.paid) b.callbacks.paid(ValueOf(secondary.bannerMicros));
    }
    if (bannerShown_ && now + 1e-9 >= bannerNextPaid_) {
        bannerNextPaid_ = now + settings.bannerRefresh;
        if (bannerPaid_)
            bannerPaid_(PaidImpression{settings.bannerRevenue, settings.networkName, bannerUnit_, "BANNER", {}});
    }
    if (show_) {
        // Only a Watch show closes itself, with the reward. Others stay until Skip or Close, and
        // are redrawn each frame to move the countdown.
        if (show_->autoClose && now + 1e-9 >= show_->endsAt) {
            EndShow(true);
        } else {
            RefreshCanvas();
        }
    }
}

// ---- the canvas

bool LocalAdNetwork::EnsureCanvas() {
    // Builds the canvas on first use and returns at once while it exists. Show ignores a false
    // result: the ad then runs its full course with callbacks and pause, only without a picture.
    if (canvas_.Get()) return true;
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(AssetsDir(), kAdCanvasFile);
    for (const std::string& e : file.errors) GM_ERROR(e);
    if (!file.spec) return false;
    const ui::BuiltCanvas built = ui::BuildCanvas(engine_, *file.spec);
    GameObject* root = built.root();
    if (!root) return false;
    engine_.DontDestroyOnLoad(root);
    canvas_ = Ref<GameObject>(root);
    // The handlers capture this, so the network must outlive the canvas's buttons. A button the
    // file lacks is passed over.
    if (auto* skip = built.Get<ui::Button>(kSkip)) skip->onClick.AddListener([this] { Skip(); });
    if (auto* close = built.Get<ui::Button>(kClose)) close->onClick.AddListener([this] { Close(); });
    if (auto* close = built.Get<ui::Button>(kInspectorClose))
        close->onClick.AddListener([this] {
            inspectorOpen_ = false;
            RefreshCanvas();
        });
    return true;
}

void LocalAdNetwork::OpenAdInspector() {
    ++inspectorOpens;
    if (!EnsureCanvas()) return;
    inspectorOpen_ = true;
    RefreshCanvas();
}

std::string LocalAdNetwork::InspectorText() const {
    // One line per unit of the second network: its id and what it holds now.
    auto state = [](bool loaded, bool loading, bool failing) {
        return loaded ? "loaded" : loading ? "loading" : failing ? "failed" : "empty";
    };
    std::string out;
    for (int f = 0; f < 4; ++f) {
        const SecondaryUnit& u = secondaryUnits_[f];
        out += std::string(SecondaryFormatLabel(static_cast<SecondaryFormat>(f))) + "  " +
               (u.adUnitId.empty() ? std::string("(no unit)") : u.adUnitId) + "  " +
               state(u.loaded, u.loading, u.failing) + "\n";
    }
    const SecondaryBanner& b = secondaryBanner_;
    // Being on screen takes precedence over the load state, so a shown banner reads as shown even
    // before its ad has arrived.
    out += "Banner  " + (b.created ? b.adUnitId + "  " + std::to_string(b.widthDp) + " dp" : std::string("(none)")) +
           "  " + (b.shown ? "shown" : state(b.loaded, b.loading, false));
    return out;
}

// Safe to call at any time: it does nothing before the canvas exists, and it derives everything
// from the current fields. Any change to banner, show or inspector state needs a call here to
// become visible.
void LocalAdNetwork::RefreshCanvas() {
    GameObject* root = canvas_.Get();
    if (!root) return;
    const bool bannerUp = bannerShown_ || secondaryBanner_.shown;
    const bool open = bannerUp || show_.has_value() || inspectorOpen_;
    // The root is active only while a banner, an ad or the inspector needs it, so an idle canvas
    // is switched off whole.
    if (root->activeSelf() != open) root->SetActive(open);
    if (!open) return;
    if (GameObject* inspector = Child(root, kInspector)) {
        if (inspector->activeSelf() != inspectorOpen_) inspector->SetActive(inspectorOpen_);
        if (auto* units = inspectorOpen_ && Child(root, kInspectorUnits) ? Child(root, kInspectorUnits)->GetComponent<ui::Text>()
                                                                         : nullptr)
            units->setText(InspectorText());
    }
    if (GameObject* banner = Child(root, kBanner)) {
        banner->SetActive(bannerUp);
        // The second network's banner is as wide as it was created (a tablet's is wider).
        if (auto* rect = banner->GetComponent<ui::RectTransform>()) {
            // When both banners are up the first network's wins, in width here and in the label
            // below. A second-network banner of 728 alone gives 728 by 114.
            const float width = !bannerShown_ && secondaryBanner_.shown ? static_cast<float>(secondaryBanner_.widthDp) : 320.f;
            if (rect->sizeDelta.x != width) rect->sizeDelta = {width, AdaptiveBannerHeight(width)};
        }
    }
    if (auto* label = Child(root, kBannerLabel) ? Child(root, kBannerLabel)->GetComponent<ui::Text>() : nullptr)
        label->setText(bannerShown_ ? "Test banner" : std::string("Test banner · ") + kSecondaryName);
    GameObject* panel = Child(root, kPanel);
    if (!panel) return;
    if (panel->activeSelf() != show_.has_value()) panel->SetActive(show_.has_value());
    if (!show_) return;
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only at the end. Taking off 1e-9 keeps
    // a rounding error above 3 from reading 4, and matches the tolerance in Close.
    const int left = static_cast<int>(std::ceil(std::max(0.0, show_->endsAt - Now()) - 1e-9));
    const auto sf = show_->secondaryFormat;
    const bool rewarded = sf ? *sf == SecondaryFormat::Rewarded || *sf == SecondaryFormat::RewardedInterstitial
                             : show_->format == Format::Rewarded;
    const std::string network = sf ? kSecondaryName : settings.networkName;
    const std::string format = sf ? SecondaryFormatLabel(*sf) : Label(show_->format);
    if (auto* line = Child(root, kLine) ? Child(root, kLine)->GetComponent<ui::Text>() : nullptr)
        line->setText("Test ad · " + network + " · " + format);
    if (auto* count = Child(root, kCountdown) ? Child(root, kCountdown)->GetComponent<ui::Text>() : nullptr)
        count->setText(left > 0 ? (rewarded ? "Reward in " : "Close in ") + std::to_string(left) : std::string());
    // Skip and Close swap on the same count, so exactly one of them is offered at a time.
    if (GameObject* skip = Child(root, kSkip)) skip->SetActive(left > 0);
    if (GameObject* close = Child(root, kClose)) close->SetActive(left <= 0);
}

// Checks the parsed file without building it, covering each path constant above and the component
// type used there, so a missing element is reported before an ad needs it.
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
    ui::CheckBinding(spec, spec.root, "AdCanvas.bannerLabel", kBannerLabel, text, errors);
    ui::CheckBinding(spec, spec.root, "AdCanvas.inspector", kInspector, element, errors);
    ui::CheckBinding(spec, spec.root, "AdCanvas.inspectorUnits", kInspectorUnits, text, errors);
    ui::CheckBinding(spec, spec.root, "AdCanvas.inspectorClose", kInspectorClose, button, errors);
    return errors;
}

}  // namespace eng::ads

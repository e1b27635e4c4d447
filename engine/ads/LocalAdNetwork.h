#pragma once
// The local ad network: the ad service of every run (no outside network can be reached). It
// starts initSeconds after it is asked, answers each load loadLatency real seconds later as the
// fill mode says (an ad, no fill, or an ad that fails to show; a loaded unit keeps its ad), and
// shows a full-screen ad on its own canvas (assets/ui/ad_canvas.json) that counts adSeconds of
// real time before its Close button shows (an app-open ad shows Close at once); Skip leaves early
// without a reward. While an ad
// shows the app is covered, as on a phone: focus lost and paused at the show, game time held,
// and at the close pause off, focus back, the reward, then the hide. The banner is a 320 x 50
// test banner at the top left, paid every bannerRefresh real seconds while it shows.
//
// It is also the second network ("Secondary", SecondaryAdNetwork): its own full-screen slots
// (interstitial, rewarded, rewarded interstitial, app open) and banner view, answered the same
// way, paid in micros of a currency with the response information its settings give.
//
// Tests and the harness steer the next full-screen request (SetNext) and the fill (SetFill).
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/SecondaryAdNetwork.h"
#include "engine/core/Module.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace eng::ads {

struct LocalAdSettings {
    float initSeconds = 1.f;    // real seconds before the start-up answers
    float loadLatency = 1.5f;   // real seconds before a load answers
    float adSeconds = 5.f;      // real seconds an ad plays before it can be closed
    float bannerRefresh = 30.f; // real seconds between paid banner impressions
    double bannerRevenue = 0.0002, interstitialRevenue = 0.004, rewardedRevenue = 0.01;  // USD each
    std::string userGroup = "LocalTestGroup";
    std::string networkName = "Mediation";
    std::string countryCode = "US";
    bool tablet = false;
};

// The second network's paid values and what its responses tell.
struct LocalSecondarySettings {
    long long bannerMicros = 200, interstitialMicros = 4000, rewardedMicros = 10000,
              rewardedInterstitialMicros = 8000, appOpenMicros = 3000;
    std::string currency = "USD";
    int precision = 1;
    ResponseInfo response;
};

class LocalAdNetwork : public Module, public AdNetwork, public SecondaryAdNetwork {
public:
    // What loads give.
    enum class Fill { Fill, NoFill, Fail };
    // Whose loads: the mediated network, the second network's banner and full-screen slots, or
    // its app-open slot.
    enum class Source { Mediation, Secondary, AppOpen };
    // How the next full-screen request goes: an ad that waits for Close (Wait), played out and
    // closed (Watch), skipped at once (Close), nothing ready (NoFill), failing to show (Fail).
    enum class Next { Wait, Watch, Close, NoFill, Fail };

    explicit LocalAdNetwork(Engine& engine) : engine_(engine) {}

    LocalAdSettings settings;
    LocalSecondarySettings secondary;
    static constexpr const char* kSecondaryName = "Secondary";
    // Every source's loads, or one source's.
    void SetFill(Fill fill) { fill_ = secondaryFill_ = appOpenFill_ = fill; }
    void SetFill(Source source, Fill fill);
    Fill fill() const { return fill_; }
    Fill fill(Source source) const;
    // NoFill drops the ads the units hold and the loads on their way, so the next request finds
    // nothing ready; the loads it asks for then answer as the fill says.
    void SetNext(Next next);
    // Watch, Close or Fail for the next `count` full-screen requests (at least 1).
    void SetNext(Next next, int count);

    // ---- AdNetwork
    void Start(const StartConfig& config, std::function<void(const StartResponse&)> done) override;
    void SetCallbacks(Format format, FullScreenCallbacks callbacks) override;
    void Load(Format format, const std::string& adUnitId) override;
    bool IsReady(Format format) const override;
    void Show(Format format) override;
    void StartMediation(const std::string& sdkKey, std::function<void()> initialized) override;
    bool IsTablet() const override { return settings.tablet; }
    float AdaptiveBannerHeight(float width) const override;
    std::string CountryCode() const override { return mediationReady_ ? settings.countryCode : std::string(); }
    void CreateBanner(const std::string& adUnitId, const std::map<std::string, std::string>& extras, float width,
                      std::function<void(const PaidImpression&)> paid) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool BannerShowing() const override { return bannerShown(); }
    ui::Rect BannerScreenRect() const override;
    void ShowDebugger() override { ++debuggerOpens; }

    // ---- SecondaryAdNetwork
    void Initialize(std::function<void()> done) override;
    void Load(SecondaryFormat format, const std::string& adUnitId, SecondaryCallbacks callbacks) override;
    bool HasAd(SecondaryFormat format) const override;
    bool CanShow(SecondaryFormat format) const override;
    void Show(SecondaryFormat format) override;
    void Destroy(SecondaryFormat format) override;
    std::optional<ResponseInfo> Response(SecondaryFormat format) const override;
    void CreateBannerView(const std::string& adUnitId, int widthDp, SecondaryCallbacks callbacks) override;
    void LoadBannerView() override;
    void ShowBannerView() override;
    void HideBannerView() override;
    void DestroyBannerView() override;
    bool HasBannerView() const override { return secondaryBanner_.created; }
    std::optional<ResponseInfo> BannerResponse() const override;
    // Shows the units overlay: each unit of the second network, its id and what it holds; Close
    // hides it.
    void OpenAdInspector() override;
    bool inspectorOpen() const { return inspectorOpen_; }
    std::string InspectorText() const;

    // ---- what a player sees and tests read
    struct Showing {
        std::string network, format;
        float secondsLeft = 0;  // until Close shows
    };
    std::optional<Showing> showing() const;
    bool bannerShown() const { return bannerShown_ || secondaryBanner_.shown; }
    // The second network's banner view: made, loaded, on screen, its width.
    bool secondaryBannerLoaded() const { return secondaryBanner_.loaded; }
    bool secondaryBannerShown() const { return secondaryBanner_.shown; }
    int secondaryBannerWidth() const { return secondaryBanner_.widthDp; }
    bool bannerCreated() const { return bannerCreated_; }
    const std::map<std::string, std::string>& bannerExtras() const { return bannerExtras_; }
    // Paid impressions without a show (harness and tests): count impressions of the format paid
    // revenue dollars each, through the handlers a shown ad's impression takes (the banner's once
    // it is created, a full-screen unit's once its callbacks are set). Returns how many were
    // reported: 0 when the format has no handler yet.
    int ReportPaid(Format format, double revenue, int count = 1);
    // The same for the second network: a full-screen slot's ad (while one is stored or was shown)
    // or, without a slot, its banner view. Returns 1 when reported.
    int ReportSecondaryPaid(std::optional<SecondaryFormat> format, long long valueMicros);
    // The canvas's buttons.
    void Skip();
    void Close();
    // True while a full-screen ad covers the app (the window keeps stepping its frames then).
    static bool Covering(Engine& engine);

    int shows = 0, loads = 0, debuggerOpens = 0, inspectorOpens = 0, secondaryLoads = 0, secondaryShows = 0;
    int secondaryBannerLoads = 0;  // of secondaryLoads, the banner view's

    void Update() override;

private:
    struct Unit {
        std::string adUnitId;
        bool loaded = false, failing = false, loading = false;
        double dueAt = 0;
        FullScreenCallbacks callbacks;
    };
    struct SecondaryUnit {
        std::string adUnitId;
        bool loaded = false, loading = false, failing = false;
        double dueAt = 0;
        SecondaryCallbacks callbacks;
    };
    struct SecondaryBanner {
        bool created = false, loaded = false, loading = false, shown = false;
        std::string adUnitId;
        int widthDp = 320;
        double dueAt = 0, nextPaid = 0;
        SecondaryCallbacks callbacks;
    };
    SecondaryUnit& SlotOf(SecondaryFormat f) { return secondaryUnits_[static_cast<int>(f)]; }
    const SecondaryUnit& SlotOf(SecondaryFormat f) const { return secondaryUnits_[static_cast<int>(f)]; }
    void AnswerSecondaryLoad(SecondaryFormat f);
    long long Micros(std::optional<SecondaryFormat> f) const;
    AdValue ValueOf(long long micros) const { return AdValue{micros, secondary.currency, secondary.precision}; }
    Unit& UnitOf(Format f) { return f == Format::Interstitial ? interstitial_ : rewarded_; }
    const Unit& UnitOf(Format f) const { return f == Format::Interstitial ? interstitial_ : rewarded_; }
    double Now() const;
    void AnswerLoad(Unit& unit);
    bool EnsureCanvas();
    void RefreshCanvas();
    void EndShow(bool rewarded);
    double Revenue(Format f) const;

    Engine& engine_;
    Fill fill_ = Fill::Fill;
    Next next_ = Next::Wait;
    int nextCount_ = 1;  // requests next_ still applies to
    Unit interstitial_, rewarded_;

    std::function<void(const StartResponse&)> startDone_;
    double startDue_ = -1;
    std::function<void()> mediationInit_;
    bool mediationPending_ = false, mediationReady_ = false;

    Fill secondaryFill_ = Fill::Fill, appOpenFill_ = Fill::Fill;
    SecondaryUnit secondaryUnits_[4];
    bool inspectorOpen_ = false;
    SecondaryBanner secondaryBanner_;
    std::function<void()> secondaryInit_;
    double secondaryInitDue_ = -1;

    struct Show_ {
        Format format = Format::Rewarded;
        std::optional<SecondaryFormat> secondaryFormat;  // a second-network ad
        double endsAt = 0;
        bool autoClose = false;
        float heldTimeScale = 1.f;
    };
    std::optional<Show_> show_;

    bool bannerCreated_ = false, bannerShown_ = false;
    std::string bannerUnit_;
    std::map<std::string, std::string> bannerExtras_;
    std::function<void(const PaidImpression&)> bannerPaid_;
    double bannerNextPaid_ = 0;

    Ref<GameObject> canvas_;
};

// The canvas file the local network shows its ads on, and the elements it binds, for the
// content check at start.
inline constexpr const char* kAdCanvasFile = "ad_canvas";
std::vector<std::string> AdCanvasErrors(const ui::CanvasSpec& spec);

}  // namespace eng::ads

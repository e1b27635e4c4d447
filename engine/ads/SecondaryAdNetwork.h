#pragma once
// The second mobile ads service, reached without mediation: start-up with a completion callback,
// banner views (anchored adaptive width, top left, load, show, hide, destroy, response
// information), full-screen ads (interstitial, rewarded, rewarded interstitial, app open) loaded
// one per slot with a callback giving the ad or a load error, a can-show test, show and destroy,
// their events (opened, closed, impression, click, show failure, paid value, earned reward), and
// the ad inspector. Events arrive on the main thread, from the engine's frame loop. The engine's
// local network (LocalAdNetwork) is the implementation every run uses.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng::ads {

enum class SecondaryFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
// "Interstitial", "Rewarded", "Rewarded interstitial", "App open": as the ad says it.
const char* SecondaryFormatLabel(SecondaryFormat format);

// The value of a paid event: micros of the currency, and how precise the value is.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
    int precision = 0;
};

// What the service tells of the ad that filled a request.
struct ResponseInfo {
    bool hasAdapter = false;  // the loaded adapter's facts below are known
    std::string adSourceName, adSourceId, adSourceInstanceName, adSourceInstanceId;
    std::map<std::string, std::string> extras;  // the response's extras by key
};

struct SecondaryCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> loadFailed;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(const std::string& error)> showFailed;
    std::function<void(const AdValue&)> paid;
    std::function<void()> earned;  // rewarded formats only, before closed
};

class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;

    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool IsTablet() const = 0;

    // Loads the slot's ad (a request while one is under way is answered by the first); the
    // callbacks take the ad's later events.
    virtual void Load(SecondaryFormat format, const std::string& adUnitId, SecondaryCallbacks callbacks) = 0;
    // An ad is stored in the slot (loaded, not yet shown or spent).
    virtual bool HasAd(SecondaryFormat format) const = 0;
    virtual bool CanShow(SecondaryFormat format) const = 0;
    virtual void Show(SecondaryFormat format) = 0;
    virtual void Destroy(SecondaryFormat format) = 0;
    virtual std::optional<ResponseInfo> Response(SecondaryFormat format) const = 0;

    // The banner view: made (replacing any before it) at widthDp, loaded, shown, hidden, destroyed.
    virtual void CreateBannerView(const std::string& adUnitId, int widthDp, SecondaryCallbacks callbacks) = 0;
    virtual void LoadBannerView() = 0;
    virtual void ShowBannerView() = 0;
    virtual void HideBannerView() = 0;
    virtual void DestroyBannerView() = 0;
    virtual bool HasBannerView() const = 0;
    virtual std::optional<ResponseInfo> BannerResponse() const = 0;

    virtual void OpenAdInspector() = 0;

    // The current engine's second network, or null.
    static SecondaryAdNetwork* Current();
};

}  // namespace eng::ads

#pragma once
// The ad service the game talks to: a monetisation layer (start-up with a user group; interstitial
// and rewarded units with load, ready test, show and callbacks) over a mediation service (its own
// start-up with an initialised event, banners with extra parameters, the tablet check, adaptive
// banner height, the country code). The game holds it through this interface; the engine's local
// network (LocalAdNetwork) is the implementation every run uses. Callbacks arrive on the main
// thread, from the engine's frame loop.
#include <functional>
#include <map>
#include <string>

#include "engine/ui/UiTypes.h"

namespace eng::ads {

enum class Format { Banner, Interstitial, Rewarded };
// "BANNER", "INTER", "REWARDED": the format as impressions name it.
const char* FormatName(Format format);

// One paid impression, in US dollars.
struct PaidImpression {
    double revenue = 0;
    std::string networkName;
    std::string adUnitId;
    std::string format;
    std::string placement;
};

struct FullScreenCallbacks {
    std::function<void(const std::string& adUnitId)> loaded;
    std::function<void(const std::string& adUnitId, const std::string& error)> loadFailed;
    std::function<void()> shown;
    std::function<void(const std::string& error)> showFailed;
    std::function<void()> clicked;
    std::function<void()> hidden;
    std::function<void()> rewarded;  // rewarded units only
    std::function<void(const PaidImpression&)> paid;
};

struct StartConfig {
    std::string apiKey, appId, userId;  // credentials of the monetisation layer
    std::string mediationSdkKey;        // a setting; never written to a log
    bool hasUserConsent = false;
    bool doNotSell = false;
    bool logging = false;
};

struct StartResponse {
    bool success = false;
    std::string userGroup;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // ---- monetisation layer
    virtual void Start(const StartConfig& config, std::function<void(const StartResponse&)> done) = 0;
    virtual void SetCallbacks(Format format, FullScreenCallbacks callbacks) = 0;
    virtual void Load(Format format, const std::string& adUnitId) = 0;
    virtual bool IsReady(Format format) const = 0;
    virtual void Show(Format format) = 0;

    // ---- mediation service
    virtual void StartMediation(const std::string& sdkKey, std::function<void()> initialized) = 0;
    virtual bool IsTablet() const = 0;
    virtual float AdaptiveBannerHeight(float width) const = 0;
    virtual std::string CountryCode() const = 0;
    // Creates the banner at the top left (once); paid runs for each paid banner impression.
    virtual void CreateBanner(const std::string& adUnitId, const std::map<std::string, std::string>& extras,
                              float width, std::function<void(const PaidImpression&)> paid) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Whether the banner is on screen now.
    virtual bool BannerShowing() const = 0;
    // The screen rectangle the banner covers now (top left, in pixels); empty while it is hidden.
    // It lays the interface out to answer: ask it when the banner or the screen has changed.
    virtual ui::Rect BannerScreenRect() const = 0;
    virtual void ShowDebugger() = 0;

    // The current engine's ad network, or null.
    static AdNetwork* Current();
};

}  // namespace eng::ads

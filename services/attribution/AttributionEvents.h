#pragma once
// The game's side of the attribution service: one ad-revenue record per paid impression (both
// networks), the player's consent choices passed on as partner data-sharing options, and the
// attribution the service reports back relayed to OnAttributionSuccess. The tutorial, level, day
// and impression reports are accepted and send nothing. One component; the last to wake is
// Instance.
//
//   start: listens to the service's attribution reports.
#include <string>

#include "engine/ads/SecondaryAdNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace garmora {

// Which campaign brought the player, as the attribution service reports it.
struct AttributionRecord {
    std::string network, campaign, creative, adGroup;
};

class AttributionEvents : public eng::Component {
public:
    static AttributionEvents* Instance() { return instance_; }

    bool isDebug = false;
    int AdsPersonalized = 0, AdUserData = 0;
    int EurArea = 0;
    std::string debugStr;
    std::string eventToken;  // the custom event's token (six lower-case letters); nothing sends it

    // Raised with each attribution report. Its listeners are long-lived: they remove themselves
    // when disabled (it is not cleared with the scene's statics).
    static inline eng::Event<const AttributionRecord&> OnAttributionSuccess;

    // Source "mediation_sdk", the revenue in USD, the network, and the unit as format + "_" + id.
    static void SendMediationRevEvent(const std::string& adUnitId, double revenue, const std::string& networkName,
                                      const std::string& adFormat, const std::string& adUnitIdentifier);
    // Source "secondary_sdk", micros / 1,000,000 in single precision, in USD.
    static void SendSecondaryRevEvent(const eng::ads::AdValue& value);
    // "eea" as given; "ad_personalization" and "ad_user_data" "1" only for the character '1'.
    void UpdateSharingOptions(const std::string& eea, char adsPersonalized, char adUserData);
    void UpdateAttributes();
    void Success(const AttributionRecord& record);

    // Accepted, sent nowhere.
    static void Report_Tutorial_Completed(const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&) {}
    static void Report_Level_Finished(int, int, const std::string&, const std::string&, const std::string&, int,
                                      int, int, int, const std::string&, int, int) {}
    static void Report_Day_Completed(int, int, const std::string&, const std::string&, const std::string&, int,
                                     int, int, int, const std::string&, int, int) {}
    static void Report_Ad_Impression(int, int, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&, const std::string&,
                                     const std::string&) {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline AttributionEvents* instance_ = nullptr;
};

}  // namespace garmora

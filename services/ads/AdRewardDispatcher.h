#pragma once
// The rewarded-ad dispatcher: a scene component whose state is static, so askers and the ad
// layers reach it without a reference. An asker writes the kind it wants (RewardAdType, and the
// 3D flags where they apply) and asks AdsManager::ShowRewardedAd. When a network reports the
// reward only GiveReward is raised; the next frame grants it by calling the subsystem that
// asked, reports the grant and re-arms the timed ad break with the short delay.
//
// The grant is for the request that started the show (RememberRequest, called by the ad
// orchestrator at each show), not for whatever kind an asker wrote since: a button refused
// within the 250 ms gate, or one tapped while the ad showed, does not change what is paid.
//
//   Start   GiveReward = false.
//   Update  a raised GiveReward is cleared and granted.
#include <string>

#include "engine/core/Component.h"
#include "services/ads/RewardedAdType.h"

namespace garmora {

// What a rewarded request asked for: its kind, the 3D flags and which of the asker's items asked
// (a card's index; -1 when the asker has one only).
struct RewardedAdRequest {
    RewardedAdType kind = RewardedAdType::Cash;
    bool cash3D = false, energy3D = false, blackFriday3D = false;
    int askerIndex = -1;
};

class AdRewardDispatcher : public eng::Component {
public:
    static inline RewardedAdType RewardAdType = RewardedAdType::Cash;
    static inline bool cash3D = false, energy3D = false, blackFriday3D = false;
    static inline int askerIndex = -1;
    static inline bool GiveReward = false;
    static constexpr int CashRewardAmount = 50;
    static constexpr int EnergyRewardAmount = 10;
    static inline std::string eventStr;

    // The kind and 3D flags of the request whose ad shows (or showed last).
    using Request = RewardedAdRequest;
    static inline Request shownRequest;

    // A show starts: the kind and flags asked for now are the ones its reward pays.
    static void RememberRequest();
    // A network reports the reward: GiveReward = true; nothing else.
    static void RewardedAdWatched();
    // The placement label of the current RewardAdType.
    static std::string GetRewardedAdTypePlacement();

    // The asking contract of every asker: the kind, the delivery-reward flags cleared (and set for
    // Delivery), then the rewarded ad when the orchestrator exists.
    static void AskFor(RewardedAdType kind);

    // Grants the remembered request's reward now (the per-frame callback runs it).
    void GiveRewardNow();

    int grants = 0;  // grants run in this scene

protected:
    void Start() override;
    void Update() override;
};

}  // namespace garmora

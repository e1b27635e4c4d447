#pragma once
// The remote-configuration object's shared state that the gameplay start-up listens to: the
// switches mirrored from fetched values and the event raised once fetched values are applied.
#include "engine/core/Statics.h"

namespace garmora {

class BackendCall {
public:
    // Raised after fetched remote values were applied; subscribe when enabled, leave when disabled.
    static inline eng::StaticEvent<> onRemoteValuedFetched;
    // Remote "SpawnGiftBox": gift boxes allowed.
    static inline bool isSpawnGiftBox = false;
    // Remote "GiftBoxDelay": seconds before the first gift box.
    static inline long giftBoxSpawnDelay = 30;
    // Remote "isResetAdTimerOnReward": a rewarded show restarts the ad-break cycle with the short delay.
    static inline bool isResetAdTimerOnReward = false;
    // The level-up pop-up opens on its reward panel (remote "ShowLvlUpReward" once fetched).
    static inline bool isShowLvlUpRewardPanel = true;
};

}  // namespace garmora

#pragma once
// The thirteen rewards a rewarded ad can grant. Their names are also the placement names of
// rewarded ad events.
#include <string>

namespace garmora {

enum class RewardedAdType {
    Cash = 0,
    Energy = 1,
    Delivery = 2,
    Box = 3,
    LevelUpDoubleReward = 4,
    floorTexture = 5,
    wallTexture = 6,
    HireCashier = 7,
    storeName = 8,
    BlackFriday = 9,
    tipClaim = 10,
    HireCashierPopUp = 11,
    BoxesStack = 12,
};

// The kind's name ("Cash", "floorTexture"), "NULL" for a value outside the thirteen.
const char* RewardedAdTypeName(RewardedAdType type);
// The placement label of paid rewarded impressions ("Shop_Cash", "Fast_Delivery"); the 3D flags
// pick "Env_Cash" / "Env_Energy"; "NULL" for a value outside the thirteen.
const char* RewardedAdTypePlacement(RewardedAdType type, bool cash3D, bool energy3D);

}  // namespace garmora

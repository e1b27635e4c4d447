#pragma once
// The customers' tuning as content (assets/customers/shopping.json): the shopping service's plan
// and pick values, the customers' pace, the pool's pauses and entrances, and the counter bag.
//
//   {"shoppingController": {"LicenseOneMaxItemsBought": 2, "MaxItemsBoughtCap": 12, "PickAnimSpeed": 1,
//                           "PickAnimDuration_High": 2.333, ..._Mid, ..._Low, ..._Lowest,
//                           "productPickJumpAmplitude": 0.4, "RackToBag_LerpTime": 0.35,
//                           "RackToBag_ScaleTime": 0.35},
//    "customer": {"shoppingBagEnableDelay": 0.6, "walkSpeed": 1.25, "rotateDuration": 0.5,
//                 "walkStyleShuffle_Delay": 3, "walkStyleChange_Time": 0.6,
//                 "waitStateShuffle_Delays": [4, 3, 5, 6, 3], "waitStateChange_Time": 0.5},
//    "pool": {"minDelay": 1, "maxDelay": 3, "doorBExpansionNo": 1, "doorCExpansionNo": 2},
//    "counterBag": {"size": [x, y, z], "color": "#RRGGBB", "catchClip": "ShoppingBagPop"}}
//
// Every field is required. Each pick duration, divided by PickAnimSpeed, must be the length of
// its height's clip (PickHigh, PickMid, PickLow, PickLowest), and the catch clip must exist.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng::anim {
class ClipLibrary;
}

namespace garmora {

struct ShoppingSettings {
    int LicenseOneMaxItemsBought = 2;
    int MaxItemsBoughtCap = 12;
    float PickAnimSpeed = 1.f;
    float PickAnimDuration_High = 2.333f, PickAnimDuration_Mid = 2.333f, PickAnimDuration_Low = 2.333f,
          PickAnimDuration_Lowest = 2.333f;
    float productPickJumpAmplitude = 0.4f, RackToBag_LerpTime = 0.35f, RackToBag_ScaleTime = 0.35f;

    float shoppingBagEnableDelay = 0.6f;
    float walkSpeed = 1.25f;
    float rotateDuration = 0.5f;
    float walkStyleShuffle_Delay = 3.f, walkStyleChange_Time = 0.6f;
    // Seconds a queued customer stays in each of its five waiting poses, and the blend between two.
    std::array<float, 5> waitStateShuffle_Delays{4.f, 3.f, 5.f, 6.f, 3.f};
    float waitStateChange_Time = 0.5f;

    float minDelay = 1.f, maxDelay = 3.f;
    int doorBExpansionNo = 1, doorCExpansionNo = 2;

    eng::Vec3 bagSize{0.32f, 0.3f, 0.14f};
    eng::Vec4 bagColor{0.95f, 0.7f, 0.2f, 1.f};
    std::string bagCatchClip = "ShoppingBagPop";
};

struct ShoppingSettingsLoad {
    ShoppingSettings settings;  // the defaults above where the file is at fault
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kShoppingSettingsFile = "customers/shopping.json";

// Reads and checks one document; clips (may be null) checks the pick durations and the bag clip.
ShoppingSettingsLoad ParseShoppingSettings(const std::string& text, const std::string& file,
                                           const eng::anim::ClipLibrary* clips);
ShoppingSettingsLoad LoadShoppingSettings(const std::filesystem::path& assetsDir, const eng::anim::ClipLibrary* clips);
// The file's faults, checked against the content's clips.
std::vector<std::string> ShoppingSettingsErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora

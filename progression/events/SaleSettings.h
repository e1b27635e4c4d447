#pragma once
// The sale event's table (assets/events/sale.json): the day time it is offered at, its length,
// the customer pool while it runs and the item counts of its shoppers, and the countdown's pop.
// Errors are "events/sale.json: /json/pointer: reason".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace garmora {

struct SaleSettings {
    float busArrivalTriggerDayTime = 11.916667f;  // game hours (11:55)
    float blackFridayDuration = 40.f;             // game seconds
    int maxCustomers = 10;
    float minCustomerDelay = 0.5f, maxCustomerDelay = 1.5f;
    int minClones = 3, maxClones = 6;
    float timerPopTime = 0.3f;
    // The tourist bus: its stay (game seconds) and the travel times of its two paths.
    float touristBusDuration = 60.f, busReachTime = 5.f, busLeaveTime = 5.f;
    // The cut-aways (real seconds): to a first shot, to the bus's final shot, held on the bus,
    // back to the player, the turn toward the bus; to the banners' final shot and the wait
    // before they unroll.
    float camLerpTimeInInit = 1.f, camLerpTimeInBA = 2.f, camFocusTimeInBA = 1.5f, camLerpTimeOut = 1.f,
          camRotateTimeInBA = 1.f, camLerpTimeInSB = 2.f, bannerAnimTriggerInitDelay = 1.f;
    // The longest the bus's arrival may keep the player's view, in real seconds.
    static constexpr float kMaxArrivalSeconds = 8.f;
    float ArrivalSeconds() const {
        return 0.3f + camLerpTimeInInit + camLerpTimeInBA + camFocusTimeInBA + camLerpTimeOut + camRotateTimeInBA;
    }
};

struct SaleSettingsLoad {
    SaleSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kSaleSettingsFile = "events/sale.json";

SaleSettingsLoad ParseSaleSettings(std::string_view text, std::string_view fileName);
SaleSettingsLoad LoadSaleSettings(const std::filesystem::path& assetsDir);

}  // namespace garmora

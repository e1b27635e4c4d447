#include "player_stock/delivery/DeliveryManager.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/delivery/DeliveryController.h"

namespace garmora {

void DeliveryManager::SaveDeliveryData(bool fromPurchaseManager) {
    DeliveryController* controller = deliveryController;
    if (!controller)
        if (ReferenceManager* refs = ReferenceManager::Instance()) controller = refs->DeliveryController;
    deliveryDataForSaving = DeliveryData{};
    deliveryDataForSaving.savedClockTimeString = FormatDeliveryClockTime(DeliveryClock::now());
    if (controller) controller->SetDeliverySaveData(deliveryDataForSaving);
    SaveData* store = SaveData::Instance();
    if (!store) {
        GM_WARN("DeliveryManager : Save : no save store; the queue is not written");
        return;
    }
    store->SaveIntoJsonDeliveryData(deliveryDataForSaving);
    if (isDebug)
        GM_ERROR("DeliveryManager : Save : ", deliveryDataForSaving.boughtableIndices.size(), " orders",
                 fromPurchaseManager ? " (purchase)" : "");
}

namespace {
using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;  // 100 ns

// Days since 1970-01-01 of a civil date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}
}  // namespace

std::string FormatDeliveryClockTime(DeliveryClock::time_point t) {
    const auto ticks = std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count();
    long long secs = ticks / 10000000, frac = ticks % 10000000;
    if (frac < 0) {
        frac += 10000000;
        --secs;
    }
    const std::time_t tt = static_cast<std::time_t>(secs);
    std::tm local{};
    localtime_r(&tt, &local);
    const long offset = local.tm_gmtoff;  // seconds east of UTC
    const long absOff = offset < 0 ? -offset : offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, frac,
                  offset < 0 ? '-' : '+', absOff / 3600, (absOff % 3600) / 60);
    return buf;
}

DeliveryClock::time_point ParseDeliveryClockTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6 || n != 19)
        return DeliveryClock::time_point::min();
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return DeliveryClock::time_point::min();
    std::size_t i = 19;
    long long frac = 0;
    int digits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (digits < 7) {
                frac = frac * 10 + (text[i] - '0');
                ++digits;
            }
            ++i;
        }
        if (digits == 0) return DeliveryClock::time_point::min();
        while (digits < 7) {
            frac *= 10;
            ++digits;
        }
    }
    long offset = 0;
    if (i < text.size() && (text[i] == 'Z' || text[i] == 'z')) {
        ++i;
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        int oh = 0, om = 0, m = 0;
        if (std::sscanf(text.c_str() + i + 1, "%2d:%2d%n", &oh, &om, &m) != 2 || m != 5 || oh > 23 || om > 59)
            return DeliveryClock::time_point::min();
        offset = (text[i] == '-' ? -1 : 1) * (oh * 3600L + om * 60L);
        i += 6;
    } else {
        return DeliveryClock::time_point::min();
    }
    if (i != text.size()) return DeliveryClock::time_point::min();
    const long long secs = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400LL +
                           h * 3600LL + mi * 60LL + s - offset;
    return DeliveryClock::time_point(std::chrono::duration_cast<DeliveryClock::duration>(Ticks(secs * 10000000LL + frac)));
}

}  // namespace garmora

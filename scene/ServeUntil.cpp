/*
 * Runs the game frame by frame, checking out customers at the till, until a text or element name
 * shows. ServeUntil looks for the text, lets CheckoutDriver deal with a level-up, checks its
 * limits, then either serves or advances one frame. CustomerToServe makes that last choice, and
 * ParseServeUntilArgs turns a command line into the text and seconds the loop needs.
 */
#include "scene/ServeUntil.h"

#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "store_operation/checkout/CheckOutSystem.h"

namespace garmora {

namespace {

std::string SecondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

}  // namespace

// SECONDS is the last word, so an unquoted TEXT may hold spaces: "Day over 20" gives "Day over"
// and 20. The outputs may already have been written when an error is returned.
std::string ParseServeUntilArgs(const std::string& args, std::string& text, double& seconds) {
    const auto end = args.find_last_not_of(" \t");
    if (end == std::string::npos) return "missing TEXT and SECONDS";
    const auto space = args.find_last_of(" \t", end);
    if (space == std::string::npos) return "missing SECONDS";
    const std::string word = args.substr(space + 1, end - space);
    const char* b = word.data();
    auto r = std::from_chars(b, b + word.size(), seconds);
    // The number must use up the whole word, so "20s" fails; isfinite turns away "nan" and "inf",
    // which from_chars accepts.
    if (r.ec != std::errc() || r.ptr != b + word.size() || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400)
        return "SECONDS must be a number above 0 and at most 86400";
    const auto first = args.find_first_not_of(" \t");
    const auto last = args.find_last_not_of(" \t", space);
    if (last == std::string::npos || last < first) return "missing TEXT";
    text = args.substr(first, last - first + 1);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    else if (text.front() == '"' || text.back() == '"') return "unterminated quote";
    if (text.empty()) return "missing TEXT";
    return {};
}

bool CustomerToServe() {
    ReferenceManager* refs = ReferenceManager::Instance();
    CheckOutSystem* till = refs ? refs->CheckOutSystem : nullptr;
    if (!till || !till->currentCustomer.Get() || !GameConstants::playerAtCounter) return false;
    // A served customer stays at the till until it takes its receipt.
    return !(till->Receipt && till->Receipt->activeSelf());
}

CheckoutDriver::Result ServeUntil(eng::Engine& e, eng::PlayDriver& d, const std::string& textOrName, double seconds,
                                  int* served) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0) || seconds > 86400) return {2, "SECONDS must be a number above 0 and at most 86400"};
    if (!GameConstants::playerAtCounter) return {1, "the player is not at the counter"};
    CheckoutDriver checkout(e, d);
    const double deadline = e.time().timeAsDouble + seconds;
    // The deadline runs on game time, which may stop; unscaled time measures how long it has stood
    // still.
    double stillSince = e.time().unscaledTimeAsDouble, lastGameTime = e.time().timeAsDouble;
    while (!d.ShowsTextOrName(textOrName)) {
        if (CheckoutDriver::Result r = checkout.TakeLevelUp(); !r) return r;
        const double now = e.time().timeAsDouble;
        if (now >= deadline || e.quitRequested())
            return {1, "\"" + textOrName + "\" did not show within " + SecondsText(seconds) + " s"};
        if (now != lastGameTime) {
            lastGameTime = now;
            stillSince = e.time().unscaledTimeAsDouble;
        } else if (e.time().unscaledTimeAsDouble - stillSince >= d.stalledWaitLimit) {
            return {1, "game time stood still before \"" + textOrName + "\" showed"};
        }
        if (CustomerToServe()) {
            // The checkout gets only the time left. Afterwards the text is looked for again before
            // another frame runs.
            if (CheckoutDriver::Result r = checkout.Serve(deadline - now); !r) return r;
            if (served) ++*served;
            continue;
        }
        d.Frames(1);
    }
    return {};
}

}  // namespace garmora

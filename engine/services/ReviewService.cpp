/*
 * Queues requests and launches with the frame they were asked in, and BeginFrame answers those of
 * earlier frames in call order. A request yields a ticket kept in tickets_, and a launch spends it
 * to open storePage. The log takes a call when it is made and its answer just before the callback
 * runs.
 */
#include "engine/services/ReviewService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/UrlOpener.h"

namespace eng::svc {

ReviewService* ReviewService::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<ReviewService>() : nullptr;
}

void ReviewService::RequestReviewFlow(TicketAnswer answer) {
    log_.push_back("request");
    Pending p;
    p.frame = engine_.time().frameCount;
    p.ticketAnswer = std::move(answer);
    pending_.push_back(std::move(p));
}

void ReviewService::LaunchReviewFlow(int ticket, LaunchAnswer answer) {
    log_.push_back("launch " + std::to_string(ticket));
    Pending p;
    p.launch = true;
    p.ticket = ticket;
    p.frame = engine_.time().frameCount;
    p.launchAnswer = std::move(answer);
    pending_.push_back(std::move(p));
}

void ReviewService::Answer(Pending& p) {
    if (!p.launch) {
        auto* device = engine_.GetModule<Device>();
        // Without a Device module the request succeeds. A failed one passes ticket 0, which is
        // never issued because numbering starts at 1.
        if (device && !device->internetReachable) {
            log_.push_back("error NetworkError");
            if (p.ticketAnswer) p.ticketAnswer(0, "NetworkError");
            return;
        }
        const int ticket = nextTicket_++;
        tickets_.push_back(ticket);
        log_.push_back("ticket " + std::to_string(ticket));
        if (p.ticketAnswer) p.ticketAnswer(ticket, "");
        return;
    }
    std::string error;
    auto it = std::find(tickets_.begin(), tickets_.end(), p.ticket);
    if (it == tickets_.end()) {
        error = "InvalidRequest";
    } else {
        // Spent before the opener is tried, so after "OpenerFailed" the same ticket gives
        // "InvalidRequest" and a new request is needed.
        tickets_.erase(it);  // a ticket serves one launch
        UrlOpener* opener = engine_.GetModule<UrlOpener>();
        if (!opener || !opener->Open(storePage)) error = "OpenerFailed";
    }
    log_.push_back(error.empty() ? "launched" : "launch error " + error);
    if (p.launchAnswer) p.launchAnswer(error);
}

void ReviewService::BeginFrame() {
    const auto now = engine_.time().frameCount;
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Strictly earlier: a call made in frame 7 is left alone in frame 7 and answered in frame
        // 8.
        if (it->frame < now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) Answer(p);  // an answer may ask again: that call waits a frame
}

}  // namespace eng::svc

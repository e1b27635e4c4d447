/*
 * Runs the review as one coroutine with two waits, first for a ticket and then for the launch.
 * Each callback fills a shared Answer that the coroutine polls, and an empty error string means
 * success. The service is looked up again after the first wait instead of being kept across it.
 */
#include "services/review/ReviewManger.h"

#include <memory>

#include "engine/services/ReviewService.h"
#include "foundation/remote/BackendCall.h"
#include "services/ads/AdsManager.h"

namespace garmora {

namespace {
void BackendEvent(const std::string& name) {
    if (BackendCall* b = BackendCall::Instance()) b->Event(name);
}
}  // namespace

void ReviewManger::Start() {
    // Set before the coroutine starts, so it holds even when there is no review service and the
    // flow ends at once.
    AdsManager::isInterstitialAdPresent = true;
    StartCoroutine(RequestReview());
}

eng::Routine ReviewManger::RequestReview() {
    eng::svc::ReviewService* service = eng::svc::ReviewService::Current();
    if (!service) co_return;
    struct Answer {
        bool done = false;
        int ticket = 0;
        std::string error;
    };
    auto request = std::make_shared<Answer>();
    state_ = "requesting";
    // The callback owns a share of the answer, so a late reply still writes to live memory if the
    // coroutine is already gone.
    service->RequestReviewFlow([request](int ticket, const std::string& error) {
        request->done = true;
        request->ticket = ticket;
        request->error = error;
    });
    // The wait holds a plain pointer: the frame keeps the answer alive while it waits.
    Answer* asked = request.get();
    co_await eng::WaitUntil{[asked] { return asked->done; }};
    if (!request->error.empty()) {
        state_ = "failed";
        BackendEvent("RateUs_Error_" + request->error);
        co_return;
    }
    ticket_ = request->ticket;
    hasTicket_ = true;
    auto launch = std::make_shared<Answer>();
    state_ = "launching";
    service = eng::svc::ReviewService::Current();
    if (!service) co_return;
    service->LaunchReviewFlow(ticket_, [launch](const std::string& error) {
        launch->done = true;
        launch->error = error;
    });
    Answer* launched = launch.get();
    co_await eng::WaitUntil{[launched] { return launched->done; }};
    // The ticket is dropped whether the launch succeeded or failed, so it serves one launch only.
    hasTicket_ = false;
    ticket_ = 0;
    state_ = launch->error.empty() ? "done" : "failed";
    if (!launch->error.empty()) BackendEvent("RateUs_Error_Lunch_" + launch->error);
}

}  // namespace garmora

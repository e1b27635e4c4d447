#pragma once
// The platform's in-app review flow, as a local stand-in. The flow has two steps, each answered
// at the next frame with success or an error name: a request gives a review ticket ("NetworkError"
// while the device has no internet); a launch with that ticket hands the store page (the game
// sets it: the listing address and the application identifier) to the desktop opener, recorded
// headless, and answers "OpenerFailed" when the opener cannot start it ("InvalidRequest" for a
// ticket it never gave). Every call and answer is kept in `log` for tests and the snapshot.
//   begin frame: answers the calls made before this frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace eng {
class Engine;
}

namespace eng::svc {

class ReviewService : public Module {
public:
    using TicketAnswer = std::function<void(int ticket, const std::string& error)>;
    using LaunchAnswer = std::function<void(const std::string& error)>;

    explicit ReviewService(Engine& engine) : engine_(engine) {}

    // The current engine's review service, or null.
    static ReviewService* Current();

    // The page a launch opens.
    std::string storePage;

    void RequestReviewFlow(TicketAnswer answer);
    void LaunchReviewFlow(int ticket, LaunchAnswer answer);

    // "request", "ticket N", "error NAME", "launch N", "launched", "launch error NAME", in order.
    const std::vector<std::string>& log() const { return log_; }

    void BeginFrame() override;

private:
    struct Pending {
        bool launch = false;
        int ticket = 0;
        long long frame = 0;  // asked in this frame; answered at a later one
        TicketAnswer ticketAnswer;
        LaunchAnswer launchAnswer;
    };
    void Answer(Pending& p);

    Engine& engine_;
    std::vector<Pending> pending_;
    std::vector<int> tickets_;
    int nextTicket_ = 1;
    std::vector<std::string> log_;
};

}  // namespace eng::svc

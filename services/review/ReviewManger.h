#pragma once
// The in-app review flow, started when its object is first activated (a rating of four or five
// stars): holds back the next full-screen ad, asks the review service for a ticket, then launches
// the review with it. A failed step is reported as the backend event "RateUs_Error_" + the error
// ("RateUs_Error_Lunch_" + the error for the launch); nothing else is reported.
//   start: runs the flow.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace garmora {

class ReviewManger : public eng::Component {
public:
    int count = 0;  // not used
    // Where the flow stands: "", "requesting", "launching", "done", "failed".
    const std::string& state() const { return state_; }

protected:
    void Start() override;

private:
    eng::Routine RequestReview();
    int ticket_ = 0;
    bool hasTicket_ = false;
    std::string state_;
};

}  // namespace garmora

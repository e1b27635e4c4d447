#pragma once
// The cashiers as a snapshot section: the feature's state ("locked", "open", "hired",
// "shiftOver"), the hired cashier, the job seekers out now, the rewarded cashier and the open
// cashier panel.
#include <nlohmann/json.hpp>

namespace garmora {

nlohmann::json CashiersSnapshot();

}  // namespace garmora

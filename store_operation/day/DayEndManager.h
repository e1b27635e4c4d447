#pragma once
// The day-end statistics manager. Its debug switch also turns on the save store's day-time and
// day-end statistics lines.
#include "engine/core/Component.h"

namespace garmora {

class DayEndManager : public eng::Component {
public:
    bool debugLogs = false;  // scene value
    float supplyCash = 0;    // dollars spent on orders today
};

}  // namespace garmora

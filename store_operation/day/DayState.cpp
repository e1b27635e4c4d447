/*
 * Maps each day phase to a fixed name for display or logs.
 */
#include "store_operation/day/DayState.h"

#include <string>

namespace garmora {

const char* DayStateName(DayState state) {
    switch (state) {
        case DayState::activeCheckoutEmpty: return "activeCheckoutEmpty";
        case DayState::activeCheckoutFilled: return "activeCheckoutFilled";
        case DayState::endedCheckoutEmpty: return "endedCheckoutEmpty";
        case DayState::endedCheckoutFilled: return "endedCheckoutFilled";
        case DayState::newDaysMorning: return "newDaysMorning";
    }
    // A number read from a file that names no phase.
    thread_local std::string text;
    // The returned pointer is valid only until the next unlisted value on the same thread; 7 gives
    // "7".
    text = std::to_string(static_cast<int>(state));
    return text.c_str();
}

}  // namespace garmora

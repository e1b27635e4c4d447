#pragma once
// The phase of the shop day, saved as its integer value.
namespace garmora {

enum class DayState {
    activeCheckoutEmpty = 0,
    activeCheckoutFilled = 1,
    endedCheckoutEmpty = 2,
    endedCheckoutFilled = 3,
    newDaysMorning = 4,
};

// The enumerator's name ("activeCheckoutFilled"); the number as text for a value outside the list.
const char* DayStateName(DayState state);

}  // namespace garmora

#pragma once
// Runs one callback of a component; an error escaping it is logged with the callback's and the
// object's names instead of ending the frame.
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng {

template <class F>
void Guarded(const char* what, const Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        GM_ERROR(what, " of ", c->name(), " failed: ", e.what());
    } catch (...) {
        GM_ERROR(what, " of ", c->name(), " failed");
    }
}

}  // namespace eng

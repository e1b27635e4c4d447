/*
 * Keeps recent toasts and tells which is on screen by comparing the module's clock, moved on each
 * EndFrame, with an end time.
 */
#include "engine/platform/Toast.h"

#include "engine/core/Engine.h"

namespace eng {

void Toast::Show(const std::string& text, float seconds) {
    if (!Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    if (auto* t = e.GetModule<Toast>()) t->Record(text, seconds, e.time().unscaledTimeAsDouble);
}

void Toast::Record(const std::string& text, float seconds, double now) {
    constexpr std::size_t kKept = 64;
    if (shown_.size() >= kKept) shown_.erase(shown_.begin());
    shown_.push_back(Shown{text, now});
    // Sets the clock too, so Current shows the text before the next EndFrame: shown at 10 for 2
    // seconds, it ends at 12.
    now_ = now;
    until_ = now + seconds;
}

std::string Toast::Current() const {
    if (shown_.empty() || now_ >= until_) return {};
    return shown_.back().text;
}

void Toast::EndFrame() {
    if (Engine::HasCurrent()) now_ = Engine::Current().time().unscaledTimeAsDouble;
}

}  // namespace eng

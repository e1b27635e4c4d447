/*
 * Sums the movement of the fingers that turn the view, keeping their ids in tracked_, oldest
 * first, from one call to the next, so a second call with the same touches can add the same
 * movement again.
 */
#include "engine/input/LookDrag.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace eng {

bool LookDrag::Accepts(int id) const {
    if (tracked_.empty()) return false;
    switch (mode) {
        case TouchDetectMode::FirstTouch: return tracked_.front() == id;
        case TouchDetectMode::LastTouch: return tracked_.back() == id;
        case TouchDetectMode::All: return std::find(tracked_.begin(), tracked_.end(), id) != tracked_.end();
    }
    return false;
}

Vec2 LookDrag::Gather(const std::vector<Touch>& touches, const Vec2& screen, int* started) {
    if (started) *started = -1;
    Vec2 delta{0.f};
    const Vec2 lo{area.x * screen.x, area.y * screen.y};
    const Vec2 hi = lo + Vec2{area.z * screen.x, area.w * screen.y};
    for (const Touch& t : touches) {
        const bool isTracked = std::find(tracked_.begin(), tracked_.end(), t.fingerId) != tracked_.end();
        // The bounds are inclusive: with the default area on a 1280 x 720 screen, x runs from 640
        // to 1280 and y from 0 to 720.
        if (t.phase == TouchPhase::Began && !isTracked && !t.beganOverUI && t.position.x >= lo.x &&
            t.position.x <= hi.x && t.position.y >= lo.y && t.position.y <= hi.y &&
            (touchLimit <= 0 || static_cast<int>(tracked_.size()) < touchLimit)) {
            tracked_.push_back(t.fingerId);
            if (started) *started = t.fingerId;
        }
        if (tracked_.empty()) continue;
        if (Accepts(t.fingerId)) delta += t.deltaPosition;
        // Forgetting comes after adding, so a finger's last movement still counts; in FirstTouch
        // mode the next oldest finger then takes over.
        if (t.ended()) std::erase(tracked_, t.fingerId);
    }
    return delta;
}

Vec2 LookDrag::Gather(const InputSystem& input, int* started) {
    return Gather(input.touches(), input.screenSize(), started) + input.lookMotion();
}

}  // namespace eng

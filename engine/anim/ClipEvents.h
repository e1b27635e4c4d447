#pragma once
// Clip events reach components by method name: a component that answers them derives from
// ClipEventReceiver and names its methods in its constructor or Awake:
//
//   class CustomerAnimatorController : public eng::Component, public eng::anim::ClipEventReceiver {
//       CustomerAnimatorController() { OnClipEvent("ClearCheckoutData", [this](int) { ... }); }
//   };
#include <functional>
#include <map>
#include <string>

namespace eng {
class GameObject;
}

namespace eng::anim {

struct ClipEvent;

class ClipEventReceiver {
public:
    virtual ~ClipEventReceiver() = default;
    // Calls the method of that name with the argument; false when there is none.
    bool ReceiveClipEvent(const std::string& function, int argument);
    bool HasClipEventMethod(const std::string& function) const { return methods_.count(function) != 0; }

protected:
    void OnClipEvent(std::string function, std::function<void(int)> method);

private:
    std::map<std::string, std::function<void(int)>> methods_;
};

// Calls the event's method on every component of the object that has it (enabled or not, as long
// as it is not being destroyed); false when none has it.
bool SendClipEvent(GameObject& target, const ClipEvent& event);

}  // namespace eng::anim

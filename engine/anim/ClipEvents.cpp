/*
 * Keeps a table from method name to callback for each receiver, and delivers a clip's event to
 * those components of one object whose table holds the event's function name.
 */
#include "engine/anim/ClipEvents.h"

#include <vector>

#include "engine/anim/Clip.h"
#include "engine/core/GameObject.h"

namespace eng::anim {

bool ClipEventReceiver::ReceiveClipEvent(const std::string& function, int argument) {
    auto it = methods_.find(function);
    if (it == methods_.end()) return false;
    auto method = it->second;  // the method may replace its own entry
    method(argument);
    return true;
}

void ClipEventReceiver::OnClipEvent(std::string function, std::function<void(int)> method) {
    // Registering a name again replaces the earlier callback.
    methods_[std::move(function)] = std::move(method);
}

bool SendClipEvent(GameObject& target, const ClipEvent& event) {
    // Gathered first: a method may add or remove components.
    std::vector<ClipEventReceiver*> receivers;
    // ClipEventReceiver is no Component, so only a dynamic_cast on the whole object can reach it.
    for (auto* c : target.GetComponents<Component>())
        if (auto* r = dynamic_cast<ClipEventReceiver*>(c); r && r->HasClipEventMethod(event.function))
            receivers.push_back(r);
    for (auto* r : receivers) r->ReceiveClipEvent(event.function, event.intParameter);
    return !receivers.empty();
}

}  // namespace eng::anim

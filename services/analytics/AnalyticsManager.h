#pragma once
// The design-event hub: a long-lived component (made by the splash scene) reached through its
// static Instance, which may be absent; callers test it first.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class AnalyticsManager : public eng::Component {
public:
    static AnalyticsManager* Instance() { return instance_; }

    // Sends the name as a design event to the game-analytics service. Returns at once.
    void Send_DesignEvent(const std::string& designEvent);
    // A tutorial step is done: "Tutorial_" + name + "_Complete".
    void Send_Tutorial_Complete(const std::string& name, int step);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline AnalyticsManager* instance_ = nullptr;
};

}  // namespace garmora

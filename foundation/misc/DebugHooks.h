#pragma once
// Debug aids and crash-test hooks the debug panel offers.
#include "engine/core/Component.h"

namespace eng::ui {
class InputField;
}

namespace garmora {

// Reads the input field as a decimal number in the device's number format and logs the result.
class DotCommaCompare : public eng::Component {
public:
    eng::ui::InputField* inputField = nullptr;
    void ReadDecimalInput();
};

class EnableDebugger : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Logs a sudden exit without a pause notification, and the quit and pause notifications.
class SimulateCrashExit : public eng::Component {
public:
    void SimulateCrashExitBehaviour();
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
};

// Crashes the process from a background thread, so the platform's crash reporting can be seen.
class BackgroundThreadCrash : public eng::Component {
public:
    void SimulateThreadCrash();
};

}  // namespace garmora

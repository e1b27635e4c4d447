/*
 * Provides independent debug components that read an amount from an input field, log lifecycle
 * notifications or end the process with an uncaught exception. They share no state and report
 * through the log.
 */
#include "foundation/misc/DebugHooks.h"

#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "store_operation/checkout/CheckoutNumbers.h"

namespace garmora {

void DotCommaCompare::ReadDecimalInput() {
    // A missing field and text that cannot be read both give an empty value and end in the same
    // warning.
    const std::optional<float> value = inputField ? ReadAmount(inputField->text()) : std::nullopt;
    if (value)
        GM_INFO("Decimal Input: ", PlainNumberText(*value));
    else
        GM_WARN("Invalid decimal input.");
}

void EnableDebugger::OnEnable() { GM_ERROR("I have been Enabled"); }
void EnableDebugger::OnDisable() { GM_ERROR("I have been Disabled"); }

void SimulateCrashExit::SimulateCrashExitBehaviour() {
    GM_WARN("Simulating a sudden exit without a pause notification.");
}
void SimulateCrashExit::OnApplicationQuit() { GM_ERROR("The quit notification arrived."); }
void SimulateCrashExit::OnApplicationPause(bool paused) {
    GM_ERROR("Application paused: ", paused ? "True" : "False");
}

void BackgroundThreadCrash::SimulateThreadCrash() {
    // The log is the main thread's: its line is written before the thread starts.
    GM_WARN("\u26a0\ufe0f Crashing from a background thread.");
    // Detaching is needed: destroying a std::thread that is still joinable would itself end the
    // process, from the calling thread.
    std::thread([] {
        throw std::runtime_error("Simulated background thread crash");  // uncaught: the process ends
    }).detach();
}

}  // namespace garmora

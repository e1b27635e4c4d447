#pragma once
// The debug canvas: frame time, time scale, the decimal check, the customers' debug flag and the
// crash hooks, each crash behind a confirmation. F12 in the window or --debug-panel shows it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Engine;
class GameObject;
namespace ui {
struct CanvasSpec;
class Button;
class Text;
class InputField;
}  // namespace ui
}  // namespace eng

namespace garmora {

class FPSDisplay;
class DotCommaCompare;
class SimulateCrashExit;
class BackgroundThreadCrash;

inline constexpr const char* kDebugPanelFile = "debug_panel";

class DebugPanel : public eng::Component {
public:
    static inline bool shownAtStart = false;  // the run's --debug-panel
    static DebugPanel* Instance() { return instance_; }

    eng::ui::Text* fpsText = nullptr;
    eng::ui::Text* timeScaleTxt = nullptr;
    eng::ui::Button* timeScaleStepBttn = nullptr;
    eng::ui::Button* timeScaleSingleBttn = nullptr;
    eng::ui::InputField* decimalInput = nullptr;
    eng::ui::Button* decimalCheckBttn = nullptr;
    eng::ui::Button* customersDebugBttn = nullptr;
    eng::ui::Button* crashExitBttn = nullptr;
    eng::ui::Button* threadCrashBttn = nullptr;
    eng::GameObject* confirm = nullptr;
    eng::ui::Button* yesBttn = nullptr;
    eng::ui::Button* noBttn = nullptr;

    FPSDisplay* fpsDisplay = nullptr;
    DotCommaCompare* dotComma = nullptr;
    SimulateCrashExit* crashExit = nullptr;
    BackgroundThreadCrash* threadCrash = nullptr;

    void Toggle();
    bool shown() const;
    // A crash hook's button: the confirmation first; Confirm(true) runs it, Confirm(false) drops it.
    void AskThenRun(std::function<void()> crash);
    void Confirm(bool yes);
    void ShowCustomersDebug();
    void OnDestroy() override;

private:
    friend void BuildDebugPanel(eng::Engine& e);
    std::function<void()> pending_;
    static inline DebugPanel* instance_ = nullptr;
};

void BuildDebugPanel(eng::Engine& e);
// F12: shows or hides the panel of the running scene, if it has one.
void ToggleDebugPanel();
std::vector<std::string> DebugPanelErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora

#pragma once
// The platform's toast: one short text shown for a while over the app, outside its own interface.
// Shown texts are recorded; the current one is what a player would see now.
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace eng {

class Toast : public Module {
public:
    struct Shown {
        std::string text;
        double at = 0;  // real seconds
    };

    // Shows the text on the current engine's toast for seconds of real time (a newer one
    // replaces it). Without an engine or a toast module nothing happens.
    static void Show(const std::string& text, float seconds = 2.f);

    // The text on screen now, or "" when none.
    std::string Current() const;
    const std::vector<Shown>& shown() const { return shown_; }
    void Record(const std::string& text, float seconds, double now);

private:
    std::vector<Shown> shown_;
    double until_ = 0;
    double now_ = 0;
    void EndFrame() override;
};

}  // namespace eng

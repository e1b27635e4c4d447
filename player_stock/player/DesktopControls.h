#pragma once
// The window's mouse and keyboard, as content gives them (assets/input/desktop.json):
//   { "mouseLook": { "pixelsPerQuarterTurn": 640, "atSensitivity": 9 },
//     "keys": [ { "key": "E", "buttons": ["GameplayCanvas/InteractionButtons/actionBttn"] }, ... ] }
// mouseLook: with the pointer held, this many pixels of mouse motion turn the view 90 degrees at
// the look sensitivity atSensitivity, whatever the window's size; another sensitivity scales it.
// keys: each key presses the first of its buttons (interface name paths) that shows and can be
// pressed now, for as long as the key is held. Key names: A..Z, 0..9, ".", ",", "Tab", "Enter",
// "Backspace", "Space", "WheelUp", "WheelDown" (the wheel while the pointer is held). W, A, S, D
// walk, Escape pauses and F3 shows the frame rate, so they take no buttons; each key appears once.
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

struct DesktopKeyBinding {
    std::string key;
    std::vector<std::string> buttons;
};

struct DesktopControls {
    float pixelsPerQuarterTurn = 640.f;
    float atSensitivity = 9.f;
    std::vector<DesktopKeyBinding> keys;

    const DesktopKeyBinding* Find(const std::string& key) const;
    // The key shown on a button: the first key (not the wheel) that names it; empty when none.
    std::string KeyOf(const std::string& button) const;
};

struct DesktopControlsLoad {
    DesktopControls controls;  // the defaults, with no keys, where the file is at fault
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kDesktopControlsFile = "input/desktop.json";

bool IsDesktopKeyName(const std::string& key);
DesktopControlsLoad ParseDesktopControls(const std::string& text, const std::string& fileName);
DesktopControlsLoad LoadDesktopControls(const std::filesystem::path& assetsDir);

}  // namespace garmora

#pragma once
// The device the game runs on, as the game asks about it (memory, screen), and the display and
// power settings it applies (target frame rate, vertical sync, sleep). Headless, the facts are
// the values set here (the run's options); the desktop window reads its display's and applies
// the settings to its loop.
#include <string>

#include "engine/core/Module.h"

namespace eng {

class Device : public Module {
public:
    // Facts. 0 memory means the system did not report it.
    int systemMemoryMB = 0;
    float screenDpi = 0;     // 0: not reported
    int refreshRate = 60;    // of the screen's current resolution
    bool tablet = false;
    bool internetReachable = true;  // by any network

    // Settings the game applies.
    int targetFrameRate = -1;  // -1: the platform's default
    int vSyncCount = 1;
    bool neverSleep = false;  // the screen saver stays off

    // The current engine's device, or null.
    static Device* Current();
    // The machine's memory in MB (0 when it cannot be read).
    static int MachineMemoryMB();
};

}  // namespace eng

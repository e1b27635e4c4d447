/*
 * Looks up the current engine's device module and works out the machine's physical memory from its
 * page count.
 */
#include "engine/platform/Device.h"

#include <unistd.h>

#include "engine/core/Engine.h"

namespace eng {

Device* Device::Current() { return Engine::HasCurrent() ? Engine::Current().GetModule<Device>() : nullptr; }

int Device::MachineMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying: 4194304 pages of 4096 bytes give 16384.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace eng

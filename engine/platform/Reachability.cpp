/*
 * Scans a routing table line by line for a usable default route, skipping lines with fewer than
 * eight fields.
 */
#include "engine/platform/Reachability.h"

#include <fstream>
#include <sstream>
#include <string>

namespace eng {

bool HasDefaultRoute(const std::filesystem::path& routeTable) {
    std::ifstream in(routeTable);
    std::string line;
    if (!in || !std::getline(in, line)) return false;  // the header line
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCnt, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCnt >> use >> metric >> mask)) continue;
        // Flags are hexadecimal text: "0003" has the up bit 0x1 set, "0002" does not.
        const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        constexpr unsigned long kUp = 0x1;
        if (destination == "00000000" && mask == "00000000" && (f & kUp) && iface != "lo") return true;
    }
    return false;
}

}  // namespace eng

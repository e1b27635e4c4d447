#pragma once
// The desktop's internet reachability: whether the kernel's routing table has a default route.
// A read of a small procfs file: it never waits on the network.
#include <filesystem>

namespace eng {

// True when the table (the format of /proc/net/route) has an up route to 0.0.0.0/0; false when
// it has none or cannot be read.
bool HasDefaultRoute(const std::filesystem::path& routeTable = "/proc/net/route");

}  // namespace eng

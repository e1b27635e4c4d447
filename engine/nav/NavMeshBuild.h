#pragma once
// Turning a navigation mesh's sources into Detour mesh data. Touches no engine state and writes
// no log, so it runs on any thread; several builds may run at once.
#include <atomic>
#include <cstdint>

#include "engine/nav/NavMesh.h"

namespace eng {

enum class NavBuildOutcome { Built, BadSettings, NoFloor, TooLarge, NothingWalkable, Cancelled };

// Builds the mesh data of the sources. Built: *data (allocated with dtAlloc) and *size hold it,
// for the caller to hand to Detour or free with dtFree. A cancel flag that turns true gives the
// build up between its stages.
NavBuildOutcome BuildNavMeshData(const NavMeshSources& sources, const std::atomic<bool>* cancel, unsigned char** data,
                                 int* size);

// A hash of everything the mesh is built from (the build's own version included).
std::uint64_t HashNavMeshSources(const NavMeshSources& sources);

// A 32-bit checksum of bytes.
std::uint32_t NavChecksum(const unsigned char* data, std::size_t n);

}  // namespace eng

#pragma once
// Whether this run's saves reached the disk. Every failed save (a preference commit, a data-folder
// write, a data folder that cannot be created) is reported here. The first report of a run is
// printed to stderr whatever the log switch says, so a player never loses progress silently; the
// headless runner exits 1 and the window shows it once. Safe to call from any thread.
#include <optional>
#include <string>

namespace eng::SaveHealth {

void Report(const std::string& what);
bool Failed();
// The first failure of the run, if any.
std::optional<std::string> FirstFailure();
// Back to a run with no failure (each engine starts one).
void Reset();

}  // namespace eng::SaveHealth

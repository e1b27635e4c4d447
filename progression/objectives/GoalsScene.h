#pragma once
// Builds the progression goals: the level lists from progression/level_up.json (the same lists
// as the level-up panel's unlock rows) and the texts from progression/objectives.json.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace garmora {

class ProgressionObjectiveController;
class ReferenceManager;

// progression/objectives.json's faults.
std::vector<std::string> ObjectiveTextsErrors(const std::filesystem::path& assetsDir);
// The controller (refs.progressionObjController).
ProgressionObjectiveController* BuildProgressionObjectives(eng::Engine& e, ReferenceManager& refs);
// The snapshot's "objectives": queue (head first, {number, type}), current {number, type}, text.
nlohmann::json ObjectivesSnapshot(eng::Engine& e);

}  // namespace garmora

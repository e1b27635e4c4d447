/*
 * Creates the progression goal controller, feeds it the level lists and the goal texts, and
 * reports its state as JSON. The controller is registered in the reference manager before either
 * table is loaded, so it exists even when both fail; ObjectivesSnapshot later finds it through
 * that same reference.
 */
#include "progression/objectives/GoalsScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "progression/level/LevelUpTable.h"
#include "progression/objectives/ObjectiveTexts.h"
#include "progression/objectives/ProgressionObjectiveController.h"

namespace garmora {
namespace {

// A list of pairs that each start with a string becomes a JSON object, so number 3 gives "number":
// 3 beside the type's name.
nlohmann::json Goal(const ProgressionObjectiveKVP& goal) {
    return {{"number", goal.first}, {"type", ProgressionObjectiveTypeName(goal.second)}};
}

}  // namespace

std::vector<std::string> ObjectiveTextsErrors(const std::filesystem::path& assetsDir) {
    return LoadObjectiveTexts(assetsDir).errors;
}

ProgressionObjectiveController* BuildProgressionObjectives(eng::Engine& e, ReferenceManager& refs) {
    auto* goals = e.CreateObject("ProgressionObjectiveController")->AddComponent<ProgressionObjectiveController>();
    refs.progressionObjController = goals;
    const LevelUpTableLoad levels = LoadLevelUpTable();  // its faults are reported by the level-up panel
    // Each table is applied on its own: faulty level lists do not keep the texts out.
    if (levels.ok()) goals->ApplyLevelLists(levels.table);
    const ObjectiveTextsLoad texts = LoadObjectiveTexts();
    for (const std::string& error : texts.errors) GM_ERROR(error);
    if (texts.ok()) goals->ApplyTexts(texts.texts);
    return goals;
}

nlohmann::json ObjectivesSnapshot(eng::Engine&) {
    ReferenceManager* refs = ReferenceManager::Instance();
    const ProgressionObjectiveController* g = refs ? refs->progressionObjController : nullptr;
    // A JSON null, not an empty object, stands for no controller.
    if (!g) return nlohmann::json();
    nlohmann::json queue = nlohmann::json::array();
    for (const ProgressionObjectiveKVP& goal : g->objectiveTypesAndNumbersKVPs) queue.push_back(Goal(goal));
    return {{"queue", queue}, {"current", Goal(g->currentObjectiveTypeAndNumberKVP)},
            {"text", g->currentProgressionObjectiveText}};
}

}  // namespace garmora

/*
 * Adds two sections to the engine's state snapshot, one for the sun cycle and one for the
 * pedestrians. AddStreetSnapshotSections registers the functions, and each looks up its manager
 * through ReferenceManager when it runs, giving null if there is none. They only read, so taking a
 * snapshot leaves the street as it was.
 */
#include "scene/StreetSnapshot.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/script/Snapshot.h"
#include "foundation/startup/ReferenceManager.h"
#include "store_operation/day/DayNightSunCycle.h"
#include "store_operation/pedestrians/PedestriansPoolManager.h"

namespace garmora {
namespace {

using nlohmann::json;

// To the ten-thousandth: what the eye can tell apart, and stable as text.
double Rounded(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

json SunSection(eng::Engine&) {
    ReferenceManager* refs = ReferenceManager::Instance();
    const DayNightSunCycle* sun = refs ? refs->DayNightSunCycle : nullptr;
    if (!sun) return nullptr;
    // Only x, y and z are written; the fourth component is left out.
    const eng::Vec4 c = sun->sunColor();
    return {{"blend", Rounded(sun->blendFactor)},
            {"yaw", Rounded(sun->newYRotation)},
            {"color", json::array({Rounded(c.x), Rounded(c.y), Rounded(c.z)})},
            {"shadowStrength", Rounded(sun->shadowStrength())},
            {"floorLayer", sun->floorLayer()},
            {"following", sun->triggerCycle},
            {"nightApplied", sun->once}};
}

json PedestriansSection(eng::Engine&) {
    ReferenceManager* refs = ReferenceManager::Instance();
    const PedestriansPoolManager* pool = refs ? refs->PedestriansPoolManager : nullptr;
    if (!pool) return nullptr;
    json walking = json::array();
    // Lists active objects by name in pool order. The counted field is the pool's own tally, so
    // the two can be compared, while pooled is the full list size, inactive entries included.
    for (const auto& p : pool->pedestriansPool)
        if (const eng::GameObject* go = p.Get(); go && go->activeSelf()) walking.push_back(go->name());
    return {{"pooled", pool->pedestriansPool.size()},
            {"counted", pool->activePedestrians},
            {"walking", walking},
            {"next", pool->nextActivationIndex},
            {"walksDone", pool->walksDone}};
}

}  // namespace

void AddStreetSnapshotSections(eng::Engine& engine) {
    auto* snapshot = engine.GetModule<eng::StateSnapshot>();
    // Without a snapshot module, nothing is registered.
    if (!snapshot) return;
    snapshot->AddSection("sun", SunSection);
    snapshot->AddSection("pedestrians", PedestriansSection);
}

}  // namespace garmora

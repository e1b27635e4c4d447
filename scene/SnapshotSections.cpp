#include "scene/SnapshotSections.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/script/Snapshot.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/delivery/DeliveredBox.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {
namespace {

// Positions rounded to the centimetre, so snapshots of the same play compare as text.
nlohmann::json Point(const eng::Vec3& p) {
    auto cm = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return nlohmann::json::array({cm(p.x), cm(p.y), cm(p.z)});
}

nlohmann::json PlayerSection(eng::Engine&) {
    nlohmann::json out;
    ReferenceManager* refs = ReferenceManager::Instance();
    PlayerController* player = refs ? refs->PlayerController : nullptr;
    out["position"] = player ? Point(player->transform()->position()) : nlohmann::json();
    out["cash"] = eng::ToCents(PrefsManager::playerCash()) / 100.0;
    out["energy"] = PrefsManager::energy();
    out["carryingBox"] = player && player->isCarryingBox;
    return out;
}

nlohmann::json DeliveriesSection(eng::Engine& e) {
    nlohmann::json out;
    ReferenceManager* refs = ReferenceManager::Instance();
    DeliveryController* dc = refs ? refs->DeliveryController : nullptr;
    out["queued"] = dc ? dc->queuedOrderedBoughtables.size() : 0;
    nlohmann::json boxes = nlohmann::json::array();
    for (DeliveredBox* box : e.FindObjectsOfType<DeliveredBox>())
        boxes.push_back({{"contents", box->ContentName()}, {"items", box->itemCount},
                         {"position", Point(box->transform()->position())}});
    out["boxes"] = boxes;
    return out;
}

}  // namespace

void AddGameSnapshotSections(eng::Engine& engine) {
    auto* snapshot = engine.GetModule<eng::StateSnapshot>();
    if (!snapshot) return;
    snapshot->AddSection("player", PlayerSection);
    snapshot->AddSection("deliveries", DeliveriesSection);
}

}  // namespace garmora

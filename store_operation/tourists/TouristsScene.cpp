/*
 * Creates the tourists manager with its two group objects, hands it to the sale's manager, then
 * fills the groups with figures built from the tourist templates. Standing figures take their pose
 * from spots in the store, while seated ones take fixed offsets inside the bus. The groups exist
 * even when there are no templates or no store; they are then just empty. The pedestrians pool
 * must already hold its character table, since the templates come from there.
 */
#include "store_operation/tourists/TouristsScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/events/BlackFridayManager.h"
#include "store_operation/characters/CharacterFactory.h"
#include "store_operation/pedestrians/PedestriansPoolManager.h"
#include "store_operation/tourists/TouristsManager.h"

namespace garmora {

namespace {

// Seats in the bus, in its own space (it faces +Z): two rows by the windows.
constexpr eng::Vec3 kSeats[] = {{-0.7f, 0.55f, 2.5f}, {0.7f, 0.55f, 1.0f}, {-0.7f, 0.55f, -0.5f}, {0.7f, 0.55f, -2.0f}};

// A tourist stands still where it is put: no walker's agent or collider.
void StandStill(eng::GameObject* figure) {
    if (auto* agent = figure->GetComponent<eng::NavMeshAgent>()) agent->setEnabled(false);
    if (auto* collider = figure->GetComponent<eng::CapsuleCollider>()) collider->setEnabled(false);
}

}  // namespace

void BuildTourists(eng::Engine& e, ReferenceManager& refs, BlackFridayManager& manager, const StoreLayout* store) {
    auto* tourists = e.CreateObject("TouristsManager")->AddComponent<TouristsManager>();
    manager.touristsManager = tourists;
    tourists->outOfBusTourists = e.CreateObject("OutOfBusTourists");
    eng::Transform* bus = manager.touristBusGO ? manager.touristBusGO->transform() : nullptr;
    // Parented to the bus so that the seated figures travel with it.
    tourists->inBusTourists = e.CreateObject("InBusTourists", bus);
    const CharacterTable* table = refs.PedestriansPoolManager ? refs.PedestriansPoolManager->pedestriansCatalog.table : nullptr;
    const auto templates = table ? table->OfKind(CharacterKind::Tourist) : std::vector<const CharacterTemplate*>{};
    if (templates.empty()) {
        GM_WARN("tourists: no tourist templates in the characters table");
    } else if (store) {
        std::size_t next = 0;
        auto build = [&](const std::string& name, eng::Transform* parent) {
            // next is shared by both loops, so the seats carry on where the spots stopped: with 3
            // templates and 2 spots, the spots take templates 0 and 1 and the seats take 2, 0, 1,
            // 2.
            const CharacterTemplate& tpl = *templates[next++ % templates.size()];
            eng::GameObject* figure = BuildCharacter(e, *table, tpl, eng::Vec3{0.f}, 0.f, name, true);
            if (!figure) return static_cast<eng::GameObject*>(nullptr);
            StandStill(figure);
            figure->transform()->SetParent(parent, false);
            return figure;
        };
        int n = 0;
        for (eng::Transform* spot : store->touristSpots) {
            eng::GameObject* figure = build("Tourist" + std::to_string(++n), tourists->outOfBusTourists->transform());
            if (!figure) continue;
            // Spots are placed in world space, as the standing group stays put; seats below use
            // local positions because they are measured from the bus.
            figure->transform()->setPosition(spot->position());
            figure->transform()->setRotation(spot->rotation());
        }
        n = 0;
        for (const eng::Vec3& seat : kSeats) {
            eng::GameObject* figure = build("SeatedTourist" + std::to_string(++n), tourists->inBusTourists->transform());
            if (figure) figure->transform()->setLocalPosition(seat);
        }
    }
    // Runs on every path, so an empty group is hidden as well.
    tourists->SetAllTouristsOff();
}

}  // namespace garmora

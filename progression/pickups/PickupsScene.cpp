/*
 * Builds the two free pickups out of coloured boxes on anchors that the store layout provides.
 * BuildPickups creates the manager and an empty group, MakePickup turns an anchor into a pickup
 * below that group, and switching the group therefore shows or hides both at once. The manager is
 * registered in the ReferenceManager, which is where PickupsState finds it again.
 */
#include "progression/pickups/PickupsScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Highlight.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/pickups/EconomyRewardsManager.h"
#include "progression/pickups/RewardedCashInteractable.h"
#include "progression/pickups/RewardedEnergyInteractable.h"

namespace garmora {

namespace {

constexpr float kStandHeight = 0.8f;
const eng::Vec4 kStandLook{0.24f, 0.27f, 0.33f, 1.f};
const eng::Vec4 kNoteLook{0.35f, 0.66f, 0.36f, 1.f};
const eng::Vec4 kBandLook{0.93f, 0.86f, 0.55f, 1.f};
const eng::Vec4 kBoltLook{1.f, 0.82f, 0.1f, 1.f};

// One box-shaped part of a model, on the interactable layer so the ray finds its pickup.
void Part(eng::Engine& e, eng::Transform* parent, const char* name, const eng::Vec3& at, const eng::Vec3& size,
          float yaw, float roll, const eng::Vec4& color) {
    // Parts hang from the anchor and not from one another, so the scale that gives one part its
    // size does not distort the next.
    eng::GameObject* go = e.CreateObject(name, parent);
    go->setLayer(GameLayers::kInteractable);
    go->transform()->setLocalPosition(at);
    go->transform()->setLocalEulerAngles({0.f, yaw, roll});
    go->transform()->setLocalScale(size);
    go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
}

// The pickup on the layout's anchor: a stand, the model on it, one collider round both and the
// outline shown while it is targeted.
template <class Pickup>
void MakePickup(eng::Engine& e, eng::Transform* anchor, eng::Transform* group, bool cash) {
    // The anchor's own object becomes the pickup, so it stands where the layout put it. Pickup has
    // to be a component with a highlightState member.
    eng::GameObject* go = anchor->gameObject();
    anchor->SetParent(group, true);
    go->setLayer(GameLayers::kInteractable);
    Part(e, anchor, "Stand", {0.f, kStandHeight / 2.f, 0.f}, {0.5f, kStandHeight, 0.5f}, 0.f, 0.f, kStandLook);
    if (cash) {
        // A stack of notes with a paper band round it.
        for (int i = 0; i < 5; ++i) {
            // Notes are 0.03 thick and 0.035 apart, which leaves a thin gap; their centres run
            // from 0.82 to 0.96.
            const float y = kStandHeight + 0.02f + 0.035f * static_cast<float>(i);
            // Gives a fixed, uneven turn per note, -5, 2, -2, 5 and 1 degrees, so the stack looks
            // loose but is the same in every run.
            Part(e, anchor, "Note", {0.f, y, 0.f}, {0.36f, 0.03f, 0.18f}, static_cast<float>((i * 7) % 11) - 5.f, 0.f,
                 kNoteLook);
        }
        // Slightly taller and deeper than the stack, 0.19 against 0.17 and 0.18, so the band shows
        // outside the notes.
        Part(e, anchor, "Band", {0.f, kStandHeight + 0.09f, 0.f}, {0.06f, 0.19f, 0.19f}, 0.f, 0.f, kBandLook);
    } else {
        // A bolt: three slanted strokes zigzagging down.
        Part(e, anchor, "BoltTop", {0.05f, kStandHeight + 0.42f, 0.f}, {0.08f, 0.26f, 0.06f}, 0.f, -25.f, kBoltLook);
        Part(e, anchor, "BoltMiddle", {0.f, kStandHeight + 0.29f, 0.f}, {0.22f, 0.07f, 0.06f}, 0.f, 15.f, kBoltLook);
        Part(e, anchor, "BoltBottom", {-0.05f, kStandHeight + 0.14f, 0.f}, {0.08f, 0.26f, 0.06f}, 0.f, -25.f, kBoltLook);
    }
    auto* collider = go->AddComponent<eng::BoxCollider>();
    // Reaches from the anchor's base to 1.4, which covers the stand and the model on it; the
    // centre at half the height keeps the bottom at 0.
    collider->setSize({0.5f, kStandHeight + 0.6f, 0.5f});
    collider->setCenter({0.f, (kStandHeight + 0.6f) / 2.f, 0.f});
    auto* pickup = go->AddComponent<Pickup>();
    auto* outline = go->AddComponent<eng::Highlight>();
    // Off from the start, since nothing is targeted yet; HighlightState gets the outline to work
    // with.
    outline->SetOn(false);
    pickup->highlightState = go->AddComponent<HighlightState>();
    pickup->highlightState->highlightEffect = outline;
}

}  // namespace

void BuildPickups(eng::Engine& e, ReferenceManager& refs) {
    auto* manager = e.CreateObject("EconomyRewardsManager")->AddComponent<EconomyRewardsManager>();
    refs.economyRewardsManager = manager;
    eng::GameObject* group = e.CreateObject("EconomyRewards");
    manager->EconomyRewards = group;
    StoreLayout* store = StoreLayout::Find();
    // Both anchors are required: if one is missing neither pickup is built, while the manager and
    // its empty group still exist.
    if (!store || !store->cashPickup || !store->energyPickup) {
        GM_WARN("store layout: no cashPickup or energyPickup; the free pickups stand nowhere");
    } else {
        MakePickup<RewardedCashInteractable>(e, store->cashPickup, group->transform(), true);
        MakePickup<RewardedEnergyInteractable>(e, store->energyPickup, group->transform(), false);
    }
    // Starts hidden; the manager's Start decides whether the group appears.
    group->SetActive(false);
}

nlohmann::json PickupsState() {
    ReferenceManager* refs = ReferenceManager::Instance();
    const EconomyRewardsManager* m = refs ? refs->economyRewardsManager : nullptr;
    // Without a manager the section is JSON null, which differs from a hidden group reported as
    // "shown": false.
    if (!m) return nullptr;
    return {{"shown", m->Shown()}};
}

}  // namespace garmora

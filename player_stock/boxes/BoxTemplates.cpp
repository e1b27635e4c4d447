/*
 * Makes one prefab per box kind, each building a complete box in code. BuildBox adds the physics
 * body and the kind's component, then the visible shell with labels, the item slots, the placement
 * ghost and finally the interactable. The box component is the hub: other parts are stored on it
 * as they are made, and it is linked both ways with its interactable at the end. Sizes and
 * positions come from the layout table, with the box's origin at its centre.
 */
#include "player_stock/boxes/BoxTemplates.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Highlight.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/FurnitureBoxInteractable.h"
#include "player_stock/boxes/PlacementBoxComponents.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/store/GameLayers.h"

namespace garmora {

namespace {

struct KindLook {
    const char* name;
    eng::Vec4 color;
};
// Indexed by the value of BoxKind, so the rows must stay in the order of that enum and a new kind
// needs its row at the matching place.
const KindLook kKinds[] = {
    {"ClothesBox", {0.76f, 0.60f, 0.42f, 1.f}}, {"ShoesBox", {0.55f, 0.42f, 0.32f, 1.f}},
    {"PursesBox", {0.80f, 0.55f, 0.62f, 1.f}},  {"GlassesBox", {0.50f, 0.70f, 0.68f, 1.f}},
    {"CapsBox", {0.45f, 0.58f, 0.75f, 1.f}},    {"BeltsBox", {0.62f, 0.50f, 0.40f, 1.f}},
    {"FurnitureAndDecorBox", {0.70f, 0.66f, 0.58f, 1.f}},
};

// Null for the furniture kind is a normal answer: BuildBox takes it as the sign to add a
// FurnitureAndDecorBox instead.
WearableBox* AddKind(eng::GameObject& go, BoxKind kind) {
    switch (kind) {
        case BoxKind::Clothes: return go.AddComponent<ClothesBox>();
        case BoxKind::Shoes: return go.AddComponent<ShoesBox>();
        case BoxKind::Purses: return go.AddComponent<PursesBox>();
        case BoxKind::Glasses: return go.AddComponent<GlassesBox>();
        case BoxKind::Caps: return go.AddComponent<CapsBox>();
        case BoxKind::Belts: return go.AddComponent<BeltsBox>();
        case BoxKind::FurnitureAndDecor: return nullptr;
    }
    return nullptr;
}

// The size is applied as the object's scale, so anything parented under the result would be
// stretched with it. Parts that need children therefore hang from an unscaled object.
eng::GameObject* Mesh(eng::GameObject& parent, const char* name, const eng::Vec3& pos, const eng::Vec3& size,
                      const eng::Vec4& color) {
    eng::GameObject* go = parent.engine().CreateObject(name, parent.transform());
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalScale(size);
    go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
    return go;
}

// A darker shade of a colour, as opaque as it was (scaling the whole colour would scale its
// alpha too and draw the part see-through).
const eng::Vec4 kGhostColor{1.f, 1.f, 1.f, 0.45f};

eng::Vec4 Shaded(const eng::Vec4& color, float f) { return {color.x * f, color.y * f, color.z * f, color.w}; }

// A lid turning about its hinge on one long top edge; side -1 is the left lid, +1 the right.
eng::GameObject* Lid(eng::GameObject& root, const char* name, const eng::Vec3& size, float side,
                     const eng::Vec4& color) {
    eng::GameObject* hinge = root.engine().CreateObject(name, root.transform());
    // For a box 0.6 wide the right hinge is at x = 0.3. Its panel is 0.3 wide and centred 0.15
    // back from the hinge, so it covers 0 to 0.3 and meets the left lid in the middle. Turning the
    // hinge swings the panel about the box's edge; the 0.005 lift is half the lid's thickness, so
    // it rests on the rim.
    hinge->transform()->setLocalPosition({side * size.x * 0.5f, size.y * 0.5f, 0.f});
    return Mesh(*hinge, "LidPanel", {-side * size.x * 0.25f, 0.005f, 0.f}, {size.x * 0.5f, 0.01f, size.z}, Shaded(color, 0.95f));
}

// The placement ghost: a translucent box over the real one, and its bounds a few millimetres
// inside it; switched off until the box is placed.
void BuildGhost(eng::GameObject& go, Box& box, const BoxLayoutTable& table) {
    const eng::Vec3 size = table.boxSize;
    const BoxPlacementSettings& placement = table.placement;
    eng::GameObject* ghost = go.engine().CreateObject("PlacementBox", go.transform());
    ghost->setLayer(GameConstants::coProductLayerIndex);  // drawn by the world camera, not the carry camera
    eng::GameObject* look = Mesh(*ghost, "PlacementBoxLook", eng::Vec3{0.f}, size * 1.01f, kGhostColor);
    look->setLayer(GameConstants::coProductLayerIndex);
    auto* lookRenderer = look->GetComponent<eng::MeshRenderer>();
    lookRenderer->material().unlit = true;
    // The manager takes its test size from this smaller box. With an inset of 0.005 a side of 0.4
    // becomes 0.39, so the ghost can stand close against a neighbour without counting as
    // overlapping.
    eng::GameObject* bounds =
        Mesh(*ghost, "PlacementBoxBounds", eng::Vec3{0.f}, size - eng::Vec3{2.f * placement.ghostInset}, eng::Vec4{0.f});
    // Not drawn: the renderer is kept for its world bounds and its position, which the placement
    // manager reads.
    bounds->GetComponent<eng::MeshRenderer>()->setEnabled(false);
    // A picture of the contents on each long side, just outside the translucent look.
    std::vector<eng::MeshRenderer*> quads;
    for (int s = 0; s < 2; ++s) {
        eng::GameObject* quad = ghost->engine().CreateObject(s == 0 ? "PictureFront" : "PictureBack", ghost->transform());
        quad->setLayer(GameConstants::coProductLayerIndex);
        // The translucent look is 1.01 times the box, so its face lies at 0.505 of the depth. With
        // a depth of 0.4 that is 0.202, and the picture sits at 0.204, just in front of it.
        quad->transform()->setLocalPosition({0.f, 0.f, (s == 0 ? 1.f : -1.f) * (size.z * 0.505f + 0.002f)});
        quad->transform()->setLocalEulerAngles({0.f, s == 0 ? 0.f : 180.f, 0.f});
        quad->transform()->setLocalScale({size.y * 0.8f, size.y * 0.8f, 1.f});
        auto* renderer = quad->AddComponent<eng::MeshRenderer>(eng::Mesh::Quad(), eng::Vec4{1.f, 1.f, 1.f, 0.85f});
        renderer->material().unlit = true;
        quads.push_back(renderer);
    }
    ghost->SetActive(false);
    box.placementBox = ghost;

    auto* parts = go.AddComponent<PlacementBoxComponents>();
    parts->placementBoxBounds = bounds->GetComponent<eng::MeshRenderer>();
    // The tint goes to the renderers in this list. The pictures are kept apart in quads, so they
    // keep their own colours while the ghost turns green or red.
    parts->boxMeshrenderers = {lookRenderer};
    parts->quads = quads;
    parts->placementBoxYPos = placement.placementBoxYPos;
    parts->groundOffset = placement.groundOffset;
    // The full height, not the inset one: the manager adds half of it to the surface height to
    // find the box's centre.
    parts->boxHeight = size.y;
    parts->box = &box;
}

void BuildBox(eng::GameObject& go, BoxKind kind, const BoxLayoutTable& table) {
    const eng::Vec3 size = table.boxSize;
    const KindLook& look = kKinds[static_cast<int>(kind)];
    go.setLayer(GameLayers::kInteractable);
    auto* collider = go.AddComponent<eng::BoxCollider>();
    collider->setSize(size);
    auto* body = go.AddComponent<eng::Rigidbody>();
    body->setMass(2.f);

    Box* box = nullptr;
    WearableBox* wearable = AddKind(go, kind);
    FurnitureAndDecorBox* furniture = nullptr;
    if (wearable) {
        box = wearable;
        wearable->isProductsBox = true;
        // The box points to itself by its own kind, so code holding a plain Box can reach the
        // product or furniture data without a cast.
        wearable->wearableBox = wearable;
    } else {
        furniture = go.AddComponent<FurnitureAndDecorBox>();
        box = furniture;
        furniture->isFurnitureBox = true;
        furniture->furnitureAndDecorBox = furniture;
    }
    // The same number as the kind's position in the list MakeBoxTemplates returns.
    box->myIndexInBoxManager = static_cast<int>(kind);
    // The visible box hangs under one object so that placement can switch it off as a whole while
    // the ghost is shown.
    eng::GameObject& real = *go.engine().CreateObject("RealBox", go.transform());
    box->realBox = &real;

    // The open-topped shell: floor and four walls, so open boxes show what they hold.
    const float t = 0.012f;
    // Each wall is moved in by half its thickness so its outer face matches the collider. With a
    // height of 0.4 the floor is centred at -0.2 + 0.006 = -0.194 and its underside is at -0.2.
    box->boxMeshObjects = {
        Mesh(real, "BoxFloor", {0.f, -size.y * 0.5f + t * 0.5f, 0.f}, {size.x, t, size.z}, look.color),
        Mesh(real, "BoxFront", {0.f, 0.f, size.z * 0.5f - t * 0.5f}, {size.x, size.y, t}, look.color),
        Mesh(real, "BoxBack", {0.f, 0.f, -size.z * 0.5f + t * 0.5f}, {size.x, size.y, t}, look.color),
        Mesh(real, "BoxLeft", {-size.x * 0.5f + t * 0.5f, 0.f, 0.f}, {t, size.y, size.z}, Shaded(look.color, 0.92f)),
        Mesh(real, "BoxRight", {size.x * 0.5f - t * 0.5f, 0.f, 0.f}, {t, size.y, size.z}, Shaded(look.color, 0.92f)),
        Lid(real, "LidLeft", size, -1.f, look.color),
        Lid(real, "LidRight", size, 1.f, look.color),
    };
    for (eng::GameObject* m : box->boxMeshObjects) m->setLayer(GameConstants::coProductLayerIndex);

    // Printed labels on the two long sides.
    std::vector<BoxSpecs*> labels;
    for (int s = 0; s < 2; ++s) {
        eng::GameObject* label = go.engine().CreateObject(s == 0 ? "LabelFront" : "LabelBack", real.transform());
        // The 0.002 keeps the label just in front of the wall, so the two surfaces do not flicker
        // into each other.
        const float z = (s == 0 ? 1.f : -1.f) * (size.z * 0.5f + 0.002f);
        label->transform()->setLocalPosition({0.f, size.y * 0.05f, z});
        label->transform()->setLocalEulerAngles({0.f, s == 0 ? 180.f : 0.f, 0.f});
        auto* text = label->AddComponent<eng::TextMesh>();
        text->characterSize = 0.05f;
        auto* specs = label->AddComponent<BoxSpecs>();
        specs->productNameText = text;
        specs->isBreakText = wearable != nullptr;
        labels.push_back(specs);
        box->boxMeshObjects.push_back(label);
    }

    // The count label facing the player while the box is carried.
    eng::GameObject* count = go.engine().CreateObject("ItemCountCanvas", real.transform());
    // On the same side as the back label but 0.002 further out, so it is drawn in front of that
    // label where they overlap.
    count->transform()->setLocalPosition({0.f, size.y * 0.3f, -size.z * 0.5f - 0.004f});
    auto* countText = count->AddComponent<eng::TextMesh>(Box::CountLabel(0));
    countText->characterSize = 0.06f;
    countText->color = {1.f, 1.f, 1.f, 1.f};
    count->SetActive(false);
    box->itemCountText = countText;

    if (wearable) {
        wearable->boxSpecsList = labels;
        // Placed under the box itself and not under RealBox, so hiding RealBox for the ghost does
        // not switch off the slots.
        eng::GameObject* holder = go.engine().CreateObject("BoxPositions", go.transform());
        auto* positions = holder->AddComponent<BoxPositions>();
        for (const char* listName : BoxLayoutTable::ListNames()) {
            auto found = table.lists.find(listName);
            // A list missing from the table is skipped and stays empty. For the other names
            // ListNamed has to give a list, since the layouts are added to it below.
            if (found == table.lists.end()) continue;
            std::vector<BoxPositionsTs>* list = positions->ListNamed(listName);
            for (std::size_t l = 0; l < found->second.size(); ++l) {
                const BoxLayoutRecord& rec = found->second[l];
                eng::GameObject* layout =
                    go.engine().CreateObject(std::string(listName) + "_" + std::to_string(l), holder->transform());
                BoxPositionsTs ts;
                // Numbering starts again for each layout, and the transforms are stored in the
                // order of SlotPositions, so an index into boxTransforms is also the slot's
                // number.
                int i = 0;
                for (const eng::Vec3& p : rec.SlotPositions()) {
                    eng::GameObject* slot = go.engine().CreateObject("Slot_" + std::to_string(i++), layout->transform());
                    slot->transform()->setLocalPosition(p);
                    // The slot carries the item scale of its layout record, so layouts of the same
                    // list can hold items at different sizes.
                    slot->transform()->setLocalScale(rec.itemScale);
                    ts.boxTransforms.push_back(slot->transform());
                }
                list->push_back(std::move(ts));
            }
        }
        wearable->boxPositions = positions;
    } else {
        furniture->boxSpecsList = labels;
    }

    // Needs the finished box component, because it stores the ghost on it and points the placement
    // parts back to it.
    BuildGhost(go, *box, table);

    BoxInteractable* interactable = nullptr;
    // Furniture boxes get the interactable with the return settings; it is then kept as a plain
    // BoxInteractable, so the wiring below is the same for both.
    if (furniture) {
        auto* unpacking = go.AddComponent<FurnitureBoxInteractable>();
        unpacking->returnFrom = table.furnitureBox.returnFrom;
        unpacking->returnSeconds = table.furnitureBox.returnSeconds;
        interactable = unpacking;
    } else {
        interactable = go.AddComponent<BoxInteractable>();
    }
    // One half of a two-way link, closed by boxInteractable at the end. Placement goes from the
    // carried interactable to its box and later back again, so both halves must be set.
    interactable->box_ = box;
    interactable->rb = body;
    interactable->boxCollider = collider;
    // Switched on while the box lies still on its own (BoxInteractable::UpdateObstacle).
    interactable->obstacle = go.AddComponent<eng::NavMeshObstacle>();
    interactable->obstacle->size = table.boxSize;
    interactable->obstacle->setEnabled(false);
    interactable->itemCountCanvas = count;
    interactable->animation = go.AddComponent<eng::anim::ClipPlayer>();
    // The outline of the box and what it holds, while the crosshair is on it.
    auto* outline = go.AddComponent<eng::Highlight>();
    // Starts dark, and is handed to the HighlightState that belongs to the interactable.
    outline->SetOn(false);
    interactable->highlightState = go.AddComponent<HighlightState>();
    interactable->highlightState->highlightEffect = outline;
    box->boxInteractable = interactable;
}

}  // namespace

// The position in the result equals the kind's value. The loop counts from 0 to FurnitureAndDecor,
// so that kind has to stay the last one in the enum.
std::vector<eng::Prefab> MakeBoxTemplates(const BoxLayoutTable& table) {
    std::vector<eng::Prefab> out;
    for (int k = 0; k <= static_cast<int>(BoxKind::FurnitureAndDecor); ++k) {
        eng::Prefab p;
        p.name = kKinds[k].name;
        // Nothing is built yet: this runs when the prefab is used. The table is captured by value,
        // so it may go out of scope after this call, and later changes to it do not reach these
        // prefabs.
        p.build = [k, table](eng::GameObject& go) { BuildBox(go, static_cast<BoxKind>(k), table); };
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace garmora

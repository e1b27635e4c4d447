/*
 * Assembles a piece of furniture in code from a template and a table record: root, body, then one
 * pass per rack record, and last the placement parts sized from the body's mesh. The root and each
 * rack object stay inactive until their components are wired. The pass number ties everything
 * together: it is the rack's rackIndex, its place in the holder's lists and the suffix of its
 * objects' names.
 */
#include "player_stock/racks/FurniturePiece.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Highlight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/furniture/PlacementRackComponents.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/products/TagboardInteractable.h"
#include "player_stock/racks/RackInteractable.h"
#include "player_stock/racks/RackKinds.h"
#include "player_stock/racks/RackTable.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/store/GameLayers.h"
#include "store_operation/customers/BuyPosition.h"

namespace garmora {

namespace {

// Position and angles are relative to the parent. The layer is copied once, at creation, so a
// parent's layer has to be set before its children are made if they are to share it.
eng::GameObject* Child(eng::GameObject& parent, const std::string& name, const eng::Vec3& pos,
                       const eng::Vec3& euler = eng::Vec3{0.f}) {
    eng::GameObject* go = parent.engine().CreateObject(name, parent.transform());
    go->setLayer(parent.layer());
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalEulerAngles(euler);
    return go;
}

}  // namespace

// The parts are merged into one composite mesh, so a body needs a single renderer. Each part's
// Euler angles are converted to the rotation that MeshPart holds.
eng::Mesh FurnitureBodyMesh(const std::string& name, const std::vector<LookPart>& parts) {
    std::vector<eng::MeshPart> mesh;
    for (const LookPart& p : parts) {
        eng::MeshPart m;
        m.shape = p.shape;
        m.position = p.position;
        m.rotation = eng::Euler(p.rotation);
        m.scale = p.size;
        m.color = p.fixedColor;
        mesh.push_back(m);
    }
    return eng::Mesh::Composite(name, std::move(mesh));
}

// The outline starts switched off. Callers keep the returned state, as it is what the look-at code
// switches on and off.
HighlightState* AddOutline(eng::GameObject& go) {
    auto* outline = go.AddComponent<eng::Highlight>();
    outline->SetOn(false);
    auto* state = go.AddComponent<HighlightState>();
    state->highlightEffect = outline;
    return state;
}

namespace {

// The switch has no default label, so a compiler can warn when a new kind lacks a case. A value
// that matches no case still gets a rack, a ClothesRack.
Rack* AddRackKind(eng::GameObject& go, RackKind kind) {
    switch (kind) {
        case RackKind::ClothesRack: return go.AddComponent<ClothesRack>();
        case RackKind::BagsRack: return go.AddComponent<BagsRack>();
        case RackKind::BeltsRack: return go.AddComponent<BeltsRack>();
        case RackKind::ShoesRack: return go.AddComponent<ShoesRack>();
        case RackKind::HeadMannequinRack: return go.AddComponent<HeadMannequinRack>();
    }
    return go.AddComponent<ClothesRack>();
}


// The board hangs under the piece and not under the rack object, so switching the rack object off
// does not hide its tag.
TagboardInteractable* BuildTagBoard(eng::GameObject& piece, const RackRecord& rec, Rack& rack, int index) {
    eng::GameObject* board = Child(piece, "TagBoard_" + std::to_string(index), rec.tagPosition, rec.tagRotation);
    // Set before the plates and the text are made, since Child copies the layer to them.
    board->setLayer(GameLayers::kInteractable);
    auto* collider = board->AddComponent<eng::BoxCollider>();
    // Slightly larger than the plates, 0.26 by 0.14 against 0.24 by 0.12, which leaves a margin of
    // 0.01 on each side for aiming.
    collider->setSize({0.26f, 0.14f, 0.04f});
    collider->setIsTrigger(true);
    auto* tag = board->AddComponent<TagboardInteractable>();
    tag->rack = &rack;
    tag->boardCollider = collider;
    eng::GameObject* empty = Child(*board, "TagBoardEmpty", eng::Vec3{0.f});
    empty->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.92f, 0.92f, 0.9f, 1.f});
    empty->transform()->setLocalScale({0.24f, 0.12f, 0.02f});
    eng::GameObject* filled = Child(*board, "TagBoardWithProduct", eng::Vec3{0.f});
    eng::GameObject* plate = Child(*filled, "Plate", eng::Vec3{0.f});
    plate->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{1.f, 0.85f, 0.25f, 1.f});
    plate->transform()->setLocalScale({0.24f, 0.12f, 0.02f});
    // The plate is scaled to a depth of 0.02, so with a unit box its face lies at 0.01 and the
    // text at 0.012 sits just in front of it instead of flickering within it.
    eng::GameObject* price = Child(*filled, "PriceText", {0.f, 0.f, 0.012f}, {0.f, 180.f, 0.f});
    auto* text = price->AddComponent<eng::TextMesh>();
    text->characterSize = 0.06f;
    // A new rack holds nothing, so the board starts with its empty half showing until
    // UpdateTagboard finds an item.
    filled->SetActive(false);
    tag->tagBoardEmptyGO = empty;
    tag->tagBoardWithProductGO = filled;
    tag->productImage = plate;
    tag->productPriceText = text;
    // The outline sits on the filled half's plate, so there is nothing to light while the board is
    // empty.
    tag->highlightState = AddOutline(*plate);
    return tag;
}

}  // namespace

// The holder goes on the piece, while the mesh, collider and outline go on the body. The holder
// argument is output only: whatever it pointed to before is overwritten. The mesh is returned so
// that the caller can measure it.
eng::Mesh BuildFurnitureBody(eng::GameObject& piece, eng::GameObject& body, const std::string& name,
                             const std::vector<LookPart>& parts, const eng::Vec3& colliderCenter,
                             const eng::Vec3& colliderSize, RacksHolder*& holder) {
    body.setLayer(GameLayers::kFurniture);
    body.setTag("Furniture");
    eng::Mesh mesh = FurnitureBodyMesh(name, parts);
    body.AddComponent<eng::MeshRenderer>(mesh);
    auto* collider = body.AddComponent<eng::BoxCollider>();
    collider->setCenter(colliderCenter);
    collider->setSize(colliderSize);
    auto* furnitureMesh = body.AddComponent<FurnitureMesh>();
    furnitureMesh->myCollider = collider;
    holder = piece.AddComponent<RacksHolder>();
    holder->rackMesh = furnitureMesh;
    holder->highlightState = AddOutline(body);
    return mesh;
}

// The template is only read; its values are copied to a new component. With no transform in at,
// the piece stays where it was created, and with no manager it is built but listed nowhere.
Furniture* BuildFurniturePiece(eng::Engine& e, const Furniture& t, const FurnitureRacksRecord& rec, eng::Transform* at,
                               FurnitureManager* manager, float placementRackYPos) {
    eng::GameObject* go = e.CreateObject(t.contentId);
    // Kept inactive until the end, so nothing on the piece goes live half wired.
    go->SetActive(false);
    if (at) go->transform()->SetPositionAndRotation(at->position(), at->rotation());
    auto* piece = go->AddComponent<Furniture>();
    piece->contentId = t.contentId;
    piece->isProductsFurniture = t.isProductsFurniture;
    piece->isStorageFurniture = t.isStorageFurniture;
    piece->myIndexInFurnitureManager = t.myIndexInFurnitureManager;
    piece->myIndexInStorageFurnitureManager = t.myIndexInStorageFurnitureManager;
    piece->unitPrice = t.unitPrice;
    piece->furnitureRender = t.furnitureRender;
    piece->boughtable = t.boughtable;
    piece->furnitureName = t.furnitureName;
    piece->reqShopLevel = t.reqShopLevel;
    piece->furnitureStoringState = t.furnitureStoringState;
    piece->storableProductType = t.storableProductType;
    piece->furnitureDataKVP.second.furniturePrefabIndexInFurnitureManager = t.myIndexInFurnitureManager;
    // One saving entry per rack, so each rackIndex given out below is a valid index into this
    // list.
    piece->furnitureDataKVP.second.rackComponentsForSaving.resize(rec.racks.size());

    // The body.
    eng::GameObject* body = Child(*go, "Body", eng::Vec3{0.f});
    RacksHolder* holder = nullptr;
    const eng::Mesh bodyMesh = BuildFurnitureBody(*go, *body, t.contentId, rec.body, rec.bodyCenter, rec.bodySize, holder);
    piece->racksHolder = holder;

    for (std::size_t i = 0; i < rec.racks.size(); ++i) {
        const RackRecord& r = rec.racks[i];
        const int index = static_cast<int>(i);
        eng::GameObject* rackGo = Child(*go, std::string(RackKindName(r.kind)) + "_" + std::to_string(index), eng::Vec3{0.f});
        rackGo->SetActive(false);
        Rack* rack = AddRackKind(*rackGo, r.kind);
        // The place and pick events are shared by all racks. An enabled rack subscribes to them,
        // so one left on here would react to clicks meant for another.
        rack->setEnabled(false);  // listens only while targeted
        rack->rackIndex = index;
        rack->furniture = piece;
        rack->storableProductType = RackKindCategory(r.kind);
        rack->storedProductState = r.state;
        rack->capacity = r.capacity;
        // One slot per unit of capacity, in order: slot 0 takes the first item, and a rack of
        // capacity 6 gets slots 0 to 5. A count within the capacity therefore has a slot for each
        // item.
        for (int s = 0; s < r.capacity; ++s) {
            eng::GameObject* slot =
                Child(*rackGo, "Slot_" + std::to_string(s), r.SlotPosition(s), r.slotRotation);
            rack->itemsPositions.push_back(slot->transform());
            if (r.hangers) {
                // The hangers flag has an effect only on a ClothesRack; for other kinds the cast
                // gives null and no hanger is made.
                if (auto* clothes = dynamic_cast<ClothesRack*>(rack)) {
                    eng::GameObject* hanger = Child(*slot, "Hanger", eng::Vec3{0.f});
                    hanger->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.55f, 0.55f, 0.58f, 1.f});
                    hanger->transform()->setLocalScale({0.02f, 0.03f, 0.3f});
                    auto* swing = hanger->AddComponent<eng::anim::ClipPlayer>();
                    swing->clip = "HangerSwing";
                    clothes->hangersAnimationComponents.push_back(swing);
                }
            }
            // Each slot of a head rack becomes a head with two mounting points, because glasses
            // and caps sit at different places on it.
            if (auto* heads = dynamic_cast<HeadMannequinRack*>(rack)) {
                auto* head = slot->AddComponent<MannequinHead>();
                head->capPos = Child(*slot, "CapPos", r.capPos)->transform();
                head->glassesPos = Child(*slot, "GlassesPos", r.glassesPos)->transform();
                heads->mannequinHeads.push_back(head);
                rack->isHeadMannequinRack = true;
                rack->headMannequinRackComponent = heads;
            }
        }
        // What the crosshair targets.
        eng::GameObject* area = Child(*rackGo, "RackArea_" + std::to_string(index), r.areaCenter);
        area->setLayer(GameLayers::kInteractable);
        auto* areaCollider = area->AddComponent<eng::BoxCollider>();
        areaCollider->setSize(r.areaSize);
        // A trigger can be targeted without blocking movement; the body's collider is the solid
        // one.
        areaCollider->setIsTrigger(true);
        auto* interactable = area->AddComponent<RackInteractable>();
        interactable->racksHolder = holder;
        interactable->rackComponent = rack;
        // Rack and interactable point at each other, so both links must be set before the rack
        // object is activated.
        rack->rackInteractableComponent = interactable;
        // Where a customer stands.
        eng::GameObject* spot = Child(*go, "BuyPosition_" + std::to_string(index), r.buyPosition, r.buyRotation);
        auto* buy = spot->AddComponent<BuyPosition>();
        buy->productPlacementPos = r.productPlacementPos;
        rack->buyPosition = buy;
        rack->setPriceInteractable = BuildTagBoard(*go, r, *rack, index);
        rackGo->SetActive(true);
        // The two lists grow together, so the same index gives a rack's object in one and its
        // component in the other.
        holder->racks.push_back(rackGo);
        holder->racksComponents.push_back(rack);
    }
    // The bounds are in the mesh's own frame, so the placement parts do not depend on where the
    // piece stands. The centre is passed too, as a body need not be centred on its origin.
    const eng::Bounds extent = bodyMesh.LocalBounds();
    const PlacementParts parts = BuildPlacementParts(*go, extent.center(), extent.size(), placementRackYPos);
    piece->placementRackComponents = parts.components;
    piece->groundGrid = parts.groundGrid;
    holder->placementRackYPos = placementRackYPos;
    go->SetActive(true);
    // Listed last, so whoever walks the session list finds a finished piece.
    if (manager) manager->sessionFurnitureList.emplace_back(piece);
    return piece;
}

}  // namespace garmora

/*
 * Builds the storage room's objects: shutter and door with their texts and targets, the unlock
 * panel, the licence card, the first storage unit and the dustbins. BuildStorage leads; it loads
 * the table, makes the objects through small helpers and stores the pointers in the
 * StorageManager, which must already be in the registry. It also leaves the manager a factory,
 * through which BuildStorageUnit makes units from a Furniture template and a table record. The two
 * error functions check canvas specs against the same binding tables that the builders apply, so
 * both sides use the same paths.
 */
#include "player_stock/storage/StorageScene.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include <map>
#include <memory>
#include "engine/core/Assets.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/DustbinInteractable.h"
#include "player_stock/furniture/PlacementRackComponents.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/storage/StorageDoorInteractable.h"
#include "player_stock/storage/StorageManager.h"
#include "player_stock/storage/StorageRack.h"
#include "player_stock/storage/StorageRackInteractable.h"
#include "player_stock/storage/StorageRackItemPositions.h"
#include "player_stock/storage/StorageRoomTable.h"
#include "player_stock/storage/StoreWallInteractable.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"
#include "player_stock/store/StoreUIManager.h"
#include "player_stock/store/UnlockStorageRoomCard.h"

namespace garmora {

namespace ui = eng::ui;

namespace {

// A child takes its parent's layer once, at creation, so a parent's layer must be set before its
// children are placed. Position and angles are local, which makes them world values when parent is
// null.
eng::GameObject* Place(eng::Engine& e, const std::string& name, eng::Transform* parent, const eng::Vec3& pos,
                       const eng::Vec3& euler = eng::Vec3{0.f}) {
    eng::GameObject* go = e.CreateObject(name, parent);
    if (parent) go->setLayer(parent->gameObject()->layer());
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalEulerAngles(euler);
    return go;
}

eng::Transform* Point(eng::Engine& e, const std::string& name, eng::Transform* parent, const eng::Vec3& pos) {
    return Place(e, name, parent, pos)->transform();
}

// The pose's size becomes the object's scale, so a child put under it would be stretched along.
// That is why BuildStorage gathers such objects under separate roots.
eng::GameObject* Solid(eng::Engine& e, const std::string& name, const StoragePose& p, const eng::Vec4& color,
                       bool collider) {
    eng::GameObject* go = Place(e, name, nullptr, p.position, p.rotation);
    go->transform()->setLocalScale(p.size);
    go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
    if (collider) go->AddComponent<eng::BoxCollider>();
    return go;
}

// Sets the size and a light default colour but no string; the returned component lets the caller
// change the rest.
eng::TextMesh* Text3D(eng::Engine& e, const std::string& name, const StoragePose& p) {
    eng::GameObject* go = Place(e, name, nullptr, p.position, p.rotation);
    auto* text = go->AddComponent<eng::TextMesh>();
    text->characterSize = p.textSize;
    text->color = {0.95f, 0.95f, 0.95f, 1.f};
    return text;
}

// A targetable box (a trigger on the interactable layer) carrying interactable T.
template <class T>
T* Target(eng::Engine& e, const std::string& name, const StoragePose& box, bool active) {
    // Just the position and size of the box are used; a rotation in the pose has no effect on a
    // target.
    eng::GameObject* go = Place(e, name, nullptr, box.position);
    go->setLayer(GameLayers::kInteractable);
    auto* collider = go->AddComponent<eng::BoxCollider>();
    // The size goes on the collider and not on the transform, so the object itself stays unscaled.
    collider->setSize(box.size);
    collider->setIsTrigger(true);
    T* t = go->AddComponent<T>();
    t->highlightState = AddOutline(*go);
    // Set last, once the interactable and its outline are in place, so a target that starts
    // inactive is already complete when it is switched on.
    go->SetActive(active);
    return t;
}

using ui::Bind;

// The table is a static local, built on the first call and kept. Its path starts at the panel
// canvas's root, and applying it fills a button field of the manager itself.
const ui::BindingTable<StorageManager>& AckPanelBindings() {
    static const ui::BindingTable<StorageManager> table = {
        Bind("StorageManager.storageUnlockedAckCloseBttn", &StorageManager::storageUnlockedAckCloseBttn,
             "Panel/NextBttn"),
    };
    return table;
}

constexpr const char* kCard = "Panel/ServicesPanel/StorageLicenseCard";
const ui::BindingTable<UnlockStorageRoomCard>& CardBindings() {
    // The lambda runs once and puts kCard before each path, so a card that moves within the canvas
    // needs one constant changed. The buy button, for instance, becomes
    // Panel/ServicesPanel/StorageLicenseCard/BuyBttn.
    static const ui::BindingTable<UnlockStorageRoomCard> table = [] {
        const std::string c = kCard;
        using U = UnlockStorageRoomCard;
        return ui::BindingTable<U>{
            Bind("UnlockStorageRoomCard.buyServiceBttn", &U::buyServiceBttn, c + "/BuyBttn"),
            Bind("UnlockStorageRoomCard.lockedBttn", &U::lockedBttn, c + "/LockedBttn"),
            Bind("UnlockStorageRoomCard.purchasedBttn", &U::purchasedBttn, c + "/PurchasedBttn"),
            Bind("UnlockStorageRoomCard.highlighterGO", &U::highlighterGO, c + "/Highlighter"),
            Bind("UnlockStorageRoomCard.requiredLvlText", &U::requiredLvlText, c + "/RequiredLevel"),
            Bind("UnlockStorageRoomCard.requiredEnergyText", &U::requiredEnergyText, c + "/BuyBttn/Text"),
        };
    }();
    return table;
}

// If the canvas gives no spec or no root, this returns without setting storageUnlockedAckPanel or
// its close button, so code that uses them has to allow for that.
void BuildAckPanel(eng::Engine& e, StorageManager& m) {
    const auto spec = ReadGameCanvas(kStorageUnlockedPanelFile);
    if (!spec) return;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    if (!root) return;
    auto* canvas = root->AddComponent<UICanvas>();
    if (auto* panel = built.Get<eng::Transform>("Panel")) canvas->scalingPanel = panel->gameObject();
    m.storageUnlockedAckPanel = canvas;
    ui::ApplyBindings(m, root, AckPanelBindings());
    // Hidden after the bindings are applied; the panel then waits for something to show it.
    root->SetActive(false);
}

// The licence card of the services tab.
void BindUnlockCard(StorageManager& m, StoreUIManager* store, const StorageRoomTable& table) {
    // A null store and a canvas without the card both give a null card, so one error message
    // covers the two cases.
    eng::Transform* card = store ? store->transform()->Find(kCard) : nullptr;
    if (!card) {
        GM_ERROR("storage: the store canvas has no ", kCard, "; the room cannot be bought");
        return;
    }
    auto* c = card->gameObject()->AddComponent<UnlockStorageRoomCard>();
    // The root is the store canvas and not the card, because the binding paths start at Panel.
    // This step must precede the reading of highlighterGO below, which it fills.
    ui::ApplyBindings(*c, store->gameObject(), CardBindings());
    c->requiredShopLevel = table.requiredShopLevel;
    c->requiredEnergy = table.requiredEnergy;
    store->storageCardOutline = c->highlighterGO;
    m.unlockStorageRoomCard = c;
}

}  // namespace

// Checks the paths against the spec alone, so the panel's canvas can be tested without building
// any objects.
std::vector<std::string> StorageUnlockedPanelErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, AckPanelBindings(), errors);
    return errors;
}

// Uses the table that BindUnlockCard applies, so a path changed there is checked here as well. The
// spec to pass is the store canvas, since the paths lead down from its root to the card.
std::vector<std::string> StorageLicenseCardErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, CardBindings(), errors);
    return errors;
}

namespace {

void BuildDustbins(eng::Engine& e, const StorageRoomTable& table) {
    for (const DustbinRecord& d : table.dustbins) {
        eng::GameObject* bin = Place(e, d.name, nullptr, d.position, d.rotation);
        // Must come before the body and lid are placed, as Place copies the parent's layer to
        // them.
        bin->setLayer(GameLayers::kInteractable);
        eng::GameObject* body = Place(e, "Body", bin->transform(), {0.f, 0.4f, 0.f});
        body->transform()->setLocalScale({0.5f, 0.8f, 0.5f});
        body->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(), eng::Vec4{0.25f, 0.45f, 0.3f, 1.f});
        eng::GameObject* lid = Place(e, "Lid", bin->transform(), {0.f, 0.82f, 0.f});
        lid->transform()->setLocalScale({0.54f, 0.05f, 0.54f});
        lid->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(), eng::Vec4{0.2f, 0.36f, 0.24f, 1.f});
        auto* collider = bin->AddComponent<eng::BoxCollider>();
        // One box covers body and lid: centred at 0.42 and 0.85 high, it reaches from -0.005 to
        // 0.845 above the bin's origin.
        collider->setCenter({0.f, 0.42f, 0.f});
        collider->setSize({0.55f, 0.85f, 0.55f});
        auto* interactable = bin->AddComponent<DustbinInteractable>();
        // The outline is made on the body, which already has its mesh here; the lid gets none.
        interactable->highlightState = AddOutline(*body);
        interactable->boxPosUp = Point(e, "BoxPosUp", bin->transform(), d.boxPosUp);
        interactable->boxPosDown = Point(e, "BoxPosDown", bin->transform(), d.boxPosDown);
        interactable->binAnimation = bin->AddComponent<eng::anim::ClipPlayer>();
        interactable->lidOpenAnimName = d.lidOpen;
        interactable->lidCloseAnimName = d.lidClose;
    }
}

}  // namespace

// The template t gives identity, price and indices, while rec gives body, collider and racks. The
// unit comes back active but unplaced, so the caller sets its pose. placementRackYPos goes to both
// the placement parts and the holder.
Furniture* BuildStorageUnit(eng::Engine& e, const Furniture& t, const StorageUnitRecord& rec, float placementRackYPos) {
    eng::GameObject* go = e.CreateObject(t.contentId);
    // Kept inactive until the last step, so the unit becomes active as a whole and not with half
    // its pointers set.
    go->SetActive(false);
    auto* unit = go->AddComponent<Furniture>();
    unit->contentId = t.contentId;
    unit->isProductsFurniture = false;
    unit->isStorageFurniture = true;
    unit->myIndexInStorageFurnitureManager = t.myIndexInStorageFurnitureManager;
    unit->unitPrice = t.unitPrice;
    unit->furnitureRender = t.furnitureRender;
    unit->boughtable = t.boughtable;
    unit->furnitureName = t.furnitureName;
    unit->reqShopLevel = t.reqShopLevel;
    unit->furnitureStoringState = t.furnitureStoringState;
    unit->storableProductType = t.storableProductType;
    FurnitureData& record = unit->furnitureDataKVP.second;
    record.furniturePrefabIndexInFurnitureManager = t.myIndexInFurnitureManager;
    record.furniturePrefabIndexInStorageManager = t.myIndexInStorageFurnitureManager;
    // One entry for each rack, so a rack's rackIndex is a valid index into this list.
    record.rackComponentsForSaving.resize(rec.racks.size());

    eng::GameObject* body = Place(e, "Body", go->transform(), eng::Vec3{0.f});
    // Starts null and is handed to BuildFurnitureBody to be set. The rack loop and the placement
    // step use it without a null test, so the body has to be built before them.
    RacksHolder* holder = nullptr;
    const eng::Mesh bodyMesh = BuildFurnitureBody(*go, *body, t.contentId, rec.body, rec.bodyCenter, rec.bodySize, holder);
    unit->racksHolder = holder;

    for (std::size_t i = 0; i < rec.racks.size(); ++i) {
        const StorageRackRecord& r = rec.racks[i];
        const int index = static_cast<int>(i);
        // The rack object stands at the centre of its targetable area, its slots around it.
        eng::GameObject* rackGo = Place(e, "StorageRack_" + std::to_string(index), go->transform(), r.areaCenter);
        // The same pattern as for the unit: the rack stays off until its slots, area and
        // interactable exist.
        rackGo->SetActive(false);
        auto* rack = rackGo->AddComponent<StorageRack>();
        rack->setEnabled(false);  // listens only while targeted
        rack->rackIndex = index;
        rack->furniture = unit;
        rack->capacity = r.capacity;
        // Sized to the capacity up front, so there is one entry for each slot built below, empty
        // until a box is stored.
        rack->storedBoxes.resize(static_cast<std::size_t>(r.capacity));
        for (int s = 0; s < r.capacity; ++s) {
            // The table gives slots in the unit's frame, but their parent stands at the area's
            // centre, so that centre is subtracted. With first x = 0, step x = 0.6 and centre x =
            // 0.6, slot 2 is at 1.2 in the unit and at local x = 0.6.
            eng::GameObject* slot = Place(e, "Slot_" + std::to_string(s), rackGo->transform(),
                                          r.firstSlot + r.slotStep * static_cast<float>(s) - r.areaCenter);
            auto* p = slot->AddComponent<StorageRackItemPositions>();
            eng::Transform* st = slot->transform();
            p->clothesBoxPos = Point(e, "ClothesBoxPos", st, r.points.clothes);
            p->shoesBoxPos = Point(e, "ShoesBoxPos", st, r.points.shoes);
            p->purseAndPerfumeBoxPos = Point(e, "PurseAndPerfumeBoxPos", st, r.points.purseAndPerfume);
            p->glassesBoxPos = Point(e, "GlassesBoxPos", st, r.points.glasses);
            p->capsBoxPos = Point(e, "CapsBoxPos", st, r.points.caps);
            p->beltsBoxPos = Point(e, "BeltsBoxPos", st, r.points.belts);
            rack->storageRackItemsPositions.push_back(p);
        }
        // Placed at zero because the rack object already stands at the area's centre; the collider
        // then needs no offset of its own.
        eng::GameObject* area = Place(e, "StorageRackArea_" + std::to_string(index), rackGo->transform(), eng::Vec3{0.f});
        // Replaces the layer that Place copied from the rack object.
        area->setLayer(GameLayers::kInteractable);
        auto* areaCollider = area->AddComponent<eng::BoxCollider>();
        areaCollider->setSize(r.areaSize);
        areaCollider->setIsTrigger(true);
        // The interactable sits on the area and not beside the StorageRack component. It stays
        // enabled while that component is off, which it must, because its OnRaycastHit is what
        // enables the rack.
        auto* interactable = area->AddComponent<StorageRackInteractable>();
        interactable->racksHolder = holder;
        interactable->storageRackComponent = rack;
        rack->GetOccupiedStatus();
        rackGo->SetActive(true);
        holder->racks.push_back(rackGo);
    }
    // Held to be moved, the unit is tested by what it looks like: its collider covers only the back
    // of the shelves, so the racked boxes stand out in front of it to be aimed at.
    const eng::Bounds extent = bodyMesh.LocalBounds();
    const PlacementParts parts = BuildPlacementParts(*go, extent.center(), extent.size(), placementRackYPos);
    unit->placementRackComponents = parts.components;
    unit->groundGrid = parts.groundGrid;
    holder->placementRackYPos = placementRackYPos;
    go->SetActive(true);
    return unit;
}

// The manager's fields are filled step by step, and the order matters: roots come before what
// hangs on them, and the factory before the first unit, which is made through it.
void BuildStorage(eng::Engine& e, ReferenceManager& refs) {
    StorageRoomLoad load = LoadStorageRoomTable(eng::AssetsDir());
    // Errors are logged without ending the build, which goes on with whatever the table holds. A
    // text that does not parse leaves the unit map empty, for example, so no storage unit is made.
    for (const std::string& error : load.errors) GM_ERROR(error);
    StorageManager* m = refs.StorageManager;
    if (!m) {
        GM_ERROR("storage: no storage manager in the scene; no storage room");
        return;
    }
    const StorageRoomTable& table = load.table;
    StoreLayout* store = StoreLayout::Find();

    // The shutter: an unscaled root at its centre carrying the slats, the padlock, its text and its
    // two targets, so the open pose takes them all along.
    eng::GameObject* shutter = e.CreateObject("StorageShutterRoot");
    if (eng::GameObject* slats = e.Find(table.shutter)) {
        // The root moves to the slats before they are attached, which makes its position the
        // shutter's own. If the slats are not found, the root stays where it was created and still
        // receives the lock, text and targets.
        shutter->transform()->setPosition(slats->transform()->position());
        slats->transform()->SetParent(shutter->transform(), true);
    } else {
        GM_ERROR("storage: no shutter \"", table.shutter, "\" in the store layout");
    }
    // The table's poses are world ones, so the objects are first made without a parent and
    // attached afterwards, with the flag set to keep them where they stand.
    auto attach = [](eng::GameObject* child, eng::GameObject* root) {
        child->transform()->SetParent(root->transform(), true);
        return child;
    };
    m->shutter = shutter;
    // Left outside the shutter's root on purpose: as a child it would move along with the shutter
    // and could not serve as its goal.
    m->shutterOpenPos = Place(e, "ShutterOpenPos", nullptr, table.shutterOpenPos.position, table.shutterOpenPos.rotation)->transform();
    m->shutterOpenPos->setLocalScale(table.shutterOpenPos.size);
    m->shutterLock = attach(Solid(e, "ShutterLock", table.shutterLock, {0.85f, 0.7f, 0.2f, 1.f}, false), shutter);
    m->shutterText = Text3D(e, "StorageShutterText", table.shutterText);
    attach(m->shutterText->gameObject(), shutter);
    // Both shutter targets fill the same marker box, so just one starts active: the wall is on and
    // the door interactable is off.
    m->shutterStoreWallInteractable = Target<StoreWallInteractable>(e, "StorageShutterWall", table.shutterMarker, true);
    m->storageShutterInteractable =
        Target<StorageDoorInteractable>(e, "StorageShutterInteractable", table.shutterMarker, false);
    attach(m->shutterStoreWallInteractable->gameObject(), shutter);
    attach(m->storageShutterInteractable->gameObject(), shutter);

    // The door: the layout's door and handle under one unscaled root with its text and targets.
    eng::GameObject* door = e.CreateObject("StorageDoorRoot");
    // A layout without the door is no error here. The new root stays where it was created, and the
    // text and targets below are attached to it, so the manager's door fields are set either way.
    if (store && store->storageDoor) {
        door->transform()->setPosition(store->storageDoor->transform()->position());
        attach(store->storageDoor, door);
        // The handle is found by the door's name with Handle added: StorageDoor gives
        // StorageDoorHandle. A door without one is accepted.
        if (eng::GameObject* handle = e.Find(table.door + "Handle")) attach(handle, door);
    }
    m->door = door;
    m->doorText = Text3D(e, "StorageDoorText", table.doorText);
    attach(m->doorText->gameObject(), door);
    m->doorStoreWallInteractable = Target<StoreWallInteractable>(e, "StorageDoorWall", table.doorMarker, true);
    m->storageDoorInteractable = Target<StorageDoorInteractable>(e, "StorageDoorInteractable", table.doorMarker, false);
    attach(m->doorStoreWallInteractable->gameObject(), door);
    attach(m->storageDoorInteractable->gameObject(), door);
    // Replaces the light colour that Text3D gave both texts with a near-black one.
    m->doorText->color = {0.15f, 0.15f, 0.18f, 1.f};
    m->shutterText->color = {0.15f, 0.15f, 0.18f, 1.f};

    BuildAckPanel(e, *m);
    BindUnlockCard(*m, refs.StoreUIManager, table);

    // The storage units: template 0 stands in the room; the others are made on demand.
    auto units = std::make_shared<std::map<std::string, StorageUnitRecord>>(table.units);
    // Every unit stands on the room's floor, where the first one does.
    const float floorY = table.firstUnit.position.y;
    // The factory outlives this function, so it shares ownership of a copy of the units and does
    // not point into the local table. It keeps the engine by reference and the manager by plain
    // pointer, so both must still exist whenever it is called.
    m->makeStorageFurniture = [&e, units, m, floorY](int index) -> Furniture* {
        // The index is not tested, so a caller must pass 0 up to the list's size minus one. The
        // list is read at call time, not when the factory is made.
        const Furniture* t = m->allStorageFurniturePrefabs[static_cast<std::size_t>(index)];
        // A null template and an id without a unit both lead to end(), so the caller has a single
        // null result to handle.
        auto rec = t ? units->find(t->contentId) : units->end();
        if (rec == units->end()) return nullptr;
        return BuildStorageUnit(e, *t, rec->second, floorY);
    };
    // Keeps the factory from being called with index 0 on an empty list.
    if (!m->allStorageFurniturePrefabs.empty()) {
        m->firstStorageFurniture = m->makeStorageFurniture(0);
        if (Furniture* first = m->firstStorageFurniture) {
            // The factory returns the unit active and unplaced, so it gets its pose here and is
            // hidden right after.
            first->transform()->SetPositionAndRotation(table.firstUnit.position, eng::Euler(table.firstUnit.rotation));
            first->gameObject()->SetActive(false);  // shown when the room opens
        }
    }
    // Reached when the template list is empty, template 0 is null or its id has no unit in the
    // table. It is a warning, and the dustbins are still built.
    if (!m->firstStorageFurniture) GM_WARN("storage: no first storage unit; the room stays empty");

    BuildDustbins(e, table);
}

}  // namespace garmora

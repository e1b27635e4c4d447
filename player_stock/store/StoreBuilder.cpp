/*
 * Turns a layout document into scene objects under one root and returns the StoreLayout component
 * that lists them. Build makes the materials, the sky and the two truck paths first, then walks
 * the records in document order. For each record, Add picks a parent, places the object, gives it
 * looks and collision by kind, and files it in the matching StoreLayout field. Behaviours are
 * attached in a second pass, once the records' objects exist. The overload without a document
 * loads one, picks its variant and builds that.
 */
#include "player_stock/store/StoreBuilder.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/WaypointPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/render/TextMesh.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/store/GameLayers.h"
#include "progression/economy/ABTestController.h"
#include "player_stock/store/StoreLayout.h"

namespace garmora {

namespace {

using K = StoreObjectKind;

// Meant for a single Build call. The root, the store and the two truck paths are null until Build
// sets them, and the helpers use them unchecked, so no helper may run before that.
class Builder {
public:
    Builder(eng::Engine& e, const StoreLayoutDoc& doc) : e_(e), doc_(doc) {}

    StoreLayout* Build() {
        if (auto* physics = e_.GetModule<eng::PhysicsModule>()) GameLayers::Apply(*physics);
        root_ = e_.CreateObject("Store");
        store_ = root_->AddComponent<StoreLayout>();
        // Records refer to materials by name, so the table must be full before the first Add. When
        // two materials share a name, the later one replaces the earlier.
        for (const auto& m : doc_.materials) {
            auto mat = std::make_shared<eng::Material>();
            mat->name = m.name;
            mat->color = m.color;
            mat->texture = m.texture;
            mat->textureTiling = m.tiling;
            materials_[m.name] = std::move(mat);
        }
        auto* sky = e_.CreateObject("Sky", root_->transform())->AddComponent<eng::Sky>(SkyColors(doc_.sky));
        sky->SetCubemap("_Cubemap2", SkyColors(doc_.sky.night));
        store_->sky = sky;
        store_->sunLook = doc_.sun;
        // Both truck paths are made before the record loop because Add hangs the truck points
        // under them. They exist even when the layout has no such points.
        pathToStore_ = MakePath("TruckPathToStore");
        pathFromStore_ = MakePath("TruckPathFromStore");
        store_->pathToStore = pathToStore_->GetComponent<eng::WaypointPath>();
        store_->pathFromStore = pathFromStore_->GetComponent<eng::WaypointPath>();
        std::vector<std::pair<eng::GameObject*, const StoreObjectRecord*>> carriers;
        // Objects whose records carry behaviours are set aside with a pointer to the record. The
        // pointers stay good because the document is not changed during the build.
        for (const auto& rec : doc_.objects)
            if (eng::GameObject* go = Add(rec); go && !rec.behaviours.empty()) carriers.emplace_back(go, &rec);
        // Runs after the whole loop, so a behaviour attached here can find objects whose records
        // come later in the document than its own.
        for (const auto& [go, rec] : carriers) eng::AttachBehaviours(*go, rec->behaviours);
        return store_;
    }

private:
    static eng::SkyColors SkyColors(const StoreSkyColors& s) {
        eng::SkyColors c;
        c.top = s.top;
        c.horizon = s.horizon;
        c.ground = s.ground;
        return c;
    }

    // A path is an object with a WaypointPath component. Its points become its children as Add
    // reaches them, so the document order of the records is the order of the points.
    eng::GameObject* MakePath(const char* name) {
        auto* go = e_.CreateObject(name, root_->transform());
        go->AddComponent<eng::WaypointPath>();
        return go;
    }

    // A customer path by name, made on its first point.
    eng::GameObject* CustomerPath(const std::string& name, bool exit) {
        // Walk-in and walk-out paths share this map, so a name stands for one path. The kind of
        // the first point decides whether the path is also listed as an exit; later points just
        // get the existing object back.
        auto& paths = store_->customerPaths;
        auto it = paths.find(name);
        if (it != paths.end()) return it->second;
        eng::GameObject* go = MakePath(name.c_str());
        paths[name] = go;
        if (exit) store_->customerExitPaths.push_back(go);
        return go;
    }

    // A sidewalk path by name, made on its first point.
    eng::GameObject* PedestrianPath(const std::string& name) {
        // The lookup inserts a null entry for a new name, and the reference lets the next line
        // fill that same entry.
        eng::GameObject*& go = store_->pedestrianPaths[name];
        if (!go) go = MakePath(name.c_str());
        return go;
    }

    // A bus path by name, made on its first point.
    eng::GameObject* BusPath(const std::string& name) {
        eng::WaypointPath*& path = store_->busPaths[name];
        if (!path) path = MakePath(name.c_str())->GetComponent<eng::WaypointPath>();
        return path->gameObject();
    }

    // The parent of an object: the store, or the (inactive) group of its expansion.
    eng::Transform* ParentFor(const StoreObjectRecord& rec) {
        // Zero means that the object belongs to no expansion. A record with both numbers set goes
        // to the shop expansion's group, as that test comes first.
        if (rec.expansion > 0) return Group("Expansion", rec.expansion, store_->expansionGroups);
        if (rec.storageExpansion > 0) return Group("StorageExpansion", rec.storageExpansion, store_->storageExpansionGroups);
        return root_->transform();
    }
    eng::Transform* Group(const char* prefix, int n, std::vector<eng::GameObject*>& groups) {
        // The reference points into the vector, so nothing may resize that list before the group
        // is stored. Numbers the layout skips stay null: with only expansion 3 present, entries 0
        // and 1 are null.
        eng::GameObject*& group = Slot(groups, n);
        if (!group) {
            group = e_.CreateObject(prefix + std::to_string(n), root_->transform());
            // Switched off at creation, so objects added to the group later in the build stay
            // hidden with it until the group is activated.
            group->SetActive(false);
        }
        return group->transform();
    }

    template <class T>
    static T& Slot(std::vector<T>& list, int n) {
        // Numbers start at 1 and map to entry n - 1. For n = 3 and an empty list, the list grows
        // to three entries and the last is returned. The reference is good until the list next
        // grows.
        if (list.size() < static_cast<std::size_t>(n)) list.resize(static_cast<std::size_t>(n));
        return list[static_cast<std::size_t>(n - 1)];
    }

    eng::GameObject* Place(const StoreObjectRecord& rec, eng::Transform* parent) {
        auto* go = e_.CreateObject(rec.name, parent);
        go->transform()->setPosition(rec.position);
        go->transform()->setRotation(eng::Euler(rec.rotation));
        go->setLayer(rec.layerIndex);
        return go;
    }

    // The size of an object's main faces: a flat object's top, else its long side.
    eng::GameObject* Add(const StoreObjectRecord& rec) {
        // The parent is settled in steps: first the store or an expansion group, then path points
        // replace that choice with their path's object, whatever expansion they name.
        eng::Transform* parent = ParentFor(rec);
        if (rec.kind == K::TruckInPoint || rec.kind == K::TruckOutPoint)
            parent = (rec.kind == K::TruckInPoint ? pathToStore_ : pathFromStore_)->transform();
        if (rec.kind == K::CustomerPathPoint || rec.kind == K::CustomerExitPoint)
            parent = CustomerPath(rec.path, rec.kind == K::CustomerExitPoint)->transform();
        if (rec.kind == K::PedestrianPathPoint) parent = PedestrianPath(rec.path)->transform();
        if (rec.kind == K::BusPathPoint) parent = BusPath(rec.path)->transform();
        eng::GameObject* go = Place(rec, parent);
        eng::Transform* t = go->transform();

        // Size becomes local scale, for drawn kinds and volumes alone. Other kinds are bare places
        // and keep their scale, so a size in their record has no effect.
        if (IsDrawn(rec.kind) || IsVolume(rec.kind)) t->setLocalScale(rec.size);
        if (IsDrawn(rec.kind)) {
            auto* mr = go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), rec.color);
            if (!rec.material.empty()) {
                auto m = materials_.find(rec.material);
                if (m != materials_.end()) {
                    // The shared material goes on first, then the tiling is set for this renderer.
                    // With a tiling of 0.5 both ways, a wall face 6 by 3 metres gets 3 by 1.5
                    // repeats.
                    mr->setSharedMaterial(m->second);
                    // A texture repeats per metre of the surface, so walls and floors of any size
                    // share one grain: each textured object gets its own tiling.
                    if (!m->second->texture.empty()) mr->material().textureTiling = m->second->textureTiling * SurfaceSize(rec.size);
                } else
                    GM_WARN("store: ", rec.name, " names no material of the layout: ", rec.material);
            }
        }
        if (IsSolid(rec.kind)) go->AddComponent<eng::BoxCollider>();
        if (rec.kind == K::Floor || rec.kind == K::Street) go->setTag(std::string(GameLayers::kGroundTag));

        switch (rec.kind) {
            case K::Counter: store_->checkOutCounter = go; break;
            case K::Door: store_->storageDoor = go; break;
            case K::Wall:
                // A wall may close a shop expansion, a storage expansion or both, and is then
                // listed under each. Several walls can share one number, so an entry is a list.
                // Zero means the wall stays out of that list.
                if (rec.opensWithExpansion > 0) Slot(store_->expansionWalls, rec.opensWithExpansion).push_back(go);
                if (rec.opensWithStorageExpansion > 0)
                    Slot(store_->storageExpansionWalls, rec.opensWithStorageExpansion).push_back(go);
                break;
            case K::Label:
            case K::SignOpenFace:
            case K::SignClosedFace: {
                // The sign's two faces are built as text just like a plain label, and are also
                // kept by role.
                if (rec.kind == K::SignOpenFace) store_->signOpenFace = go;
                if (rec.kind == K::SignClosedFace) store_->signClosedFace = go;
                auto* text = go->AddComponent<eng::TextMesh>(rec.text);
                text->color = rec.color;
                text->characterSize = rec.textSize;
                break;
            }
            case K::Light: {
                auto* light = go->AddComponent<eng::Light>(eng::LightType::Point);
                light->color = eng::Vec3(rec.color);
                light->intensity = rec.intensity;
                light->range = rec.range;
                store_->interiorLights.push_back(light);
                break;
            }
            case K::Sun: {
                auto* light = go->AddComponent<eng::Light>(eng::LightType::Directional);
                light->color = eng::Vec3(rec.color);
                light->intensity = rec.intensity;
                store_->sun = light;
                // The layout's Euler angles are kept as given, besides the rotation already put on
                // the transform.
                store_->sunAngles = rec.rotation;
                break;
            }
            case K::Street: store_->streetObjects.push_back(go); break;
            case K::LightGlow: {
                auto& glows = store_->lightGlows;
                // Unlike the other lists by expansion, entry 0 is used here, for the first store,
                // so the index is the number itself. A glow of expansion 2 needs three entries,
                // hence the comparison with <= and the + 1.
                if (glows.size() <= static_cast<std::size_t>(rec.expansion)) glows.resize(rec.expansion + 1);
                glows[rec.expansion].push_back(go);
                go->SetActive(false);
                break;
            }
            case K::OpenCloseSign:
                store_->openCloseSign = go;
                store_->signRedColor = rec.redColor;
                store_->signGreenColor = rec.greenColor;
                break;
            case K::StoreFrontPlayerPos: store_->storeFrontPlayerPos = t; break;
            case K::CheckoutTablePlayerPos: store_->checkoutTablePlayerPos = t; break;
            case K::StockTablePlayerPos: store_->stockTablePlayerPos = t; break;
            case K::FirstBoxSpot: store_->firstBoxSpot = t; break;
            case K::GiftBoxSpawn: store_->giftBoxSpawns.emplace_back(rec.category, t); break;
            case K::CashPickup: store_->cashPickup = t; break;
            case K::EnergyPickup: store_->energyPickup = t; break;
            case K::PlayerStart: store_->playerStart = t; break;
            case K::StockTableSpot: store_->stockTableSpot = t; break;
            case K::CounterSpot: store_->counterSpot = t; break;
            case K::TipJarSpot: store_->tipJarSpot = t; break;
            case K::CheckoutPoint: store_->checkoutPoints.push_back(t); break;
            case K::DropPoint: store_->deliveryPositions.push_back(t); break;
            case K::RackSlot: store_->rackSlots.push_back(t); break;
            case K::CustomerEntrance: store_->customerEntrances.push_back(t); break;
            case K::CustomerSpawn:
                // The two lists grow together, so the same index means the same spawn point in
                // both.
                store_->customerSpawns.push_back(t);
                store_->customerSpawnPlaces.push_back({t, rec.pathToShop, rec.entrance, rec.forCounter});
                break;
            case K::PedestrianSpawn: store_->pedestrianSpawnPlaces.push_back({t, rec.pathToShop}); break;
            // The object's name decides the field: BagDefaultPos is the resting point, and another
            // name sets the spawn point.
            case K::CounterBagPoint:
                (rec.name == "BagDefaultPos" ? store_->bagDefaultPos : store_->bagSpawnPos) = t;
                break;
            case K::ShopFloorArea: store_->shopFloorArea = t; break;
            case K::StorageArea: store_->storageArea = t; break;
            case K::ExpansionArea: Slot(store_->expansionAreas, rec.expansion) = t; break;
            case K::StorageExpansionArea: Slot(store_->storageExpansionAreas, rec.storageExpansion) = t; break;
            case K::ExpansionSign: Slot(store_->expansionSigns, rec.sells) = t; break;
            case K::TouristSpot: store_->touristSpots.push_back(t); break;
            case K::SaleBanner:
                store_->saleBanners.push_back(go);
                go->SetActive(false);
                break;
            // Keyed by the object's name, so of two shots with one name the later stays.
            case K::CameraShot: store_->cameraShots[rec.name] = t; break;
            // The record is copied into the place, so it remains readable after the layout
            // document is gone.
            case K::CashierSpawn: store_->cashierSpawnPlaces.push_back({t, rec}); break;
            case K::RewardedCashierSpot: store_->rewardedCashierSpot = {t, rec}; break;
            case K::CashierCounterPos: store_->cashierCounterPos = t; break;
            case K::CashierFrontDir: store_->cashierFrontDir = t; break;
            // The remaining kinds need no field of their own: they are placed, and drawn or made
            // solid if their kind asks for it.
            default: break;
        }
        return go;
    }

    eng::Engine& e_;
    // Held by reference, so the document must outlive Build. What StoreLayout keeps from it is
    // copied.
    const StoreLayoutDoc& doc_;
    eng::GameObject* root_ = nullptr;
    StoreLayout* store_ = nullptr;
    eng::GameObject* pathToStore_ = nullptr;
    eng::GameObject* pathFromStore_ = nullptr;
    std::map<std::string, std::shared_ptr<eng::Material>> materials_;
};

}  // namespace

StoreLayout* BuildStore(eng::Engine& engine, const StoreLayoutDoc& layout) { return Builder(engine, layout).Build(); }

StoreLayout* BuildStore(eng::Engine& engine) {
    StoreLayoutLoad load = LoadStoreLayout();
    if (!load.ok()) {
        for (const std::string& error : load.errors) GM_ERROR(error);
        return nullptr;
    }
    // An assigned value of exactly 1 passes true to ForVariant, and other values pass false. The
    // result need only last for this call.
    return BuildStore(engine, load.layout.ForVariant(ABTestController::AssignedValue(GameConstants::isSmallStoreActivePref) == 1));
}

eng::Vec2 SurfaceSize(const eng::Vec3& size) {
    // A box lower than both its other sides is seen from above: a floor of 10 by 0.1 by 8 gives 10
    // by 8. Otherwise the long side and the height count: a wall of 0.2 by 3 by 6 gives 6 by 3.
    if (size.y < std::min(size.x, size.z)) return {size.x, size.z};
    return {std::max(size.x, size.z), size.y};
}

}  // namespace garmora

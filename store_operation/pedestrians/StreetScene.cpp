/*
 * Sets up the sun cycle and the pedestrians' pool from the store layout and registers both in the
 * ReferenceManager. Both are created even without a layout, but then get no layout values and no
 * spawn points. The pool is only filled with settings, templates and spawn points here; its
 * walkers are built later, by its ActivatePedestrians. The sidewalk is checked separately in
 * SidewalkCheck's Start, as the mesh must exist by then.
 */
#include "store_operation/pedestrians/StreetScene.h"

#include "engine/anim/AnimationModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Light.h"
#include "engine/render/Sky.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/store/StoreLayout.h"
#include "store_operation/customers/SpawnPosition.h"
#include "store_operation/day/DayNightSunCycle.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/pedestrians/PedestrianSettings.h"
#include "store_operation/pedestrians/PedestriansPoolManager.h"

namespace garmora {
namespace {

// Keeps the rigs and templates the pool builds its pedestrians from, as long as the pool lives.
class PedestrianTemplates : public eng::Component {
public:
    // The pool's catalog holds this table's address, so it has to stay in place while the pool is
    // in use.
    CharacterTable table;
};

// Once the mesh is built, names every sidewalk point a pedestrian could not stand on.
class SidewalkCheck : public eng::Component {
protected:
    int ExecutionOrder() const override { return order::kCustomerPlacesCheck; }
    void Start() override {
        // The returned names are not needed here: the function logs each missed point itself.
        if (StoreLayout* store = StoreLayout::Find()) OffMeshSidewalkPoints(*store);
    }
};

void BuildSunCycle(eng::Engine& e, ReferenceManager& refs, StoreLayout* store) {
    auto* sun = e.CreateObject("DayNightSunCycle")->AddComponent<DayNightSunCycle>();
    refs.DayNightSunCycle = sun;
    if (!store) return;
    const StoreSunRecord& look = store->sunLook;
    sun->skyboxMaterial = store->sky;
    // The one sky supplies both cube maps, its first set of colors for the day and its second for
    // the night.
    if (store->sky) {
        sun->dayCubemap = store->sky->colors();
        sun->nightCubemap = store->sky->secondSet();
    }
    sun->sunLight = store->sun;
    sun->sunTransform = store->sun ? store->sun->transform() : nullptr;
    // Only x and z are passed; the turn about y comes from initialYRotation and targetYRotation
    // below.
    sun->SetLayoutPose(store->sunAngles.x, store->sunAngles.z);
    for (eng::GameObject* street : store->streetObjects) sun->floorMesh.emplace_back(street);
    sun->shadowStrengthDay = look.shadowStrengthDay;
    sun->shadowStrengthNight = look.shadowStrengthNight;
    sun->floor_Day_Layer = look.floorDayLayer;
    sun->floor_Night_Layer = look.floorNightLayer;
    sun->dayColor = look.dayColor;
    sun->nightColor = look.nightColor;
    sun->initialYRotation = look.initialYaw;
    sun->targetYRotation = look.targetYaw;
}

void BuildPedestrians(eng::Engine& e, ReferenceManager& refs, StoreLayout* store) {
    eng::GameObject* poolObject = e.CreateObject("PedestriansPoolManager");
    auto* pool = poolObject->AddComponent<PedestriansPoolManager>();
    refs.PedestriansPoolManager = pool;
    pool->pedsParent = e.CreateObject("Pedestrians")->transform();
    const PedestrianSettingsLoad settings = LoadPedestrianSettings(eng::AssetsDir());
    // Errors do not stop the build: the settings then hold their defaults and are applied all the
    // same.
    for (const std::string& error : settings.errors) GM_ERROR(error);
    settings.settings.ApplyTo(*pool);

    auto* templates = poolObject->AddComponent<PedestrianTemplates>();
    // Without the animation module the table stays empty, so the catalog gets no pedestrian
    // templates.
    if (eng::anim::AnimationModule* anim = eng::anim::Animation(e)) {
        CharacterTableLoad load = LoadCharacterTable(eng::AssetsDir(), anim->controllers());
        for (const std::string& error : load.errors) GM_ERROR(error);
        templates->table = std::move(load.table);
    }
    // Taken only after the loaded table has been moved into the component; the local `load` is
    // gone by now.
    pool->pedestriansCatalog.table = &templates->table;
    pool->pedestriansCatalog.pedestrianPrefabs = templates->table.OfKind(CharacterKind::Pedestrian);

    if (!store) return;
    for (const StoreLayout::PedestrianSpawnPlace& place : store->pedestrianSpawnPlaces) {
        if (!place.point) continue;
        // The component goes onto the layout's own object, so the spawn point stands where the
        // layout put it.
        auto* spawn = place.point->gameObject()->AddComponent<SpawnPosition>();
        // A path name the layout does not know leaves pathToShop unset; the spawn point still
        // joins the pool's list.
        if (auto path = store->pedestrianPaths.find(place.path); path != store->pedestrianPaths.end())
            spawn->pathToShop = path->second;
        pool->spawnPositions.emplace_back(spawn);
    }
    e.CreateObject("SidewalkCheck")->AddComponent<SidewalkCheck>();
}

}  // namespace

void BuildStreet(eng::Engine& e, ReferenceManager& refs) {
    StoreLayout* store = StoreLayout::Find();
    BuildSunCycle(e, refs, store);
    BuildPedestrians(e, refs, store);
}

std::vector<std::string> OffMeshSidewalkPoints(const StoreLayout& store) {
    const eng::NavMeshModule* nav = eng::NavMeshModule::Current();
    if (!nav || !nav->built()) {
        GM_ERROR("pedestrians: no navigation mesh to check the sidewalk on");
        // One entry instead of an empty list, because empty means that every point stands on the
        // mesh.
        return {"navigation mesh"};
    }
    constexpr float kNear = 0.3f;  // how far off the mesh a point may stand
    std::vector<std::string> missed;
    auto check = [&](const eng::Transform* t) {
        eng::Vec3 on;
        // Only success counts; the position found is not used. With kNear at 0.3, a point 0.2 from
        // the mesh passes and one 0.5 away is named.
        if (nav->SamplePosition(t->position(), &on, kNear)) return;
        missed.push_back(t->gameObject()->name());
        const eng::Vec3 p = t->position();
        GM_ERROR("pedestrians: ", missed.back(), " at (", p.x, ", ", p.y, ", ", p.z, ") is off the navigation mesh");
    };
    for (const auto& place : store.pedestrianSpawnPlaces)
        if (place.point) check(place.point);
    // Spawn points and path points are checked separately, so an object that serves as both is
    // named twice when it is off the mesh.
    for (const auto& [name, path] : store.pedestrianPaths)
        for (const auto& point : MoveOnPath::PointsOf(path))
            if (point) check(point->transform());
    return missed;
}

// Reads the settings file afresh and returns its errors without building anything or needing a
// scene.
std::vector<std::string> StreetContentErrors(const std::string& assetsDir) {
    return LoadPedestrianSettings(assetsDir).errors;
}

}  // namespace garmora

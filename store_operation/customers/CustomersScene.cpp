/*
 * Assembles the customer side of the scene from the store layout, the shopping settings and the
 * character table, then checks that customers can walk to the places laid out for them.
 * BuildCustomers creates the regular pool first and fills in its delays, templates, spawn points
 * and paths. Only then does it make the tutorial pool, which copies those values once and sees no
 * later change to them. The layout and the animation module may each be absent, in which case the
 * pools still exist but lack spawn points or templates. The reachability check runs later, from
 * the Start of a component created last.
 */
#include "store_operation/customers/CustomerExpressions.h"
#include "store_operation/customers/CustomersScene.h"

#include <set>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/store/StoreLayout.h"
#include "store_operation/characters/CharacterTable.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingBag.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/customers/ShoppingSettings.h"
#include "store_operation/customers/SpawnPosition.h"
#include "store_operation/customers/TutorialCustomers.h"
#include "progression/tutorial/TutorialController.h"
#include "store_operation/movers/MoveOnPath.h"

namespace garmora {
namespace {

// Keeps the rigs and templates the pool builds its customers from, as long as the pool lives.
class CustomerTemplates : public eng::Component {
public:
    // The catalogs of both pools point at this table, so it must stay at this address while either
    // pool is in use.
    CharacterTable table;
};

// Once the furniture stands and the mesh is built, names every place customers cannot reach.
class CustomerPlacesCheck : public eng::Component {
protected:
    int ExecutionOrder() const override { return order::kCustomerPlacesCheck; }
    // The returned names are dropped because each unreached place is logged as it is found.
    void Start() override {
        if (StoreLayout* store = StoreLayout::Find()) UnreachedCustomerPlaces(*store);
    }
};

// Turns each spawn place of the layout into a SpawnPosition component on the place's own object
// and files it by entrance. Counter places go into a single slot per entrance, where a later one
// replaces an earlier one, and the others go into that entrance's list.
void SetUpSpawnPoints(CustomersPoolManager& pool, const StoreLayout& store) {
    for (const StoreLayout::CustomerSpawnPlace& place : store.customerSpawnPlaces) {
        if (!place.point) continue;
        auto* spawn = place.point->gameObject()->AddComponent<SpawnPosition>();
        // A path name the layout does not know leaves the spawn point's pathToShop at its default.
        auto path = store.customerPaths.find(place.pathToShop);
        if (path != store.customerPaths.end()) spawn->pathToShop = path->second;
        // Entrance 'A' gives 0, 'B' gives 1 and 'C' gives 2. The value indexes the three-element
        // arrays below without a check, so the layout must use only these letters.
        const int gate = place.entrance - 'A';
        if (place.forCounter) {
            eng::Ref<SpawnPosition>* ifd[] = {&pool.SpawnPositionIFD_A, &pool.SpawnPositionIFD_B, &pool.SpawnPositionIFD_C};
            *ifd[gate] = spawn;
            // A counter place stays out of the gate lists, so it is not among the ordinary spawn
            // points.
            continue;
        }
        auto& catalog = pool.SpawnPositionsCatalog;
        std::vector<eng::Ref<SpawnPosition>>* gates[] = {&catalog.spawnPositionsGateA, &catalog.spawnPositionsGateB,
                                                         &catalog.spawnPositionsGateC};
        gates[gate]->push_back(spawn);
    }
    for (eng::GameObject* path : store.customerExitPaths) pool.paths_LeaveShop.emplace_back(path);
}

void BuildCounterBag(eng::Engine& e, const StoreLayout& store, const ShoppingSettings& s) {
    if (!store.bagDefaultPos || !store.bagSpawnPos) {
        GM_WARN("customers: the layout has no counter bag points; no bag on the counter");
        return;
    }
    // The ShoppingBag component sits on this holder and not on the mesh, because the mesh is
    // switched off between checkouts and the component's OnDisable would end its checkout
    // subscription.
    eng::GameObject* holder = e.CreateObject("CounterShoppingBag");
    auto* bag = holder->AddComponent<ShoppingBag>();
    eng::GameObject* mesh = e.CreateObject("CounterBag", holder->transform());
    mesh->transform()->setPosition(store.bagDefaultPos->position());
    eng::GameObject* body = e.CreateObject("CounterBagBody", mesh->transform());
    // Raised by half its height, so that a box centred on its own origin stands on the mesh's
    // position: a bag 0.4 high is lifted by 0.2.
    body->transform()->setLocalPosition({0, s.bagSize.y / 2, 0});
    body->transform()->setLocalScale(s.bagSize);
    body->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), s.bagColor);
    bag->bagMesh = mesh;
    bag->BagMeshAnim = mesh->AddComponent<eng::anim::ClipPlayer>();
    bag->catchClip = s.bagCatchClip;
    bag->bagDefaultPos = store.bagDefaultPos;
    bag->bagSpawnPos = store.bagSpawnPos;
    mesh->SetActive(false);
}

// The tutorial's second pool: the same templates and settings, entrance A's spawn points as its
// own list (the tutorial never rebuilds it), off until the tutorial's checkout step.
void BuildTutorialPool(eng::Engine& e, ReferenceManager& refs, const CustomersPoolManager& regular) {
    eng::GameObject* tutObject = e.CreateObject("CustomersPoolManagerTut");
    auto* tut = tutObject->AddComponent<CustomersPoolManager>();
    tut->TutPool = true;
    // The copied catalog carries the same table pointer, so the tutorial pool depends on the table
    // kept on the regular pool's object.
    tut->CustomersCatalog = regular.CustomersCatalog;
    tut->CustomersParent = e.CreateObject("TutorialCustomers")->transform();
    tut->minDelay = tut->regulaMinDelay = regular.minDelay;
    tut->maxDelay = tut->regulaMaxDelay = regular.maxDelay;
    tut->SpawnPositionsCatalog = regular.SpawnPositionsCatalog;
    // Filled directly from gate A's list, so the tutorial pool has spawn points without a call to
    // UpdateAvailableSpawnPositionsList.
    tut->spawnPositions = regular.SpawnPositionsCatalog.spawnPositionsGateA;
    tut->paths_LeaveShop = regular.paths_LeaveShop;
    tut->maxActiveCustomers = 0;
    tutObject->SetActive(false);
    auto* customers = e.CreateObject("TutorialCustomersStart")->AddComponent<TutorialCustomers>();
    customers->CustomerPoolManagerTut = tut;
    if (TutorialController* tutorial = refs.TutorialController) {
        tutorial->CustomerPoolManagerTut = tut;
        tutorial->tutorialCustomers = customers;
        customers->tutorialCheckOuts = tutorial->tutorialCheckOuts;
    }
}

}  // namespace

void BuildCustomers(eng::Engine& e, ReferenceManager& refs) {
    StoreLayout* store = StoreLayout::Find();
    eng::anim::AnimationModule* anim = eng::anim::Animation(e);
    // Without an animation module the settings are loaded with no clip list. Errors do not stop
    // the build, which goes on with whatever settings came back.
    const ShoppingSettingsLoad settings = LoadShoppingSettings(eng::AssetsDir(), anim ? &anim->clips() : nullptr);
    for (const std::string& error : settings.errors) GM_ERROR(error);
    const ShoppingSettings& s = settings.settings;

    // ShoppingController::Start divides the pick durations by PickAnimSpeed, so these raw values
    // have to be in place before it runs.
    if (ShoppingController* shop = refs.ShoppingController) {
        shop->LicenseOneMaxItemsBought = s.LicenseOneMaxItemsBought;
        shop->MaxItemsBoughtCap = s.MaxItemsBoughtCap;
        shop->PickAnimSpeed = s.PickAnimSpeed;
        shop->PickAnimDuration_High = s.PickAnimDuration_High;
        shop->PickAnimDuration_Mid = s.PickAnimDuration_Mid;
        shop->PickAnimDuration_Low = s.PickAnimDuration_Low;
        shop->PickAnimDuration_Lowest = s.PickAnimDuration_Lowest;
        shop->productPickJumpAmplitude = s.productPickJumpAmplitude;
        shop->RackToBag_LerpTime = s.RackToBag_LerpTime;
        shop->RackToBag_ScaleTime = s.RackToBag_ScaleTime;
    }

    refs.ExpressionsManager = e.CreateObject("ExpressionsManager")->AddComponent<ExpressionsManager>();

    eng::GameObject* poolObject = e.CreateObject("CustomersPoolManager");
    auto* pool = poolObject->AddComponent<CustomersPoolManager>();
    refs.CustomersPoolManager = pool;
    pool->CustomersParent = e.CreateObject("Customers")->transform();
    // The current and the regular delays start out equal, so the pool begins at its regular pace.
    pool->minDelay = pool->regulaMinDelay = s.minDelay;
    pool->maxDelay = pool->regulaMaxDelay = s.maxDelay;
    pool->doorBExpansionNo = s.doorBExpansionNo;
    pool->doorCExpansionNo = s.doorCExpansionNo;

    auto* templates = poolObject->AddComponent<CustomerTemplates>();
    if (anim) {
        CharacterTableLoad load = LoadCharacterTable(eng::AssetsDir(), anim->controllers());
        for (const std::string& error : load.errors) GM_ERROR(error);
        // The table is moved into the component before its address is taken and its templates are
        // listed, so the catalog refers to the final storage and not to the local load result.
        templates->table = std::move(load.table);
    }
    pool->CustomersCatalog.table = &templates->table;
    for (const CharacterTemplate* tpl : templates->table.OfKind(CharacterKind::Customer))
        pool->CustomersCatalog.allCustomerPrefabList.customerPrefabs.push_back(*tpl);
    auto& values = pool->CustomersCatalog.templateValues;
    values.walkSpeed = s.walkSpeed;
    values.shoppingBagEnableDelay = s.shoppingBagEnableDelay;
    values.rotateDuration = s.rotateDuration;
    values.walkStyleShuffle_Delay = s.walkStyleShuffle_Delay;
    values.walkStyleChange_Time = s.walkStyleChange_Time;
    values.waitStateShuffle_Delays = s.waitStateShuffle_Delays;
    values.waitStateChange_Time = s.waitStateChange_Time;

    if (store) {
        SetUpSpawnPoints(*pool, *store);
        BuildCounterBag(e, *store, s);
    }
    // Has to follow the spawn point setup, since the gate lists and leave paths are copied here as
    // they stand.
    BuildTutorialPool(e, refs, *pool);
    e.CreateObject("CustomerPlacesCheck")->AddComponent<CustomerPlacesCheck>();
}

// Tests each place by snapping it to the mesh and asking for a full path from the first entrance.
// With no usable mesh or entrance, it returns one entry for that problem and checks no places.
std::vector<std::string> UnreachedCustomerPlaces(const StoreLayout& store) {
    std::vector<std::string> missed;
    const eng::NavMeshModule* nav = eng::NavMeshModule::Current();
    if (!nav || !nav->built() || store.customerEntrances.empty()) {
        GM_ERROR("customers: no navigation mesh or entrance to check their places on");
        return {"navigation mesh"};
    }
    constexpr float kNear = 0.3f;  // how far off the mesh a place may stand
    eng::Vec3 door;
    // The snapped door position is the start of each path query below, so an entrance off the mesh
    // ends the check.
    if (!nav->SamplePosition(store.customerEntrances.front()->position(), &door, kNear)) {
        const std::string name = store.customerEntrances.front()->gameObject()->name();
        GM_ERROR("customers: the navigation mesh does not reach ", name);
        return {name};
    }
    std::vector<eng::Vec3> corners;
    // Both tests are needed: a place can lie close to the mesh and still be on a part cut off from
    // the door, where the path comes back incomplete.
    auto check = [&](const eng::Transform* t) {
        eng::Vec3 on;
        bool complete = false;
        if (nav->SamplePosition(t->position(), &on, kNear) && nav->CalculatePath(door, on, corners, &complete) &&
            complete)
            return;
        missed.push_back(t->gameObject()->name());
        const eng::Vec3 p = t->position();
        GM_ERROR("customers: the navigation mesh does not reach ", missed.back(), " at (", p.x, ", ", p.y, ", ", p.z, ")");
    };
    // An entrance whose expansion is not bought yet is checked once it opens.
    ReferenceManager* refs = ReferenceManager::Instance();
    // With no pool to ask, each entrance counts as open and its places are checked.
    const CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr;
    const auto open = [&](char entrance) { return !pool || pool->IsEntranceOpen(entrance); };
    // A path is skipped only when closed entrances alone use it. If open A and closed C share a
    // path, its name is in both sets and it is checked, as is a path that no spawn place names.
    std::set<std::string> closedPaths, openPaths;
    for (const auto& place : store.customerSpawnPlaces) {
        (open(place.entrance) ? openPaths : closedPaths).insert(place.pathToShop);
        if (place.point && open(place.entrance)) check(place.point);
    }
    for (const auto& [name, path] : store.customerPaths)
        if (!closedPaths.count(name) || openPaths.count(name))
            for (const auto& point : MoveOnPath::PointsOf(path))
                if (point) check(point->transform());
    // Only placed furniture with racks is looked at, and a rack without a buy position is passed
    // over.
    if (FurnitureManager* furniture = refs ? refs->FurnitureManager : nullptr) {
        for (const auto& piece : furniture->sessionFurnitureList) {
            const Furniture* f = piece.Get();
            if (!f || !f->racksHolder) continue;
            for (const Rack* rack : f->racksHolder->racksComponents)
                if (rack && rack->buyPosition) check(rack->buyPosition->transform());
        }
    }
    return missed;
}

}  // namespace garmora

#pragma once
// The built store's named places, on the "Store" root object: where the player starts, where
// the computer's table and the counter's serving spot are, the drop points and the truck's two
// paths, the rack slots, the customers' entrances and spawn points, the storage door, the
// placement volumes and the walls that expansions remove. Each place is also a scene object
// found by its layout name (Engine::Find: "PlayerStart", "DeliveryPos1", ...).
//   start: builds the navigation mesh from the ground and furniture colliders present then.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "player_stock/store/StoreLayoutTable.h"

namespace eng {
struct ActiveOverride;
class GameObject;
class Transform;
class WaypointPath;
class Light;
class Sky;
}

namespace garmora {

class StoreLayout : public eng::Component {
public:
    // The scene's store, or null.
    static StoreLayout* Find();

    eng::Transform* playerStart = nullptr;    // feet on the floor, facing into the store
    eng::Transform* stockTableSpot = nullptr; // the store computer's table stands here
    eng::Transform* tipJarSpot = nullptr;     // the tip jar stands here, on the counter
    eng::Transform* counterSpot = nullptr;    // the player serves from here, facing the customers
    eng::GameObject* checkOutCounter = nullptr;
    // The checkout's named places, in file order (read by name by the checkout's builder).
    std::vector<eng::Transform*> checkoutPoints;
    eng::GameObject* storageDoor = nullptr;   // closed
    std::vector<eng::Transform*> deliveryPositions;  // drop points, used in turn
    eng::WaypointPath* pathToStore = nullptr;        // from off-screen to the store front
    eng::WaypointPath* pathFromStore = nullptr;      // from the store front off-screen
    std::vector<eng::Transform*> rackSlots;
    std::vector<eng::Transform*> customerEntrances;
    std::vector<eng::Transform*> customerSpawns;
    // A customer spawn point as the layout gives it: its walk-in path, entrance and whether it
    // is the entrance's point used while the player is at the counter.
    struct CustomerSpawnPlace {
        eng::Transform* point = nullptr;
        std::string pathToShop;
        char entrance = 'A';
        bool forCounter = false;
    };
    std::vector<CustomerSpawnPlace> customerSpawnPlaces;
    // The customers' walk-in paths by name and their walk-out paths (path objects whose children
    // are the points, in file order).
    std::map<std::string, eng::GameObject*> customerPaths;
    std::vector<eng::GameObject*> customerExitPaths;
    // The sky, the sun light, the street's objects (pavement, road, lawn) and how the sun and
    // the street look through the day.
    eng::Sky* sky = nullptr;
    eng::Light* sun = nullptr;
    eng::Vec3 sunAngles{0.f};  // the sun's Euler degrees as the layout gives them
    std::vector<eng::GameObject*> streetObjects;
    StoreSunRecord sunLook;
    // The street's pedestrian spawn points with the sidewalk path each names, and those paths
    // by name (path objects whose children are the points, in file order).
    struct PedestrianSpawnPlace {
        eng::Transform* point = nullptr;
        std::string path;
    };
    std::vector<PedestrianSpawnPlace> pedestrianSpawnPlaces;
    std::map<std::string, eng::GameObject*> pedestrianPaths;
    // The counter bag's resting and landing points.
    eng::Transform* bagDefaultPos = nullptr;
    eng::Transform* bagSpawnPos = nullptr;
    // Volumes: position = centre, local scale = size.
    eng::Transform* shopFloorArea = nullptr;
    eng::Transform* storageArea = nullptr;
    std::vector<eng::Transform*> expansionAreas;     // entry n - 1: expansion n's floor
    std::vector<eng::Transform*> storageExpansionAreas;  // entry n - 1: storage expansion n's floor
    // Entry n - 1: the group holding expansion n's objects (inactive until it is bought).
    std::vector<eng::GameObject*> expansionGroups;
    std::vector<eng::GameObject*> storageExpansionGroups;
    // Entry n - 1: the walls that close storage expansion n.
    std::vector<std::vector<eng::GameObject*>> storageExpansionWalls;
    // Entry n - 1: where the sign selling expansion n stands (null when the layout has none).
    std::vector<eng::Transform*> expansionSigns;
    // Entry n - 1: the walls that close expansion n (removed when it is bought).
    std::vector<std::vector<eng::GameObject*>> expansionWalls;
    std::vector<eng::Light*> interiorLights;
    // The lamps' glows: entry 0 the first store's, entry n expansion n's (off until night).
    std::vector<std::vector<eng::GameObject*>> lightGlows;
    // The open/close sign's board, its two faces and highlight colours.
    eng::GameObject* openCloseSign = nullptr;
    eng::GameObject* signOpenFace = nullptr;
    eng::GameObject* signClosedFace = nullptr;
    eng::Vec4 signRedColor{1.f};
    eng::Vec4 signGreenColor{1.f};
    eng::Transform* storeFrontPlayerPos = nullptr;
    // The tutorial's player placements and its first box's place.
    eng::Transform* checkoutTablePlayerPos = nullptr;
    eng::Transform* stockTablePlayerPos = nullptr;
    eng::Transform* firstBoxSpot = nullptr;
    // The sale's street dressing: the bus's two paths by name (BusPathToStore, BusPathFromStore),
    // the tourists' spots by the parked bus, the shop banners (off until a sale) and the camera
    // shots of its cut-aways by name.
    std::map<std::string, eng::WaypointPath*> busPaths;
    std::vector<eng::Transform*> touristSpots;
    std::vector<eng::GameObject*> saleBanners;
    std::map<std::string, eng::Transform*> cameraShots;
    // Where a gift box of each product category waits, and the free pickups' places.
    std::vector<std::pair<ProductType, eng::Transform*>> giftBoxSpawns;
    eng::Transform* cashPickup = nullptr;
    eng::Transform* energyPickup = nullptr;
    // The cashiers' places: the job seekers' spawn points in file order and the rewarded
    // cashier's spot, each with its index and paths (the record), the hired cashier's place
    // behind the counter and the way a waiting job seeker faces.
    struct CashierPlace {
        eng::Transform* point = nullptr;
        StoreObjectRecord record;
    };
    std::vector<CashierPlace> cashierSpawnPlaces;
    CashierPlace rewardedCashierSpot;
    eng::Transform* cashierCounterPos = nullptr;
    eng::Transform* cashierFrontDir = nullptr;

    // Builds the navigation mesh again from the ground colliders (walkable) and the furniture
    // colliders (obstacles) of the scene; false when nothing is walkable or there is no module.
    bool RebuildNavMesh();
    // Builds ahead, off the main thread, the navigation mesh of the store as it will stand with
    // the given objects switched on or off, for the RebuildNavMesh that follows that change.
    void PrebuildNavMesh(const std::vector<eng::ActiveOverride>& overrides);

protected:
    void Start() override;
};

// The size a texture repeats over on a drawn box of this size: its two largest sides (the top
// of a floor, the face of a wall), in metres.
eng::Vec2 SurfaceSize(const eng::Vec3& size);

}  // namespace garmora

#pragma once
// The store's layout as the content table gives it (assets/layout/store.json): materials, the
// sky, and every object of the store and its street, each with a kind from an explicit table.
//
// Document:
//   { "materials": [ { "name", "color": [r, g, b(, a)], "texture"?, "tiling"?: [u, v] } ],
//     "sky": { "top", "horizon", "ground": colours, "night"?: { the same three } },
//     "sun"?: { "dayColor", "nightColor": colours, "initialYaw", "targetYaw": degrees,
//               "shadowStrengthDay", "shadowStrengthNight": 0 to 1,
//               "floorDayLayer", "floorNightLayer": walkable game layers },
//     "objects": [ { "kind", "name", "position": [x, y, z], "size"?: [x, y, z],
//                    "rotation"?: [x, y, z] (degrees), "material"? | "color"?, "layer"?,
//                    "expansion"?, "opensWithExpansion"?, "storageExpansion"?,
//                    "opensWithStorageExpansion"?, "sells"? (expansion signs), "intensity"?, "range"?, "text"?,
//                    "redColor"?, "greenColor"? (the open/close sign),
//                    "pathToShop", "entrance"?, "forCounter"? (customer spawn points),
//                    "path" (customer path and exit points, pedestrian and bus path points),
//                    "category" (gift box spawn points: a product category),
//                    "behaviours"? (components by kind, engine/core/Behaviours.h) } ] }
//
// Loading collects every error in one pass, each "file: JSON path: message"; the game refuses
// to start when the list is not empty.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviours.h"
#include "engine/core/Math.h"
#include "player_stock/products/ProductTypes.h"

namespace garmora {

// What an object of the layout is. Solids have a mesh and a box collider; props a mesh only;
// anchors and volumes are bare named points and boxes for other parts of the game to use.
enum class StoreObjectKind {
    // solids
    Floor,    // shop and storage floors (walked on, boxes set down on)
    Street,   // pavement and road (walked on)
    Wall,
    Counter,  // the checkout counter
    Door,     // the storage-room door, closed
    OpenCloseSign,  // the open/closed sign's board at the entrance (targeted and used)
    // drawn only
    Prop,     // trim, markings, signs' boards: a box drawn without a collider
    Ceiling,
    Label,    // a text standing in the world
    Light,    // an interior point light
    Sun,      // the directional sun
    LightGlow,      // a lamp's glow, lit at night (drawn only; off at start)
    SignOpenFace,   // the sign's text while the store is open
    SignClosedFace, // the sign's text while the store is closed
    // anchors (a pose)
    PlayerStart,
    StockTableSpot,   // where the store computer's table stands
    CounterSpot,      // where the player stands to serve at the counter
    CheckoutPoint,    // a named place of the checkout (queue slots, waiting spots, counter spots, poses)
    DropPoint,        // where a delivered box is put down; used in turn, in file order
    TruckInPoint,     // the truck's way in, from off-screen to the store front, in file order
    TruckOutPoint,    // the truck's way out, from the store front off-screen
    RackSlot,         // a place on the shop floor for a rack
    CustomerEntrance, // where customers step into the store
    CustomerSpawn,    // where customers appear in the street; pathToShop names its walk in
    CustomerPathPoint,  // a point of a customer's walk in (path), in file order
    CustomerExitPoint,  // a point of a customer's walk out (path), in file order
    CounterBagPoint,    // the counter bag's resting point (BagDefaultPos) and landing point (BagSpawnPos)
    StoreFrontPlayerPos,  // where the player is put in front of the store
    CheckoutTablePlayerPos,  // where the tutorial puts the player by the counter
    StockTablePlayerPos,     // where the tutorial puts the player by the store computer
    FirstBoxSpot,            // where the tutorial's first box stands
    // volumes (position = centre, size = extent)
    ShopFloorArea,    // where store furniture may be placed
    StorageArea,      // where storage furniture may be placed
    ExpansionArea,    // the floor an expansion adds
    // street people
    PedestrianSpawn,      // where a pedestrian appears; pathToShop names the sidewalk path it walks
    PedestrianPathPoint,  // a point of a sidewalk path (path), in file order
    StorageExpansionArea,  // the floor a storage expansion adds to the storage room
    // anchors added with the expansions
    ExpansionSign,    // where the sign that sells expansion `sells` stands
    // the sale's street dressing
    BusPathPoint,     // a point of the tourist bus's way in (BusPathToStore) or out (BusPathFromStore)
    TouristSpot,      // where a tourist stands by the parked bus
    SaleBanner,       // a shop banner that unrolls for the sale (drawn, off until then)
    CameraShot,       // a named camera pose of the sale's cut-aways
    // gifts and free pickups
    GiftBoxSpawn,     // where a gift box of `category` waits; one per product category
    CashPickup,       // where the free-cash pickup stands
    EnergyPickup,     // where the free-energy pickup stands
    // anchors added with the tip jar
    TipJarSpot,       // where the tip jar stands on the counter
    // anchors added with the cashiers
    CashierSpawn,         // where job seekers appear (spawnPosIndex 0, 1, ... in file order), with their four paths
    CashierCounterPos,    // the hired cashier's place behind the counter, facing the till
    CashierFrontDir,      // the way a job seeker waiting inside the entrance faces
    RewardedCashierSpot,  // where the rewarded cashier waits, with its four paths
};

struct StoreKindInfo {
    std::string_view name;  // as written in the table
    StoreObjectKind kind;
};
// The kind table, in the enumeration's order.
const std::vector<StoreKindInfo>& StoreObjectKinds();
std::string_view StoreObjectKindName(StoreObjectKind k);
std::optional<StoreObjectKind> StoreObjectKindFromName(std::string_view name);
bool IsSolid(StoreObjectKind k);
bool IsDrawn(StoreObjectKind k);  // solids, props, ceilings
bool IsVolume(StoreObjectKind k);
bool IsText(StoreObjectKind k);   // labels and the sign's faces

struct StoreMaterialRecord {
    std::string name;
    eng::Vec4 color{1.f};
    std::string texture;  // optional: a picture name (pictures/textures/NAME.png)
    eng::Vec2 tiling{1.f};  // with a texture: repeats per metre of the surface
};

struct StoreSkyColors {
    eng::Vec4 top{0.33f, 0.56f, 0.86f, 1.f};
    eng::Vec4 horizon{0.74f, 0.85f, 0.95f, 1.f};
    eng::Vec4 ground{0.42f, 0.40f, 0.38f, 1.f};
};

struct StoreSkyRecord : StoreSkyColors {
    // The night sky the evening blends to; the day's own colours when the file gives none.
    StoreSkyColors night;
    bool hasNight = false;
};

// How the sun and the street look through the day (the sun light itself is the "sun" object).
struct StoreSunRecord {
    eng::Vec4 dayColor{191 / 255.f, 182 / 255.f, 169 / 255.f, 1.f};
    eng::Vec4 nightColor{27 / 255.f, 27 / 255.f, 27 / 255.f, 1.f};
    float initialYaw = -281.f;  // at 8:00
    float targetYaw = -544.9f;  // at 21:00
    float shadowStrengthDay = 1.f, shadowStrengthNight = 1.f;
    std::string floorDayLayer = "Ground", floorNightLayer = "Ground";
};

struct StoreObjectRecord {
    StoreObjectKind kind = StoreObjectKind::Prop;
    std::string name;  // unique in the file: the scene object's name
    eng::Vec3 position{0.f};
    eng::Vec3 size{1.f};      // solids, props, ceilings, volumes
    eng::Vec3 rotation{0.f};  // Euler degrees
    std::string material;     // a material of the table, or empty with color set
    eng::Vec4 color{1.f};
    std::string layer = "Default";
    int layerIndex = 0;
    int expansion = 0;           // 0: the first store; n: belongs to expansion n (not built until bought)
    int opensWithExpansion = 0;  // walls: removed when expansion n is bought
    int storageExpansion = 0;           // n: belongs to storage expansion n (not built until bought)
    int opensWithStorageExpansion = 0;  // walls: removed when storage expansion n is bought
    int sells = 0;                      // expansion signs: the expansion the sign sells
    float intensity = 1.f;       // lights, the sun
    float range = 10.f;          // lights
    std::string text;            // labels
    float textSize = 0.3f;       // labels: height of one line
    // The open/close sign's highlight colours: while the store is open, while it is closed.
    eng::Vec4 redColor{0.9f, 0.2f, 0.2f, 1.f};
    eng::Vec4 greenColor{0.2f, 0.8f, 0.3f, 1.f};
    // Customer spawn points: the walk-in path, the entrance ('A', 'B' or 'C') and whether it is
    // the entrance's point used while the player stands at the counter.
    std::string pathToShop;
    char entrance = 'A';
    bool forCounter = false;
    std::string path;  // customer path and exit points, pedestrian path points: the path they belong to
    ProductType category = ProductType::clothes;  // gift box spawn points: the product category placed there
    // Cashier spawn points and the rewarded cashier's spot: the index a hire stores and the
    // four paths a cashier walks from there (customerPathPoint paths).
    int spawnPosIndex = 0;
    std::string walkToShopFront, walkToCounter, leaveFromShopFront, leaveFromShopCounter;
    // "big" or "small": built only in that store of the economy variants; empty: in both.
    std::string variant;
    std::vector<eng::BehaviourSpec> behaviours;  // attached once the whole store is built
};

struct StoreLayoutDoc {
    std::vector<StoreMaterialRecord> materials;
    StoreSkyRecord sky;
    StoreSunRecord sun;
    std::vector<StoreObjectRecord> objects;

    const StoreMaterialRecord* FindMaterial(std::string_view name) const;
    // The layout of one store of the economy variants: without the other store's objects.
    StoreLayoutDoc ForVariant(bool smallStore) const;
    // The objects of one kind, in file order.
    std::vector<const StoreObjectRecord*> OfKind(StoreObjectKind k) const;
};

struct StoreLayoutLoad {
    StoreLayoutDoc layout;  // what could be read; use it only when errors is empty
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// The file of the layout, relative to the content folder.
inline constexpr std::string_view kStoreLayoutFile = "layout/store.json";

// Reads and checks the layout from the content folder (eng::AssetsDir() by default).
StoreLayoutLoad LoadStoreLayout(const std::filesystem::path& assetsDir);
StoreLayoutLoad LoadStoreLayout();
// Reads and checks one document; fileName prefixes every error.
StoreLayoutLoad ParseStoreLayout(std::string_view text, std::string_view fileName);
// The errors of the layout in the content folder; empty when the game may start.
std::vector<std::string> StoreLayoutErrors(const std::filesystem::path& assetsDir);
std::vector<std::string> StoreLayoutErrors();

}  // namespace garmora

#pragma once
// The furniture and decor pieces as the content tables give them: assets/furniture/furniture.json
// (shop furniture and storage racks) and assets/decor/decor.json. Read at start-up; every error
// names the file and the JSON path of the field, and the caller refuses to build from a table
// with errors.
//
// furniture.json: {"furniture": [piece...], "storageFurniture": [piece...]}, a piece being
//   {"id", "furnitureName", "unitPrice", "newEconomyPrice" (optional: the new economy's price, else
//    unitPrice), "reqShopLevel", "render", "storingState" (railed, packed,
//    both), "rackProductType" (clothes, purseAndPerfume, shoes, capsAndGlasses, belt), "inShop"}
// decor.json: {"decor": [{"id", "size" ([x, y, z] metres), "color", "decorName", "unitPrice", "newEconomyPrice", "reqShopLevel", "render",
//   "paymentMethod" (cash, rewardedAd), "inShop"}]}
// Ids are unique within a file; list order is template order (the index saves refer to).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "player_stock/furniture/Furniture.h"
#include "progression/boughtable/Boughtable.h"

namespace eng {
class Engine;
}

namespace garmora {

class FurnitureManager;
class DecorManager;
class StorageManager;

struct FurnitureRecord {
    std::string id;
    std::string furnitureName;
    float unitPrice = 0;
    int reqShopLevel = 1;
    std::string render;  // picture name
    FurnitureStoringState storingState = FurnitureStoringState::railed;
    ProductType rackProductType = ProductType::clothes;
    bool inShop = true;  // offered on the furniture page
    float newEconomyPrice = 0;  // the price in the new economy
};

struct DecorRecord {
    std::string id;
    std::string decorName;
    float unitPrice = 0;
    int reqShopLevel = 1;
    std::string render;
    PaymentMethod paymentMethod = PaymentMethod::cash;
    bool inShop = true;
    eng::Vec3 size{0.5f};  // the body, metres
    eng::Vec4 color{1.f};
    float newEconomyPrice = 0;  // the price in the new economy
};

struct FurnitureCatalogue {
    std::vector<FurnitureRecord> furniture;
    std::vector<FurnitureRecord> storageFurniture;
    std::vector<DecorRecord> decor;
};

struct FurnitureCatalogueLoad {
    FurnitureCatalogue catalogue;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kFurnitureCatalogueFile = "furniture/furniture.json";
inline constexpr std::string_view kDecorCatalogueFile = "decor/decor.json";

// Reads both tables from the content folder.
FurnitureCatalogueLoad LoadFurnitureCatalogue(const std::filesystem::path& assetsDir);
FurnitureCatalogueLoad LoadFurnitureCatalogue();
// One document each; fileName prefixes every error. Results go into load.catalogue.
void ParseFurnitureTable(std::string_view text, std::string_view fileName, FurnitureCatalogueLoad& load);
void ParseDecorTable(std::string_view text, std::string_view fileName, FurnitureCatalogueLoad& load);

// The three managers of the current scene with one inactive template per piece (a Furniture or
// Decor with its Boughtable, priced at the piece's unit price), their template lists and their
// shop lists.
struct FurnitureManagers {
    FurnitureManager* furniture = nullptr;
    StorageManager* storage = nullptr;
    DecorManager* decor = nullptr;
};
FurnitureManagers CreateFurnitureAndDecor(eng::Engine& engine, const FurnitureCatalogue& catalogue);

}  // namespace garmora

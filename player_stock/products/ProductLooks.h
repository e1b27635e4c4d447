#pragma once
// How an item of a product looks (assets/products/looks.json): per kind of product ("clothes",
// "purseAndPerfume", "shoes", "cap", "glasses", "belt") the primitive parts of its folded look
// (in a box, on a table) and of its hanging look; per product id its two colours, which parts
// name as "main" and "trim" (a part may give its own "#RRGGBB" instead):
//
//   { "looks": { "clothes": { "folded": [ { "shape": "Box", "position": [x, y, z],
//                                           "rotation"?: [x, y, z], "size": [x, y, z],
//                                           "color": "main" } ], "railed": [ ... ] }, ... },
//     "colors": { "white-basic-tee": ["#F2F2F0", "#8C8F94"], ... } }
//
// Every product of the product tables needs its colours; LooksErrors checks that.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "player_stock/products/ProductTypes.h"

namespace eng {
class GameObject;
}

namespace garmora {

class Product;

struct LookPart {
    eng::PrimitiveShape shape = eng::PrimitiveShape::Box;
    eng::Vec3 position{0.f};
    eng::Vec3 rotation{0.f};
    eng::Vec3 size{0.1f};
    int colorSlot = 0;               // 0 main, 1 trim; -1 uses fixedColor
    eng::Vec4 fixedColor{1.f};
};

struct ProductLook {
    std::vector<LookPart> folded;
    std::vector<LookPart> railed;
};

struct ProductLooksTable {
    std::map<std::string, ProductLook> looks;                   // by look kind
    std::map<std::string, std::array<eng::Vec4, 2>> colors;     // by product id

    // The look kind of a product: its category, or "cap"/"glasses" for caps and glasses.
    static std::string KindOf(ProductType type, ProductEnum kind);
    // Builds the three looks of an item as inactive children of `item`: "Folded", "Railed" (with a
    // clip player: "RailedSway" by default, "Fold" when it goes back into a box) and "RailedStill",
    // and sets them on the product. Nothing for a kind the table lacks (logged).
    void BuildLooks(eng::GameObject& item, Product& product) const;
};

struct ProductLooksLoad {
    ProductLooksTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

ProductLooksLoad LoadProductLooks(const std::filesystem::path& assetsDir);
ProductLooksLoad LoadProductLooksFromText(const std::string& text, const std::string& file = "looks.json");
// The table's errors, then every product of the product tables without colours.
std::vector<std::string> ProductLooksErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora

#pragma once
// The kinds and identifiers of products, with their names as the content tables spell them.
// The numeric values are stored in saves and compared by racks: never renumber them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/persist/JsonRecord.h"

namespace garmora {

// A product's category: decides its box kind, the box's layout list and the racks that take it.
enum class ProductType { clothes = 0, purseAndPerfume = 1, shoes = 2, capsAndGlasses = 3, belt = 4 };

// Which of the two caps-and-glasses kinds a product is; meaningless for other categories.
enum class ProductEnum { glasses = 0, cap = 1 };

// The target group shown by the catalogue card's icon.
enum class ProductGender { unisex = 0, male = 1, female = 2, trans = 3, lgbtq = 4 };

// An item's look: folded in a box or on a table, or on a hanger.
enum class ProductState { packed = 0, railed = 1 };

// Shelf height of a product placement.
enum class ProductPlacement { High = 0, Mid = 1, Low = 2, Lowest = 3 };

// Every product's identifier: none, six generic ones per licence 0 to 9 (product_i_Lk = 1 + 6k + i),
// then the named families, each numbered from 1.
enum class ProductID {
    none = 0,
    product_0_L0 = 1,
    product_1_L0 = 2,
    product_2_L0 = 3,
    product_3_L0 = 4,
    product_4_L0 = 5,
    product_5_L0 = 6,
    product_0_L1 = 7,
    product_1_L1 = 8,
    product_2_L1 = 9,
    product_3_L1 = 10,
    product_4_L1 = 11,
    product_5_L1 = 12,
    product_0_L2 = 13,
    product_1_L2 = 14,
    product_2_L2 = 15,
    product_3_L2 = 16,
    product_4_L2 = 17,
    product_5_L2 = 18,
    product_0_L3 = 19,
    product_1_L3 = 20,
    product_2_L3 = 21,
    product_3_L3 = 22,
    product_4_L3 = 23,
    product_5_L3 = 24,
    product_0_L4 = 25,
    product_1_L4 = 26,
    product_2_L4 = 27,
    product_3_L4 = 28,
    product_4_L4 = 29,
    product_5_L4 = 30,
    product_0_L5 = 31,
    product_1_L5 = 32,
    product_2_L5 = 33,
    product_3_L5 = 34,
    product_4_L5 = 35,
    product_5_L5 = 36,
    product_0_L6 = 37,
    product_1_L6 = 38,
    product_2_L6 = 39,
    product_3_L6 = 40,
    product_4_L6 = 41,
    product_5_L6 = 42,
    product_0_L7 = 43,
    product_1_L7 = 44,
    product_2_L7 = 45,
    product_3_L7 = 46,
    product_4_L7 = 47,
    product_5_L7 = 48,
    product_0_L8 = 49,
    product_1_L8 = 50,
    product_2_L8 = 51,
    product_3_L8 = 52,
    product_4_L8 = 53,
    product_5_L8 = 54,
    product_0_L9 = 55,
    product_1_L9 = 56,
    product_2_L9 = 57,
    product_3_L9 = 58,
    product_4_L9 = 59,
    product_5_L9 = 60,
    t_shirts_1 = 61,
    t_shirts_2 = 62,
    t_shirts_3 = 63,
    t_shirts_4 = 64,
    handbags_1 = 65,
    handbags_2 = 66,
    handbags_3 = 67,
    handbags_4 = 68,
    handbags_5 = 69,
    handbags_6 = 70,
    handbags_7 = 71,
    womensFormal_1 = 72,
    womensFormal_2 = 73,
    womensFormal_3 = 74,
    womensFormal_4 = 75,
    womensFormal_5 = 76,
    mensFormal_1 = 77,
    mensFormal_2 = 78,
    mensFormal_3 = 79,
    mensFormal_4 = 80,
    mensFormal_5 = 81,
    footwear_1 = 82,
    footwear_2 = 83,
    footwear_3 = 84,
    footwear_4 = 85,
    footwear_5 = 86,
    beltsNbuckles_1 = 87,
    beltsNbuckles_2 = 88,
    beltsNbuckles_3 = 89,
    beltsNbuckles_4 = 90,
    mensSports_1 = 91,
    mensSports_2 = 92,
    mensSports_3 = 93,
    mensSports_4 = 94,
    mensSports_5 = 95,
    mensSports_6 = 96,
    mensSports_7 = 97,
    eyewear_1 = 98,
    eyewear_2 = 99,
    eyewear_3 = 100,
    eyewear_4 = 101,
    eyewear_5 = 102,
    casualWear_1 = 103,
    casualWear_2 = 104,
    casualWear_3 = 105,
    casualWear_4 = 106,
    womensSports_1 = 107,
    womensSports_2 = 108,
    womensSports_3 = 109,
    womensSports_4 = 110,
    womensSports_5 = 111,
    womensSports_6 = 112,
    womensSports_7 = 113,
    winterWear_1 = 114,
    winterWear_2 = 115,
    winterWear_3 = 116,
    winterWear_4 = 117,
    winterWear_5 = 118,
    winterWear_6 = 119,
    perfumes_1 = 120,
    perfumes_2 = 121,
    perfumes_3 = 122,
    perfumes_4 = 123,
    perfumes_5 = 124,
    hatsNcaps_1 = 125,
    hatsNcaps_2 = 126,
    hatsNcaps_3 = 127,
    hatsNcaps_4 = 128,
    hatsNcaps_5 = 129,
};

inline constexpr int kProductIDCount = 130;  // none included

// Holder of the product's icon (a texture name).
struct ProductIdentity {
    std::string Icon;
    GM_JSON_RECORD(ProductIdentity, Icon)
};

// Names as the content tables write them, and back. The "from" functions give no value for a
// name that is not one of the enumeration's (names are case-sensitive).
std::string_view ProductIDName(ProductID id);
std::optional<ProductID> ProductIDFromName(std::string_view name);
std::string_view ProductTypeName(ProductType t);
std::optional<ProductType> ProductTypeFromName(std::string_view name);
std::string_view ProductEnumName(ProductEnum e);
std::optional<ProductEnum> ProductEnumFromName(std::string_view name);
std::string_view ProductGenderName(ProductGender g);
std::optional<ProductGender> ProductGenderFromName(std::string_view name);

}  // namespace garmora

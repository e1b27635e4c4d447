/*
 * Translates the product enums to and from the names used in the content tables. Each enum has one
 * array of names in which the position is the enum's numeric value, and two templates do the work
 * in either direction. The public functions only pair an enum with its array, so the order of the
 * entries is what keeps names and values together.
 */
#include "player_stock/products/ProductTypes.h"

#include <algorithm>
#include <cstddef>

namespace garmora {

namespace {

// An entry inserted or moved shifts the value of the names after it. "none" has to stay first,
// because the catalogue check starts counting at 1. Six names follow for each L number, so
// "product_0_L0" is 1, "product_0_L1" is 7 and "product_5_L9" is 60; "t_shirts_1" comes next at
// 61.
constexpr std::array<std::string_view, kProductIDCount> kProductIDNames = {
    "none",
    "product_0_L0",
    "product_1_L0",
    "product_2_L0",
    "product_3_L0",
    "product_4_L0",
    "product_5_L0",
    "product_0_L1",
    "product_1_L1",
    "product_2_L1",
    "product_3_L1",
    "product_4_L1",
    "product_5_L1",
    "product_0_L2",
    "product_1_L2",
    "product_2_L2",
    "product_3_L2",
    "product_4_L2",
    "product_5_L2",
    "product_0_L3",
    "product_1_L3",
    "product_2_L3",
    "product_3_L3",
    "product_4_L3",
    "product_5_L3",
    "product_0_L4",
    "product_1_L4",
    "product_2_L4",
    "product_3_L4",
    "product_4_L4",
    "product_5_L4",
    "product_0_L5",
    "product_1_L5",
    "product_2_L5",
    "product_3_L5",
    "product_4_L5",
    "product_5_L5",
    "product_0_L6",
    "product_1_L6",
    "product_2_L6",
    "product_3_L6",
    "product_4_L6",
    "product_5_L6",
    "product_0_L7",
    "product_1_L7",
    "product_2_L7",
    "product_3_L7",
    "product_4_L7",
    "product_5_L7",
    "product_0_L8",
    "product_1_L8",
    "product_2_L8",
    "product_3_L8",
    "product_4_L8",
    "product_5_L8",
    "product_0_L9",
    "product_1_L9",
    "product_2_L9",
    "product_3_L9",
    "product_4_L9",
    "product_5_L9",
    "t_shirts_1",
    "t_shirts_2",
    "t_shirts_3",
    "t_shirts_4",
    "handbags_1",
    "handbags_2",
    "handbags_3",
    "handbags_4",
    "handbags_5",
    "handbags_6",
    "handbags_7",
    "womensFormal_1",
    "womensFormal_2",
    "womensFormal_3",
    "womensFormal_4",
    "womensFormal_5",
    "mensFormal_1",
    "mensFormal_2",
    "mensFormal_3",
    "mensFormal_4",
    "mensFormal_5",
    "footwear_1",
    "footwear_2",
    "footwear_3",
    "footwear_4",
    "footwear_5",
    "beltsNbuckles_1",
    "beltsNbuckles_2",
    "beltsNbuckles_3",
    "beltsNbuckles_4",
    "mensSports_1",
    "mensSports_2",
    "mensSports_3",
    "mensSports_4",
    "mensSports_5",
    "mensSports_6",
    "mensSports_7",
    "eyewear_1",
    "eyewear_2",
    "eyewear_3",
    "eyewear_4",
    "eyewear_5",
    "casualWear_1",
    "casualWear_2",
    "casualWear_3",
    "casualWear_4",
    "womensSports_1",
    "womensSports_2",
    "womensSports_3",
    "womensSports_4",
    "womensSports_5",
    "womensSports_6",
    "womensSports_7",
    "winterWear_1",
    "winterWear_2",
    "winterWear_3",
    "winterWear_4",
    "winterWear_5",
    "winterWear_6",
    "perfumes_1",
    "perfumes_2",
    "perfumes_3",
    "perfumes_4",
    "perfumes_5",
    "hatsNcaps_1",
    "hatsNcaps_2",
    "hatsNcaps_3",
    "hatsNcaps_4",
    "hatsNcaps_5",
};
// Positions are values here too: "shoes" reads as 2 and "belt" as 4.
constexpr std::array<std::string_view, 5> kProductTypeNames = {"clothes", "purseAndPerfume", "shoes", "capsAndGlasses",
                                                               "belt"};
// "glasses" reads as 0 and "cap" as 1.
constexpr std::array<std::string_view, 2> kProductEnumNames = {"glasses", "cap"};
constexpr std::array<std::string_view, 5> kProductGenderNames = {"unisex", "male", "female", "trans", "lgbtq"};

// Gives an empty view for a value outside the array. A negative value becomes a very large index
// in the cast, so the single upper bound covers both ends.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view{};
}

// Searches from the front for an exact match, case included, and casts the position to the enum:
// "female" is found at 2. E appears only in the return type, so callers have to name it.
template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<E>(it - names.begin());
}

}  // namespace

std::string_view ProductIDName(ProductID id) { return NameOf(kProductIDNames, id); }
// Reader::Kind takes this function and its three siblings by pointer, so they must all keep the
// form of one string_view in and an optional enum out.
std::optional<ProductID> ProductIDFromName(std::string_view name) { return ValueOf<ProductID>(kProductIDNames, name); }
std::string_view ProductTypeName(ProductType t) { return NameOf(kProductTypeNames, t); }
std::optional<ProductType> ProductTypeFromName(std::string_view name) {
    return ValueOf<ProductType>(kProductTypeNames, name);
}
std::string_view ProductEnumName(ProductEnum e) { return NameOf(kProductEnumNames, e); }
std::optional<ProductEnum> ProductEnumFromName(std::string_view name) {
    return ValueOf<ProductEnum>(kProductEnumNames, name);
}
std::string_view ProductGenderName(ProductGender g) { return NameOf(kProductGenderNames, g); }
std::optional<ProductGender> ProductGenderFromName(std::string_view name) {
    return ValueOf<ProductGender>(kProductGenderNames, name);
}

}  // namespace garmora

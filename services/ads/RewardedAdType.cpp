/*
 * Turns a reward kind into its fixed event texts by using the enum value as an index into one
 * table.
 */
#include "services/ads/RewardedAdType.h"

namespace garmora {

namespace {
struct KindRow {
    const char* name;
    const char* placement;
};
// The rows must stand in the order of the enum values, since nothing else ties them together:
// Delivery is 2 and reads the third row, giving "Fast_Delivery".
constexpr KindRow kKinds[] = {
    {"Cash", "Shop_Cash"},
    {"Energy", "Shop_Energy"},
    {"Delivery", "Fast_Delivery"},
    {"Box", "Gift_Box"},
    {"LevelUpDoubleReward", "LevelUp_DoubleReward"},
    {"floorTexture", "Store_Decoration_Floor"},
    {"wallTexture", "Store_Decoration_Wall"},
    {"HireCashier", "Hire_Cashier"},
    {"storeName", "Name_Store"},
    {"BlackFriday", "Black_Friday"},
    {"tipClaim", "Tip_Claim"},
    {"HireCashierPopUp", "Hire_Cashier_PopUp"},
    {"BoxesStack", "Boxes_Stack"},
};
const KindRow* Row(RewardedAdType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(std::size(kKinds)) ? &kKinds[i] : nullptr;
}
}  // namespace

const char* RewardedAdTypeName(RewardedAdType type) {
    const KindRow* row = Row(type);
    return row ? row->name : "NULL";
}

const char* RewardedAdTypePlacement(RewardedAdType type, bool cash3D, bool energy3D) {
    // Each flag counts only for its own kind, so Energy with only cash3D set still gives
    // "Shop_Energy".
    if (type == RewardedAdType::Cash && cash3D) return "Env_Cash";
    if (type == RewardedAdType::Energy && energy3D) return "Env_Energy";
    const KindRow* row = Row(type);
    return row ? row->placement : "NULL";
}

}  // namespace garmora

#pragma once
// The catalogue line of a product, furniture or decor template: what the order cart holds and
// the delivery turns into a box. Exactly one of product, furniture and decor is set, by type.
#include "engine/core/Component.h"

namespace garmora {

class Product;
class Furniture;
class Decor;

enum class BoughtableType { wearable = 0, furniture = 1, decor = 2 };
enum class PaymentMethod { cash = 0, rewardedAd = 1 };

class Boughtable : public eng::Component {
public:
    BoughtableType boughtableType = BoughtableType::wearable;
    Product* product = nullptr;
    Furniture* furniture = nullptr;
    Decor* decor = nullptr;
    float perBoxPrice = 0;  // dollars: one box of the product, or one furniture or decor piece
    PaymentMethod paymentMethod = PaymentMethod::cash;

    bool IsCash() const { return paymentMethod == PaymentMethod::cash; }
};

}  // namespace garmora

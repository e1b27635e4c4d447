#pragma once
// A decor piece: decorates the store and holds no products. The component sits on the piece's
// template (built from the content tables) and on every copy placed in the store. Here: what
// the catalogue and the order road read of it.
#include <string>

#include "engine/core/Component.h"
#include "progression/boughtable/Boughtable.h"

namespace garmora {

class Decor : public eng::Component {
public:
    std::string contentId;  // the readable id of the piece's row in the content tables
    int myIndexInDecorManager = 0;
    PaymentMethod paymentMethod = PaymentMethod::cash;
    float unitPrice = 0;       // dollars, the catalogue price
    std::string decorRender;   // picture on the catalogue card and the box label
    Boughtable* boughtable = nullptr;
    std::string decorName;
    int reqShopLevel = 1;

    bool IsCash() const { return paymentMethod == PaymentMethod::cash; }
};

}  // namespace garmora

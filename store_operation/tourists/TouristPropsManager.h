#pragma once
// The tourist prop a figure carries (camera, map or backpack): ActivateARandomProp hides them all
// and shows one drawn uniformly; DeActivateAllProps hides them all. A figure standing at the bus
// (isTouristAtBus) draws one each time it wakes; a sale shopper draws one on its way to the shop.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class TouristPropsManager : public eng::Component {
public:
    bool isTouristAtBus = false;
    std::vector<eng::GameObject*> props;
    int randomIndex = -1;

    void ActivateARandomProp();
    void DeActivateAllProps();
    // The name of the prop showing, or empty.
    std::string ShownProp() const;

protected:
    void OnEnable() override;
};

}  // namespace garmora

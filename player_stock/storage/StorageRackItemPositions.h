#pragma once
// One slot of a storage rack: where a box of each category rests in it, and whether it holds one.
#include "engine/core/Component.h"

namespace eng {
class Transform;
}

namespace garmora {

class StorageRackItemPositions : public eng::Component {
public:
    eng::Transform* clothesBoxPos = nullptr;
    eng::Transform* shoesBoxPos = nullptr;
    eng::Transform* purseAndPerfumeBoxPos = nullptr;
    eng::Transform* glassesBoxPos = nullptr;
    eng::Transform* capsBoxPos = nullptr;
    eng::Transform* beltsBoxPos = nullptr;
    bool isOccupied = false;
};

}  // namespace garmora

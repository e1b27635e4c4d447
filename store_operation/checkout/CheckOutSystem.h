#pragma once
// The checkout at the counter. The day end resets it; scanning and payment join with the counter.
#include "engine/core/Component.h"

namespace garmora {

class CheckOutSystem : public eng::Component {
public:
    void ResetCheckOut() {}
};

}  // namespace garmora

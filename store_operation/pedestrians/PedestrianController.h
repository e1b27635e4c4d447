#pragma once
// One pedestrian of the street. This first part holds its build and its path walker.
#include "engine/core/Component.h"
#include "store_operation/customers/Gender.h"

namespace garmora {

class MoveOnPath;

class PedestrianController : public eng::Component {
public:
    Gender gender = Gender::Female;  // template
    MoveOnPath* moveOnPath = nullptr;

protected:
    void Awake() override;
};

}  // namespace garmora

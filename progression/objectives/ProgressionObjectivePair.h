#pragma once
// One saved goal of the objective queue: its number and what it points to.
#include "engine/persist/JsonRecord.h"
#include "progression/objectives/ProgressionObjectiveType.h"

namespace garmora {

struct ProgressionObjectivePair {
    int key = 0;
    ProgressionObjectiveType ProgressionObjectiveValue = ProgressionObjectiveType::licenseAvailable;

    ProgressionObjectivePair() = default;
    ProgressionObjectivePair(int k, ProgressionObjectiveType v) : key(k), ProgressionObjectiveValue(v) {}

    GM_JSON_RECORD(ProgressionObjectivePair, key, ProgressionObjectiveValue)
};

}  // namespace garmora

#pragma once
// A rotation as the save files write it: {"x":..,"y":..,"z":..,"w":..}. A new record is the
// identity rotation.
#include "engine/core/Math.h"
#include "engine/persist/JsonRecord.h"

namespace garmora {

struct QuaternionData {
    float x = 0, y = 0, z = 0, w = 1;
    QuaternionData() = default;
    QuaternionData(const eng::Quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}  // NOLINT: from a transform
    eng::Quat ToQuat() const { return eng::Quat(w, x, y, z); }
    GM_JSON_RECORD(QuaternionData, x, y, z, w)
};

}  // namespace garmora

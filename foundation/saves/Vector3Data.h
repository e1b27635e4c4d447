#pragma once
// A 3D vector as the save files write it: {"x":..,"y":..,"z":..}.
#include "engine/core/Math.h"
#include "engine/persist/JsonRecord.h"

namespace garmora {

struct Vector3Data {
    float x = 0, y = 0, z = 0;
    Vector3Data() = default;
    Vector3Data(const eng::Vec3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: written from a transform
    eng::Vec3 ToVec3() const { return {x, y, z}; }
    GM_JSON_RECORD(Vector3Data, x, y, z)
};

}  // namespace garmora

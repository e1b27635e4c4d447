#pragma once
// Whether a saved position and rotation can be put on a transform: every number finite and the
// rotation not the zero quaternion (it is normalised when applied).
#include <cmath>

#include "foundation/saves/QuaternionData.h"
#include "foundation/saves/Vector3Data.h"

namespace garmora {

inline bool UsablePose(const Vector3Data& p, const QuaternionData& q) {
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        if (!std::isfinite(v)) return false;
    return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-6f;
}

}  // namespace garmora

#pragma once
// The saved record of one placed decor item.
#include "engine/persist/JsonRecord.h"
#include "foundation/saves/QuaternionData.h"
#include "foundation/saves/Vector3Data.h"

namespace garmora {

struct DecorData {
    int decorPrefabIndexInDecorManager = 0;
    int myKey = 0;
    Vector3Data decorPosition;
    QuaternionData decorRotation;

    GM_JSON_RECORD(DecorData, decorPrefabIndexInDecorManager, myKey, decorPosition, decorRotation)
};

}  // namespace garmora

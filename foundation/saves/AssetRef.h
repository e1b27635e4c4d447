#pragma once
// How a save record writes a reference to a scene or asset object (a template, an icon, a live
// component): the serialiser's reference form, an object with the referenced object's id.
// Nothing is rebuilt from it on load; the owning manager links the live object again.
#include "engine/persist/JsonRecord.h"

namespace garmora {

struct AssetRef {
    int instanceID = 0;
    GM_JSON_RECORD(AssetRef, instanceID)
};

}  // namespace garmora

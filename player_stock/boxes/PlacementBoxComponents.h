#pragma once
// The placement ghost of a box: the translucent look tinted green or red while the box is being
// set down, and the bounds (a few millimetres inside the box) that give the ghost's size for the
// search for a surface and the overlap test, and whose centre is the overlap test's centre. The
// ghost object (Box::placementBox) is switched on only while the box is being placed.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class MeshRenderer;
}

namespace garmora {

class Box;

class PlacementBoxComponents : public eng::Component {
public:
    eng::MeshRenderer* placementBoxBounds = nullptr;
    std::vector<eng::MeshRenderer*> boxMeshrenderers;  // the ghost parts that are tinted
    float placementBoxYPos = 0;                         // the ghost's height when no surface is found
    std::vector<eng::MeshRenderer*> quads;              // picture quads on the ghost's long sides
    Box* box = nullptr;
    float groundOffset = 0;
    // The box's height: its centre stands half of it above the surface (the box's root is
    // unscaled; its size is the box table's).
    float boxHeight = 0;

    // Puts a picture (the product's, the furniture's or the decor's) on every picture quad, so
    // the ghost shows what the box holds.
    void DressPictures(const std::string& picture);
};

}  // namespace garmora

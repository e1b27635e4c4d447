#pragma once
// The cashiers' markers as content ("markers" of assets/cashiers/cashiers.json): the arrow over a
// job seeker, the faster cashier's marker over a rewarded one, the sparkles around a working
// rewarded cashier, and at the rewarded cashier's spot its sparkles and its floor marker. Each is
// a model of primitive parts (read as the character rigs' nodes are), whether it is shown before
// the code switches it, an optional bob and turn, and optional particles thrown from a ring:
//
//   "markers": {"indicatingArrow": {"shown": true, "bob": {"height": 0.06, "period": 1.2},
//                                   "spin": 120, "model": {"name": "IndicatingArrow",
//                                   "position": [0, 2.05, 0], "parts": [...]}},
//               "fasterCashierParticles": {"model": {...}, "particles": {"rate": 14, "lifetime": 1.2,
//                   "speed": [0.2, 0.5], "spread": 25, "gravity": -0.4, "drag": 0.5,
//                   "size": 0.05, "radius": 0.45, "colors": ["#F5C518"]}}, ...}
//
// Motion and particles run on game time, so a paused game holds them.
//   update (MarkerMotion): bob and turn.  update (ParticleStream): throws `rate` flakes a second.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/persist/JsonRecord.h"
#include "store_operation/characters/CharacterTable.h"

namespace eng {
class Engine;
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class CashierController;
class RewardedCashierManager;

struct MarkerParticlesRecord {
    float rate = 10;  // flakes a second
    float lifetime = 1.2f;
    float speedMin = 0.2f, speedMax = 0.5f;
    float spread = 25;    // degrees around up
    float gravity = -0.4f;  // below 0 lifts the flakes
    float drag = 0.5f;
    float size = 0.05f;
    float radius = 0.4f;  // the ring the flakes leave from
    std::vector<eng::Vec4> colors;
};

struct CashierMarkerRecord {
    RigNode model;
    bool shown = false;  // before any code switches it
    float bobHeight = 0, bobPeriod = 1;
    float spin = 0;  // degrees a second about up
    bool hasParticles = false;
    MarkerParticlesRecord particles;
};

// The markers in the order the snapshot lists them.
struct CashierMarkerSet {
    CashierMarkerRecord indicatingArrow, fasterCashierIndicator, fasterCashierParticles;
    CashierMarkerRecord cashierParticles, cashierAppearedIndicator;
    bool loaded = false;
};

// Reads the "markers" object at /markers; faults go to errors as "file: /markers/...: reason".
CashierMarkerSet ReadCashierMarkers(const eng::json::Json& markers, const std::string& file,
                                    std::vector<std::string>& errors);

// Bobs and turns its object about the pose it was given.
class MarkerMotion : public eng::Component {
public:
    eng::Vec3 basePosition{0.f};
    eng::Quat baseRotation = eng::kIdentityQuat;
    float bobHeight = 0, bobPeriod = 1, spin = 0;

protected:
    void Update() override;
};

// Throws particles from a ring around its object while it is active.
class ParticleStream : public eng::Component {
public:
    float rate = 10, radius = 0;
    eng::Vec3 basePosition{0.f};

protected:
    void Update() override;

private:
    float owed_ = 0;
};

// A marker built from its record under parent, in its shown state.
eng::GameObject* BuildCashierMarker(eng::Engine& engine, const CashierMarkerRecord& record, eng::Transform* parent,
                                    int layer);
// The three markers of a cashier character.
void AddCashierMarkers(CashierController& cashier, const CashierMarkerSet& markers);
// The spot markers of the rewarded cashier, at its spot.
void AddRewardedSpotMarkers(RewardedCashierManager& manager, const CashierMarkerSet& markers, eng::Transform* spot);
// The names of the shown markers of a cashier, and of the rewarded spot, in the set's order.
std::vector<std::string> ShownCashierMarkers(const CashierController& cashier);
std::vector<std::string> ShownSpotMarkers(const RewardedCashierManager& manager);

}  // namespace garmora

/*
 * Turns the cashiers' marker content into scene objects and keeps them moving. ReadCashierMarkers
 * checks the JSON through Reader, gathers faults in one list and sets loaded when reading the
 * markers adds none. AddCashierMarkers and AddRewardedSpotMarkers build nothing from a set that is
 * not loaded. BuildCashierMarker gives the model a MarkerMotion and an emitter child with a
 * ParticleStream where the record calls for them, and both then run from their own Update.
 */
#include "store_operation/cashiers/CashierMarkers.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/persist/TableReader.h"
#include "engine/render/Particles.h"
#include "engine/ui/Graphic.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/RewardedCashierManager.h"
#include "store_operation/characters/CharacterFactory.h"

namespace garmora {

namespace {

using eng::json::Json;

// Fills records that already hold defaults. A missing optional key or a bad number leaves the
// default in place, and a fault is added to the error list while reading goes on, so one pass can
// report several.
class Reader : public eng::json::TableReader {
public:
    using TableReader::TableReader;

    // A finite number; min/max bound it (inclusive unless above is set).
    bool Number(const Json& o, const std::string& at, const char* key, float& out, double min, bool above,
                bool required = false) {
        const Json* v = o.contains(key) ? &o[key] : nullptr;
        if (!v) {
            if (required) Error(at + "/" + key, "missing");
            return false;
        }
        // The type is tested first, so get<double> is reached only for a number. With min 0 and
        // above set, 0 is refused and 0.01 is taken; values from 1e6 up are refused whatever min
        // is.
        const bool ok = v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() < 1e6 &&
                        (above ? v->get<double>() > min : v->get<double>() >= min);
        if (!ok) {
            // A min of -1e6 stands for no lower bound worth naming. A whole min is printed without
            // decimals, so a rate of -3 reads "-3 must be a number above 0".
            const std::string bound = min <= -1e6              ? ""
                                      : min == std::floor(min) ? std::to_string(static_cast<long long>(min))
                                                               : Json(min).dump();
            Error(at + "/" + key, v->dump() + " must be a number" +
                                      (bound.empty() ? "" : (above ? " above " : " of at least ") + bound));
            return false;
        }
        out = v->get<float>();
        return true;
    }

    // Walks the model's tree. The first bad part ends the check of its node and of the children
    // below it, while sibling nodes are still checked; the error names the model's path and not
    // the node's.
    void Colors(const RigNode& n, const std::string& at) {
        for (const RigPart& p : n.parts)
            if (p.color.empty() || p.color[0] != '#') {
                Error(at, "part colours must be #RRGGBB (a marker has no colour slots)");
                return;
            }
        for (const RigNode& c : n.children) Colors(c, at);
    }

    void Particles(const Json& o, const std::string& at, MarkerParticlesRecord& p) {
        if (!o.is_object()) {
            Error(at, "must be an object");
            return;
        }
        OnlyKeys(o, at, {"rate", "lifetime", "speed", "spread", "gravity", "drag", "size", "radius", "colors"});
        // The two flags at the end are above and required: rate, lifetime and size must be given
        // and be greater than 0. The other numbers keep the record's default when absent.
        Number(o, at, "rate", p.rate, 0, true, true);
        Number(o, at, "lifetime", p.lifetime, 0, true, true);
        Number(o, at, "spread", p.spread, 0, false);
        // Number takes no upper limit of its own choosing, so this one is tested afterwards. The
        // value is already stored by then, but the error keeps the set from counting as loaded.
        if (p.spread > 180) Error(at + "/spread", "must be 180 degrees or less");
        Number(o, at, "gravity", p.gravity, -1e6, true);
        Number(o, at, "drag", p.drag, 0, false);
        Number(o, at, "size", p.size, 0, true, true);
        Number(o, at, "radius", p.radius, 0, false);
        if (const Json* s = o.contains("speed") ? &o["speed"] : nullptr) {
            // The size is tested before the elements are indexed. Equal ends pass, so [0.5, 0.5]
            // gives one fixed speed, while [0.5, 0.2] is refused.
            if (!s->is_array() || s->size() != 2 || !(*s)[0].is_number() || !(*s)[1].is_number() ||
                (*s)[0].get<double>() < 0 || (*s)[1].get<double>() < (*s)[0].get<double>() || (*s)[1].get<double>() > 1e3)
                Error(at + "/speed", "must be [min, max] with 0 <= min <= max");
            else
                p.speedMin = (*s)[0].get<float>(), p.speedMax = (*s)[1].get<float>();
        }
        const Json* c = o.contains("colors") ? &o["colors"] : nullptr;
        if (!c || !c->is_array() || c->empty()) {
            Error(at + "/colors", "must list one #RRGGBB colour or more");
            return;
        }
        // A bad entry is skipped and the loop goes on, so each bad colour is reported under its
        // own index.
        for (std::size_t i = 0; i < c->size(); ++i) {
            eng::ui::Color col;
            if (!(*c)[i].is_string() || (*c)[i].get<std::string>().empty() || (*c)[i].get<std::string>()[0] != '#' ||
                !eng::ui::ParseColor((*c)[i].get<std::string>(), col)) {
                Error(at + "/colors/" + std::to_string(i), (*c)[i].dump() + " is not a #RRGGBB colour");
                continue;
            }
            p.colors.push_back({col.r, col.g, col.b, col.a});
        }
    }

    CashierMarkerRecord Marker(const Json& o, const std::string& at) {
        CashierMarkerRecord m;
        if (!o.is_object()) {
            Error(at, "must be an object");
            return m;
        }
        OnlyKeys(o, at, {"shown", "bob", "spin", "model", "particles"});
        if (o.contains("shown")) {
            if (o["shown"].is_boolean())
                m.shown = o["shown"].get<bool>();
            else
                Error(at + "/shown", "must be true or false");
        }
        // The bob may be left out, but once present it needs both keys. The period must be above 0
        // because MarkerMotion divides by it; a height of 0 is allowed and means no bob.
        if (o.contains("bob")) {
            const Json& b = o["bob"];
            if (!b.is_object()) {
                Error(at + "/bob", "must be an object");
            } else {
                OnlyKeys(b, at + "/bob", {"height", "period"});
                Number(b, at + "/bob", "height", m.bobHeight, 0, false, true);
                Number(b, at + "/bob", "period", m.bobPeriod, 0, true, true);
            }
        }
        Number(o, at, "spin", m.spin, -1e6, true);
        if (!o.contains("model")) {
            Error(at + "/model", "missing");
        } else {
            // The model reader is handed the same error list, so a fault it adds there also keeps
            // the set from loading.
            m.model = ReadRigNode(o["model"], file_, at + "/model", errors_);
            Colors(m.model, at + "/model");
        }
        if (o.contains("particles")) {
            m.hasParticles = true;
            Particles(o["particles"], at + "/particles", m.particles);
        }
        return m;
    }
};

// An object waiting to be destroyed counts as not shown, even if it is still switched on.
bool Shown(const eng::Ref<eng::GameObject>& go) {
    const eng::GameObject* g = go.Get();
    return g && g->activeSelf() && !g->destroyPending();
}

}  // namespace

CashierMarkerSet ReadCashierMarkers(const Json& markers, const std::string& file, std::vector<std::string>& errors) {
    CashierMarkerSet set;
    Reader r(file, errors);
    if (!markers.is_object()) {
        r.Error("/markers", "must be an object");
        return set;
    }
    // Pairs each key with the record it fills. A new marker needs its key both here and in the
    // OnlyKeys list below.
    const std::pair<const char*, CashierMarkerRecord*> all[] = {
        {"indicatingArrow", &set.indicatingArrow},
        {"fasterCashierIndicator", &set.fasterCashierIndicator},
        {"fasterCashierParticles", &set.fasterCashierParticles},
        {"cashierParticles", &set.cashierParticles},
        {"cashierAppearedIndicator", &set.cashierAppearedIndicator}};
    r.OnlyKeys(markers, "/markers", {"indicatingArrow", "fasterCashierIndicator", "fasterCashierParticles",
                                     "cashierParticles", "cashierAppearedIndicator"});
    // The list may already hold faults from other content, so success is judged by whether it
    // grows while the markers are read.
    const std::size_t before = errors.size();
    for (auto [key, record] : all) {
        // No marker is optional; a missing one is reported and the rest are still read.
        if (!markers.contains(key)) {
            r.Error(std::string("/markers/") + key, "missing");
            continue;
        }
        *record = r.Marker(markers[key], std::string("/markers/") + key);
    }
    set.loaded = errors.size() == before;
    return set;
}

// Works the pose out afresh from the game time and the base pose instead of adding to the last
// one, so no error builds up and markers with equal settings move in step.
void MarkerMotion::Update() {
    const double t = engine().time().timeAsDouble;
    // With a height of 0.06 and a period of 1.2, t = 0.3 is a quarter of the cycle: the sine is 1
    // and the marker stands 0.06 above its base. A period of 0 gives no bob instead of a division
    // by zero.
    const double phase = bobPeriod > 0 ? std::sin(2.0 * 3.14159265358979 * std::fmod(t, bobPeriod) / bobPeriod) : 0.0;
    transform()->setLocalPosition(basePosition + eng::Vec3{0.f, bobHeight * static_cast<float>(phase), 0.f});
    // The angle is wrapped while still a double, so a long session does not cost the float its
    // precision: a spin of 120 at t = 10 is 1200 degrees, which becomes 120.
    transform()->setLocalRotation(baseRotation * eng::Euler(0.f, static_cast<float>(std::fmod(spin * t, 360.0)), 0.f));
}

void ParticleStream::Update() {
    auto* particles = GetComponent<eng::Particles>();
    const float dt = engine().time().deltaTime;
    if (!particles || dt <= 0 || rate <= 0) return;
    // Carries the fraction of a flake over to later frames. At 14 a second and 60 frames a second
    // each frame adds about 0.233, so the fifth reaches 1.167, throws one flake and keeps 0.167. A
    // long frame throws several.
    owed_ += rate * dt;
    eng::Random& random = engine().random();
    while (owed_ >= 1.f) {
        owed_ -= 1.f;
        const float a = random.Range(0.f, 6.2831853f);
        // The emitter itself moves to a random point of the level ring before each Emit, so flakes
        // thrown in one frame can leave from different points.
        transform()->setLocalPosition(basePosition + eng::Vec3{radius * std::cos(a), 0.f, radius * std::sin(a)});
        particles->Emit(1);
    }
    transform()->setLocalPosition(basePosition);
}

eng::GameObject* BuildCashierMarker(eng::Engine& engine, const CashierMarkerRecord& record, eng::Transform* parent,
                                    int layer) {
    eng::GameObject* go = BuildRigNode(engine, record.model, parent, layer);
    if (!go) return nullptr;
    // A marker that neither bobs nor turns gets no motion component and keeps the pose its model
    // was built with.
    if (record.bobHeight > 0 || record.spin != 0) {
        auto* motion = go->AddComponent<MarkerMotion>();
        // Update overwrites the local pose, so it needs the model's own pose as its base; with the
        // default one the marker would jump to its parent's origin.
        motion->basePosition = record.model.position;
        motion->baseRotation = eng::Euler(record.model.rotation);
        motion->bobHeight = record.bobHeight;
        motion->bobPeriod = record.bobPeriod;
        motion->spin = record.spin;
    }
    if (record.hasParticles) {
        // The flakes leave from a child of their own, so the model's turn does not carry them.
        eng::GameObject* emitter = engine.CreateObject(record.model.name + "Flakes", go->transform());
        auto* p = emitter->AddComponent<eng::Particles>();
        const MarkerParticlesRecord& r = record.particles;
        // No burst, since ParticleStream does the throwing at its own rate.
        p->burstCount = 0;
        p->lifetime = r.lifetime;
        p->speedMin = r.speedMin;
        p->speedMax = r.speedMax;
        p->spreadAngle = r.spread;
        p->gravity = r.gravity;
        p->drag = r.drag;
        p->size = r.size;
        // About rate times lifetime flakes are alive at once; a quarter more and one extra leave
        // room for uneven frames. A rate of 10 and a lifetime of 1 give 12.5, rounded up to 13,
        // plus 1 = 14.
        p->maxParticles = static_cast<int>(std::ceil(r.rate * r.lifetime * 1.25f)) + 1;
        p->colors = r.colors;
        auto* stream = emitter->AddComponent<ParticleStream>();
        stream->rate = r.rate;
        stream->radius = r.radius;
    }
    // Switched last, once the motion and the emitter are in place, so a hidden marker is complete
    // and only needs switching on.
    go->SetActive(record.shown);
    return go;
}

void AddCashierMarkers(CashierController& cashier, const CashierMarkerSet& markers) {
    // A set with faults leaves the cashier's three marker fields as they are, so their users must
    // allow for unset ones.
    if (!markers.loaded) return;
    eng::Engine& e = cashier.engine();
    eng::Transform* root = cashier.transform();
    const int layer = cashier.gameObject()->layer();
    cashier.indicatingArrow = BuildCashierMarker(e, markers.indicatingArrow, root, layer);
    cashier.fasterCashierIndicator = BuildCashierMarker(e, markers.fasterCashierIndicator, root, layer);
    cashier.fasterCashierParticles = BuildCashierMarker(e, markers.fasterCashierParticles, root, layer);
}

// The objects hang under the spot and take its layer, while the manager holds the references that
// switch them.
void AddRewardedSpotMarkers(RewardedCashierManager& manager, const CashierMarkerSet& markers, eng::Transform* spot) {
    if (!markers.loaded || !spot) return;
    eng::Engine& e = manager.engine();
    manager.cashierParticles = BuildCashierMarker(e, markers.cashierParticles, spot, spot->gameObject()->layer());
    manager.cashierAppearedIndicator = BuildCashierMarker(e, markers.cashierAppearedIndicator, spot, spot->gameObject()->layer());
}

std::vector<std::string> ShownCashierMarkers(const CashierController& c) {
    std::vector<std::string> out;
    if (Shown(c.indicatingArrow)) out.push_back("indicatingArrow");
    if (Shown(c.fasterCashierIndicator)) out.push_back("fasterCashierIndicator");
    if (Shown(c.fasterCashierParticles)) out.push_back("fasterCashierParticles");
    return out;
}

std::vector<std::string> ShownSpotMarkers(const RewardedCashierManager& m) {
    std::vector<std::string> out;
    // Each reference is tested first, since both can be unset when there was no spot or no loaded
    // set.
    if (m.cashierParticles && m.cashierParticles->activeSelf()) out.push_back("cashierParticles");
    if (m.cashierAppearedIndicator && m.cashierAppearedIndicator->activeSelf()) out.push_back("cashierAppearedIndicator");
    return out;
}

}  // namespace garmora

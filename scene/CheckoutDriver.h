#pragma once
// Serving at the checkout counter as a player would, for the script commands, the play tests and
// the benchmarks: taps on the world objects of the counter, the change given with the change
// panel's buttons and the card amount typed on the keypad, all through the play driver's input.
//
//   CheckoutDriver checkout(engine, driver);
//   if (auto r = checkout.Serve(60); !r) ...   // r.code: 1 failed, 2 bad use; r.error says why
//
// Names for TapOn: "counter-item" (the next unscanned item on the counter), "payment" (the till
// customer's notes or card), or any active object's name.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace eng {
class Engine;
class GameObject;
class PlayDriver;
}  // namespace eng

namespace garmora {

class CheckoutDriver {
public:
    struct Result {
        int code = 0;  // 0 done, 1 failed, 2 bad use
        std::string error;
        explicit operator bool() const { return code == 0; }
    };

    CheckoutDriver(eng::Engine& engine, eng::PlayDriver& driver) : engine_(engine), driver_(driver) {}

    // Taps where the object is drawn; with restSeconds above 0 the finger rests there that long
    // (real time) before it lifts. Fails when it is off screen, under the interface, or the tap
    // would reach another object first.
    Result TapOn(const std::string& name, double restSeconds = 0);
    // The same for one object.
    Result TapObject(eng::GameObject* target) { return TapAt(target, target ? target->name() : "nothing"); }
    // Reads the change due off the till, gives it with the denomination buttons, largest first,
    // then OK. Fails when the change panel is not open.
    Result GiveChange();
    // Types the till's card total on the keypad, then OK. Fails when the keypad is not open.
    Result TypeAmount();
    // At the counter: finishes the till customer's checkout from wherever it stands (scans,
    // payment, change or card) until the till shows "$0.00" after an accepted payment. Fails when
    // not at the counter or nothing ends within seconds of game time.
    Result Serve(double seconds = 60);
    // As Serve, but the change and the card amount are entered only by tapping the key the
    // give-change guide's hand shows, up to OK. Fails when no hand shows while input is due.
    Result ServeGuided(double seconds = 60);
    // A level-up pop-up in the way is taken as a player takes it: "No Thanks" on the reward
    // panel, then "Keep Playing", and the pop-up closes. Nothing when none is open.
    Result TakeLevelUp();

    // The snapshot's "checkout" section.
    static nlohmann::json Snapshot();

private:
    Result Click(const std::string& name);
    Result TapAt(eng::GameObject* target, const std::string& name, double restSeconds = 0);
    Result ServeWith(double seconds, bool guided);
    // One key the guide's hand shows, tapped.
    Result TapGuidedKey();
    eng::Engine& engine_;
    eng::PlayDriver& driver_;
};

}  // namespace garmora

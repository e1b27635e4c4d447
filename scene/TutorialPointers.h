#pragma once
// The tutorial's pointers as the harness sees them: the visible hands, arrows and frames, the
// element each marks, a tap on it, and the snapshot's guide part.
//
//   tap-pointed [SECONDS]   waits (5 s) for exactly one visible pointer (several marking one
//                           element count once) and taps what it marks; fails when none shows,
//                           several do, or what it marks is covered.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/CheckoutDriver.h"

namespace eng {
class Engine;
class GameObject;
class PlayDriver;
}  // namespace eng

namespace garmora {

// The world objects a tutorial mark (arrow or outline) shows on now, each once.
std::vector<eng::GameObject*> MarkedObjects(eng::Engine& e);
// The pointers that show now.
std::vector<eng::GameObject*> VisiblePointers(eng::Engine& e);
// What a pointer marks: its own mark, else its nearest ancestor that takes taps; none when neither.
eng::GameObject* PointerTarget(eng::GameObject* pointer);
// "CheckoutCanvas/CashPanel/OkBttn/Hand".
std::string ElementPath(const eng::GameObject* go);
CheckoutDriver::Result TapPointed(eng::Engine& e, eng::PlayDriver& d, double seconds = 5);

// The tutorial snapshot's guide part: "marked" (the names of the objects marked), "pointers" (element paths), "guide" ("active", "track",
// "at", "expects", "wrong") and "count" (the checkouts of the tutorial's checkout step, "1/3").
nlohmann::json TutorialGuideSnapshot();

}  // namespace garmora

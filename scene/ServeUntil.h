#pragma once
// Serving at the counter until something shows, for the serve-until script command, the play
// tests and the benchmarks: every customer who comes to the till is served as `serve` serves
// one; the text or element name is looked for at every frame while nobody is at the till and
// after each checkout.
//
//   int served = 0;
//   if (auto r = ServeUntil(engine, driver, "dayEndBtn", 200, &served); !r) ...
#include <string>

#include "scene/CheckoutDriver.h"

namespace eng {
class Engine;
class PlayDriver;
}  // namespace eng

namespace garmora {

// Fails (code 1) when the player is not at the counter, a checkout fails, seconds of game time
// pass first or game time stands still (as a wait gives up); code 2 for seconds outside
// (0, 86400]. served, when given, counts the checkouts made.
CheckoutDriver::Result ServeUntil(eng::Engine& engine, eng::PlayDriver& driver, const std::string& textOrName,
                                  double seconds, int* served = nullptr);

// Whether the player is at the counter with a till customer whose checkout is still to do.
bool CustomerToServe();

// The serve-until command's arguments, "TEXT SECONDS" (TEXT may be "double-quoted"): "" when
// they are fine, else what is wrong.
std::string ParseServeUntilArgs(const std::string& args, std::string& text, double& seconds);

}  // namespace garmora

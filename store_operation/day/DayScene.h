#pragma once
// Builds the store's day in the gameplay scene: the day cycle and the open/close sign, the
// objective line, the clock and day texts, the day-end button with its hand, the open-store
// toggle, the day-end statistics canvas with its next-day button, the lamp glows, and the
// managers the day calls into. Needs the store, the HUD and the canvas layer built first.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
class DayController;

DayController* BuildDayCycle(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora

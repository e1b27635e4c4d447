#pragma once
// The game's one reset of its process-wide state, which the engine runs when a new engine takes
// the game's scenes and before it builds each gameplay scene (see engine/core/Statics.h). Static events and SceneSingleton caches reset
// themselves; this puts the run-time flags and the other game statics back to their declared
// values. GameConstants::ResetAll stays the gameplay scene's own rule, run on top at
// PrefsManager's wake-up.
#include "engine/core/Statics.h"

namespace garmora {

// StaticScope::Scene: the flags ResetAll clears and the last currency change. StaticScope::Engine
// (a new engine, as a new process): every game static, including the flags the splash hands to
// the gameplay scene and those that keep their values across a reload of the gameplay scene.
void ResetGameStatics(eng::StaticScope scope);

}  // namespace garmora

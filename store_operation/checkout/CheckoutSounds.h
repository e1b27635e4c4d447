#pragma once
// The scene's sound manager for the checkout's sounds; none outside the gameplay scene.
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"

namespace garmora {

inline SoundManager* CheckoutSounds() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->SoundManager : nullptr;
}

}  // namespace garmora

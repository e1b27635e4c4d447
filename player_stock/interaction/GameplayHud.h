#pragma once
// Builds the gameplay HUD (GameplayCanvas) and the targeting (InteractionManager) into the scene
// being built, and sets their registry and canvas-layer fields. Run after BuildPlayer.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
class GameplayCanvas;

GameplayCanvas* BuildGameplayHud(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora

#pragma once
// Finds the world object under a screen point for the input system's world taps: a physics ray
// from the main camera through the point, hitting solid colliders (not triggers).
namespace eng {
class Engine;
// Gives the engine's input system the picker (when both an input system and a camera exist).
void InstallWorldPicker(Engine& engine);
}  // namespace eng

#pragma once
// Installs the engine's headless modules (physics, tweens, UI, input, audio model, ...) on an
// engine. The app and the play tests call this once after creating the engine; the desktop
// window adds its own backends on top.
namespace eng {
class Engine;
void InstallHeadlessModules(Engine& engine);
}  // namespace eng

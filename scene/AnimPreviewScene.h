#pragma once
// The animation preview: not the game, a small stage with one customer of the preview's template
// (assets/characters/preview.json) under a fixed camera that a drag orbits, and a button for each
// pose operation of CusAnimChanger, Female/Male, Previous, Next and Play All, with the label of
// the pose shown (assets/ui/anim_preview_canvas.json). Its snapshot section is "preview".
namespace eng {
class Engine;
}

namespace garmora {

void BuildAnimPreviewScene(eng::Engine& engine);
void AddPreviewSnapshotSection(eng::Engine& engine);

}  // namespace garmora

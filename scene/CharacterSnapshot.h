#pragma once
// The "characters" section of the state snapshot: every active character of the store by name,
// with its template, where it stands, its navigation agent, its animator, the clip events fired
// on it so far and its head's look-at weight.
namespace eng {
class Engine;
}

namespace garmora {

void AddCharactersSnapshotSection(eng::Engine& engine);

}  // namespace garmora

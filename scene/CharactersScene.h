#pragma once
// The characters harness: not the game, a stage for the people of the store. The store with a
// few pieces of furniture, the player, every character template walking a loop among the
// furniture (the pedestrians walk their street once), a customer at the counter whose head
// follows the player while it waits, pays and collects its change in turn, and a cashier behind
// the counter working with a hand on the keyboard, looking at the player in front of it.
// Its places come from assets/characters/harness.json.
namespace eng {
class Engine;
}

namespace garmora {

void BuildCharactersScene(eng::Engine& engine);

}  // namespace garmora

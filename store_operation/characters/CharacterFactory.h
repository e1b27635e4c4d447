#pragma once
// Builds a character of the store from its template: the primitive body of its gender's rig in
// the template's colours, hidden props, a navigation agent, an animator playing its kind's
// controller, a capsule collider (cashiers' on the interactable layer, as the player targets
// them), its kind's controller component and movers, and its look-at.
#include <string>

#include "engine/core/Math.h"
#include "store_operation/characters/CharacterTable.h"

namespace eng {
class Engine;
class GameObject;
class Transform;
}

namespace garmora {

// Null (logged) when the template's rig is missing. The object is named after the template
// unless a name is given. An object built inactive wakes only when it is activated.
eng::GameObject* BuildCharacter(eng::Engine& engine, const CharacterTable& table, const CharacterTemplate& tpl,
                                const eng::Vec3& position, float yawDegrees = 0, const std::string& name = {},
                                bool active = true);
// A node of primitive parts in literal colours (with its children) under parent, on layer.
eng::GameObject* BuildRigNode(eng::Engine& engine, const RigNode& node, eng::Transform* parent, int layer);

}  // namespace garmora

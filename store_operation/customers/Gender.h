#pragma once
// A character's build, chosen on its template: it picks voices and animations.
namespace garmora {

enum class Gender { Female = 0, Male = 1 };

}  // namespace garmora

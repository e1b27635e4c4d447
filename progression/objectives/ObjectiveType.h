#pragma once
namespace garmora {

// What kind of goal the objective line shows; an urgent instruction holds back progression goals.
enum class ObjectiveType { objective = 0, tutorial = 1, urgent = 2 };

}  // namespace garmora
